#include "commands/save/save_program.h"

#include <vector>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "commands/save/backups.h"
#include "controller/zintra_comm.h"
#include "program/dat_sections.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora {
namespace {

constexpr int32_t kStopTimeout = 3000;
constexpr int32_t kDownloadTimeout = 15000;

// The disk file of that name in the folder, matched without regard to case, so that a save
// replaces the file it loaded ("PROG.SRC") instead of writing a second one ("prog.src").
std::filesystem::path DiskFile(const std::filesystem::path& folder, const std::string& file) {
  if (auto found = FindFileNoCase(folder, file)) return *found;
  return folder / file;
}

// The controller folder of a resolved path: the path without its last `name_length` characters.
std::string FolderOf(const std::string& path, size_t name_length) {
  return path.size() >= name_length ? path.substr(0, path.size() - name_length) : std::string();
}

// The controller folder a file `name` + `extension` goes into: the folder of the file of that
// name (`*exists` true), else "NOXA:\R1\PROGRAM\" for the reference programs, else the folder of
// the loaded program; empty when none is known.
std::string ControllerFolder(const Program& program, cZintraComm& client, const std::string& name,
                             const std::string& extension, bool* exists) {
  const std::string file = name + extension;
  std::string path;
  *exists = client.itfSyncFile().ResolveModuleName("/R1/" + file, &path) && !path.empty();
  if (*exists) return FolderOf(path, file.size());
  if (name == "REF_6POINT" || name == "REF_2POINT") return "NOXA:\\R1\\PROGRAM\\";
  // A new file goes beside the loaded program.
  const std::string loaded = program.ProgramBaseName + extension;
  if (client.itfSyncFile().ResolveModuleName("/R1/" + loaded, &path) && !path.empty())
    return FolderOf(path, loaded.size());
  return std::string();
}

// The argument of DownLoadDiskToRobot: the disk file, and "|" with the controller file.
std::string DownloadArgument(const std::filesystem::path& disk_file, const std::string& folder,
                             const std::string& file) {
  std::string argument = disk_file.string();
  if (!folder.empty()) argument += "|" + folder + file;
  return argument;
}

bool WriteProgramFile(const Program& program, const SaveEnvironment& env, const std::string& name,
                      const std::string& extension, std::string_view text) {
  const std::string file = name + extension;
  if (!env.connected()) return WriteTextFileByLines(DiskFile(env.disk_folder, file), text);

  cZintraComm& client = *env.context.zintra;
  bool exists = false;
  const std::string target_folder = ControllerFolder(program, client, name, extension, &exists);
  const std::filesystem::path temp_file = env.temp_folder / file;
  std::error_code ignored;
  std::filesystem::create_directories(env.temp_folder, ignored);
  if (!WriteTextFile(temp_file, text)) return false;
  const bool written = client.DownLoadDiskToRobot(DownloadArgument(temp_file, target_folder, file),
                                                  kDownloadTimeout);
  std::filesystem::remove(temp_file, ignored);  // the copy has served, whatever the outcome
  return written;
}

// One file of the program pair: its extension and its new text.
struct PairFile {
  std::string extension;
  std::string text;
};

// The first file of the pair in the disk folder that exists and is read-only; empty if none.
std::string ReadOnlyDiskFile(const SaveEnvironment& env, const std::string& name,
                             const std::vector<std::string>& extensions) {
  for (const std::string& extension : extensions) {
    const std::filesystem::path file = DiskFile(env.disk_folder, name + extension);
    if (IsReadOnlyFile(file)) return file.filename().string();
  }
  return std::string();
}

// Both files into the disk folder as one unit, without empty lines.
bool WritePairToDisk(const SaveEnvironment& env, const std::string& name,
                     const std::vector<PairFile>& files) {
  std::vector<std::string> bytes;
  std::vector<FileReplacement> replacements;
  bytes.reserve(files.size());
  for (const PairFile& f : files) {
    bytes.push_back(TextBytesByLines(f.text));
    replacements.push_back({DiskFile(env.disk_folder, name + f.extension), bytes.back()});
  }
  return WriteFilesAsUnit(replacements, env.replace_file);
}

// Keeps the pair as it was before the save replaces it. False, with `reason` set to the
// operator's text, when the backup could not be written.
bool BackUp(CommandEnv& context, const std::string& name, const std::vector<BackupFile>& files,
            std::string* reason) {
  std::string why;
  if (KeepBackup(BackupRoot(), name, files, BackupsKept(), &why)) return true;
  *reason = context.AssistantTextWithParam("BackupFailed", why);
  context.AddMessage(context.AssistantText("Backup"), msg::kBackup, *reason);
  return false;
}

// Both files into the disk folder as one unit, after a backup of the files they replace.
bool SavePairToDisk(const SaveEnvironment& env, const std::string& name,
                    const std::vector<std::string>& extensions, const std::vector<PairFile>& files,
                    std::string* reason) {
  std::string why;
  const auto old_files = ReadPairFiles(env.disk_folder, name, extensions, &why);
  if (!old_files) {
    *reason = env.context.AssistantTextWithParam("BackupFailed", why);
    env.context.AddMessage(env.context.AssistantText("Backup"), msg::kBackup, *reason);
    return false;
  }
  if (!BackUp(env.context, name, *old_files, reason)) return false;
  return WritePairToDisk(env, name, files);
}

// Both files to the controller as one unit: both new texts are written in full into the
// temporary folder and the old files are copied there (and kept as a backup) before the first
// file is replaced; when a later file cannot be written, the files already replaced get their
// old text back.
bool WritePairToController(const Program& program, const SaveEnvironment& env,
                           const std::string& name, const std::vector<PairFile>& files,
                           std::string* reason) {
  cZintraComm& client = *env.context.zintra;
  std::error_code ignored;
  std::filesystem::create_directories(env.temp_folder, ignored);
  struct Staged {
    std::string file, folder;
    std::filesystem::path fresh, old;
    bool exists = false;
  };
  std::vector<Staged> staged;
  // The temporary copies have served once the pair is written or refused, whatever the outcome.
  struct RemoveCopies {
    std::vector<Staged>& staged;
    ~RemoveCopies() {
      std::error_code ec;
      for (const Staged& s : staged) {
        if (!s.fresh.empty()) std::filesystem::remove(s.fresh, ec);
        if (!s.old.empty()) std::filesystem::remove(s.old, ec);
      }
    }
  } remove_copies{staged};
  for (const PairFile& f : files) {
    Staged s;
    s.file = name + f.extension;
    s.folder = ControllerFolder(program, client, name, f.extension, &s.exists);
    s.fresh = env.temp_folder / s.file;
    staged.push_back(s);
    if (!WriteTextFile(s.fresh, f.text)) {
      *reason = "the temporary copy cannot be written: " + s.fresh.string();
      return false;
    }
  }
  for (Staged& s : staged) {
    if (!s.exists) continue;
    s.old = env.temp_folder / (s.file + ".old");
    if (!client.UpLoadFromRobotToDisk(s.file, s.old.string(), "", kDownloadTimeout)) {
      *reason = client.LastErrorReason();
      return false;
    }
  }
  std::vector<BackupFile> old_files;
  for (const Staged& s : staged) {
    if (!s.exists) continue;
    std::string why;
    const auto read = ReadPairFiles(s.old.parent_path(), s.old.filename().string(), {""}, &why);
    if (!read || read->empty()) {
      *reason = env.context.AssistantTextWithParam(
          "BackupFailed", why.empty() ? s.old.string() + ": missing" : why);
      env.context.AddMessage(env.context.AssistantText("Backup"), msg::kBackup, *reason);
      return false;
    }
    old_files.push_back({s.file, read->front().bytes});
  }
  if (!BackUp(env.context, name, old_files, reason)) return false;
  for (size_t i = 0; i < staged.size(); ++i) {
    const Staged& s = staged[i];
    if (client.DownLoadDiskToRobot(DownloadArgument(s.fresh, s.folder, s.file), kDownloadTimeout))
      continue;
    *reason = client.LastErrorReason();
    for (size_t j = 0; j < i; ++j) {
      const Staged& done = staged[j];
      if (!done.exists) continue;
      if (!client.DownLoadDiskToRobot(DownloadArgument(done.old, done.folder, done.file),
                                      kDownloadTimeout)) {
        *reason += "; " + done.file + " keeps its new text: " + client.LastErrorReason();
      }
    }
    return false;
  }
  return true;
}

void ReportNotSaved(CommandEnv& context, std::string_view text_key, std::string_view why = {}) {
  context.AddMessage(context.AssistantText(text_key), msg::kSaved,
                     context.AssistantText("not") + " " + context.AssistantText("saved") +
                         (why.empty() ? "" : ": " + std::string(why)));
}

}  // namespace

bool SaveEnvironment::connected() const {
  return context.zintra && context.zintra->ZintraIsConnected();
}

bool WriteSourceFile(const Program& program, const SaveEnvironment& env, const std::string& name,
                     std::string_view text) {
  return WriteProgramFile(program, env, name, ".src", text);
}

bool WriteDataFile(const Program& program, const SaveEnvironment& env, const std::string& name,
                   std::string_view text) {
  return WriteProgramFile(program, env, name, ".dat", text);
}

bool WriteProgramPair(const Program& program, const SaveEnvironment& env, const std::string& name,
                      std::string_view src_text, std::string_view dat_text, std::string* reason) {
  const std::vector<PairFile> files = {{".dat", std::string(dat_text)},
                                       {".src", std::string(src_text)}};
  if (env.connected()) return WritePairToController(program, env, name, files, reason);
  return WritePairToDisk(env, name, files);
}

bool ProgramPairExists(const SaveEnvironment& env, const std::string& name) {
  for (const char* extension : {".src", ".dat"}) {
    const std::string file = name + extension;
    if (env.connected()) {
      std::string path;
      if (env.context.zintra->itfSyncFile().ResolveModuleName("/R1/" + file, &path) &&
          !path.empty())
        return true;
    } else if (FindFileNoCase(env.disk_folder, file)) {
      return true;
    }
  }
  return false;
}

Outcome SaveProgram(Program& program, const SaveEnvironment& env) {
  CommandEnv& context = env.context;
  const CommandScope scope(context);
  cZintraComm* client = env.connected() ? context.zintra : nullptr;

  // Without a controller link there is no interpreter to stop: the program is free.
  std::string state;
  bool robot_free = true;
  if (client) {
    if (context.controller) context.controller->ShowVar("$PRO_STATE1", state);
    robot_free = Contains(state, "#P_FREE");
  }
  bool yes = false;
  const std::string title = context.AssistantText("SaveCaption");
  if (robot_free) {
    yes = env.questions && env.questions->AskYesNo(context.AssistantText("Save"), title);
  } else if (!env.only_tts_mode) {
    yes = env.questions &&
          env.questions->AskYesNo(context.AssistantText("UnselectInHuxForSaving"), title);
  }
  if (!yes) {
    if (!env.only_tts_mode) ReportNotSaved(context, "Close");
    return scope.Cancelled();
  }
  // A program loaded without data file (a MAKRO) writes none: a data file of that name, which
  // the program never read, stays as it is.
  std::vector<std::string> extensions;
  if (program.DatFileLoaded) extensions.push_back(".dat");
  extensions.push_back(".src");
  if (!client) {
    // A write-protected pair is not replaced.
    const std::string locked = ReadOnlyDiskFile(env, program.ProgramBaseName, extensions);
    if (!locked.empty()) {
      ReportNotSaved(context, "SaveCaption",
                     locked + " " + context.AssistantText("WriteProtected"));
      return scope.Failed();
    }
  }
  if (client) {
    client->ControlLevelStop(kStopTimeout);
    client->CancelModul(-1);
    if (!robot_free) {
      client->RobotLevelStop(kStopTimeout);
      client->CancelModul(kStopTimeout);
    }
  }
  if (env.show_busy) env.show_busy(true);
  context.progress.ProcessEvents();

  // BuildSrcText clears the Modified flags; they come back when the files were not written, so
  // that the changes are not lost on the next close.
  std::vector<int> modified;
  for (int n = 1; n <= program.LineCount(); ++n)
    if (program.Record(n).Modified) modified.push_back(n);
  std::vector<PairFile> files;
  if (program.DatFileLoaded) files.push_back({".dat", BuildDatText(program)});
  files.push_back({".src", BuildSrcText(program)});
  std::string reason;
  const bool written =
      client ? WritePairToController(program, env, program.ProgramBaseName, files, &reason)
             : SavePairToDisk(env, program.ProgramBaseName, extensions, files, &reason);
  if (client) client->RunControlLevel("");
  if (env.show_busy) env.show_busy(false);
  if (!written) {
    for (int n : modified) program.EditRecord(n).Modified = true;
    if (modified.empty() && program.LineCount() >= 2) program.EditRecord(2).Modified = true;
    ReportNotSaved(context, "SaveCaption", reason);
    return scope.Failed();
  }
  context.AddMessage(context.AssistantText("SaveCaption"), msg::kSaved,
                     context.AssistantText("saved"));
  return scope.Ok();
}

}  // namespace velmora
