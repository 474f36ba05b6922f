// velmora-cli backups NAME: the kept backups of a program, newest first.
// velmora-cli restore NAME [--version N] (--out DIR | --controller): one of them written back as
// a save writes (so the pair it replaces is kept as a backup in turn).
#include <algorithm>
#include <memory>
#include <string>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/textfile.h"
#include "cli/cli_session.h"
#include "cli/program_io.h"
#include "cli/subcommands.h"
#include "commands/save/backups.h"
#include "program/loader.h"
#include "program/program_settings.h"

namespace velmora::cli {
namespace {

// A program's name, not a path: the backups are looked for below the backup folder only.
bool CheckProgramName(CliSession& session, std::string_view subcommand, const std::string& name) {
  // The names refused are empty, ".", ".." and any name with a slash or backslash, so the name
  // cannot point into another folder; "a/b" is refused.
  if (!name.empty() && name != "." && name != ".." &&
      name.find_first_of("/\\") == std::string::npos)
    return true;
  session.err << subcommand << ": NAME must be a program's name (no folder): \"" << name << "\"\n";
  return false;
}

}  // namespace

SubcommandRun SetUpBackups(CLI::App& app) {
  auto name = std::make_shared<std::string>();
  app.add_option("NAME", *name, "the program's name (PROG of PROG.src)")->required();
  return [name](CliSession& session) {
    if (!CheckProgramName(session, "backups", *name)) return kExitUsage;
    const std::vector<BackupVersion> versions = ListBackups(BackupRoot(), *name);
    // Finding no backups is reported as refused rather than printed as an empty list.
    if (versions.empty()) {
      session.err << "backups: no backups of " << *name << " in " << BackupRoot().string() << "\n";
      return kExitRefused;
    }
    for (const BackupVersion& version : versions) {
      std::vector<std::string> files;
      std::error_code ec;
      // A folder that cannot be read ends the loop through ec instead of throwing, and sorting
      // keeps the output independent of directory order.
      for (const auto& entry : std::filesystem::directory_iterator(version.folder, ec))
        files.push_back(entry.path().filename().string());
      std::sort(files.begin(), files.end());
      // Each version is one line: its number, its time, then its file names, two blanks apart.
      session.out << version.number << "  " << version.time;
      for (const std::string& file : files) session.out << "  " << file;
      session.out << "\n";
    }
    return kExitOk;
  };
}

// The restored pair is written through SaveProgramPair like any save, to the --out folder or the
// controller.
SubcommandRun SetUpRestore(CLI::App& app) {
  struct Options {
    std::string name, out;
    int version = 1;
  };
  auto options = std::make_shared<Options>();
  app.add_option("NAME", options->name, "the program's name (PROG of PROG.src)")->required();
  app.add_option("--version", options->version, "the backup to restore (1 the newest; see backups)")
      ->check(CLI::PositiveNumber);
  AddOutOption(app, options->out, "the restored PROG.src and PROG.dat");
  return [options](CliSession& session) {
    if (!CheckProgramName(session, "restore", options->name)) return kExitUsage;
    if (!CheckOutFolder(session, "restore", options->out)) return kExitUsage;
    const std::vector<BackupVersion> versions = ListBackups(BackupRoot(), options->name);
    // PositiveNumber keeps the version at 1 or more, and this check keeps it within the list, so
    // versions[version - 1] is in range; with no backups every version is refused here.
    if (options->version > static_cast<int>(versions.size())) {
      session.err << "restore: " << options->name << " has " << versions.size()
                  << " backup(s), no version " << options->version << "\n";
      return kExitRefused;
    }
    const BackupVersion& version = versions[static_cast<size_t>(options->version - 1)];
    // Each file is looked up by its exact name first, then without regard to case.
    const auto src = FindFileNoCase(version.folder, options->name + ".src");
    const auto dat = FindFileNoCase(version.folder, options->name + ".dat");
    CommandEnv& context = session.context;
    if (!src) {
      session.err << "restore: " << version.folder.string() << " holds no " << options->name
                  << ".src\n";
      return kExitRefused;
    }
    Program& program = session.program;
    ReadUserMotionCommands(program);
    // A missing .dat loads as empty text, while a missing .src was already refused.
    if (!LoadProgramIntoView(program, session.view, context, dat ? ReadTextFile(*dat) : "",
                             ReadTextFile(*src)))
      return kExitRefused;
    // The names come from NAME, so the pair is saved as NAME.src and NAME.dat even when the
    // backup's files differ in letter case.
    program.ProgramBaseName = options->name;
    program.SrcFileName = options->name + ".src";
    program.DatFileName = options->name + ".dat";
    if (!SaveProgramPair(session, options->out)) return kExitRefused;
    // The backup message with the version's time is added only after the pair has been saved.
    context.AddMessage(context.AssistantText("Backup") + " " + version.time, msg::kBackup,
                       context.AssistantText("OK"));
    return kExitOk;
  };
}

}  // namespace velmora::cli
