/*
 * Sends each program-file read, write and lookup either to the controller client or to a disk
 * folder, checking FileSource::connected() on every call. On disk, names are found through
 * FindFileNoCase, so they match in any letter case; the controller gets the name as given. The
 * user-program list filters the controller's *.src list by the Load settings in user.ini and by
 * the standard names in HOTEDIT.INI. FileExists compares names by Key, and a failed write is
 * listed through the command environment's messages.
 */
#include "commands/files/program_files.h"

#include <algorithm>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/paths.h"
#include "base/profile.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "base/wildcard.h"
#include "controller/zintra_comm.h"

namespace velmora {
namespace fs = std::filesystem;
namespace {

// Comparison key for program names: the text before the first '.', trimmed and upper-cased, so "
// prog.src " gives " prog", then "PROG".
std::string Key(std::string_view name) {
  return ToUpper(Trim(MakeSingleFileName(name)));
}

// The file of that name in the folder: the existing one in any letter case, else a new one.
fs::path DiskFile(const fs::path& folder, std::string_view name) {
  // An existing file of that name in another letter case wins, so a write goes to that file
  // instead of creating a second one beside it.
  if (auto found = FindFileNoCase(folder, name)) return *found;
  return fs::path(MakeKompleteFile(folder.string(), name));
}

}  // namespace

bool FileSource::connected() const {
  // A null client counts as disconnected, so every helper then falls back to the disk folder.
  return context.zintra != nullptr && context.zintra->ZintraIsConnected();
}

std::string MakeSingleFileName(std::string_view strFileName) {
  // When there is no '.', find gives npos and substr takes the whole text; "a.b.c" gives "a".
  return std::string(strFileName.substr(0, strFileName.find('.')));
}

std::string MakeKompleteFile(std::string_view Xpfad, std::string_view Xdatei) {
  std::string folder = Trim(Xpfad);
  // A trailing '\\' or '/' is kept as it is, so "C:\\prg\\" plus "x.src" gives "C:\\prg\\x.src";
  // otherwise "/" is added, and an empty folder gives "/x.src".
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
    return folder + std::string(Xdatei);
  return folder + "/" + std::string(Xdatei);
}

bool GetThisFile(const FileSource& source, std::string_view strFileName,
                 std::string& strFileInhalt) {
  // Cleared first, so the text is empty on every path that returns false.
  strFileInhalt.clear();
  if (source.connected()) {
    if (source.context.zintra->GetVorraxFile(std::string(strFileName), strFileInhalt)) return true;
    // Cleared again, so a failed fetch returns no text, whatever the client left in it.
    strFileInhalt.clear();
    return false;
  }
  // On disk, a missing file or a directory of that name gives false with empty text.
  auto file = FindFileNoCase(source.folder, strFileName);
  std::error_code ec;
  if (!file || !fs::is_regular_file(*file, ec)) return false;
  strFileInhalt = ReadTextFile(*file);
  return true;
}

bool PutThisFile(const FileSource& source, std::string_view strFileName,
                 std::string_view strFileInhalt) {
  bool written;
  if (source.connected()) {
    written =
        source.context.zintra->PutVorraxFile(std::string(strFileName), std::string(strFileInhalt));
  } else {
    written = WriteTextFileByLines(DiskFile(source.folder, strFileName), strFileInhalt);
  }
  // The result is still returned after the message, so callers can react to it.
  if (!written) {
    CommandEnv& context = source.context;
    context.AddMessage(context.AssistantText("SelDat"), msg::kError,
                       context.AssistantText("ErrorWritingFile") + std::string(strFileName));
  }
  return written;
}

bool IsThisFileSelected(const FileSource& source, std::string_view strFileName) {
  return source.connected() && source.context.zintra->IsFileSelected(strFileName);
}

std::vector<std::string> ReadStandardFiles() {
  std::vector<std::string> names;
  const fs::path ini = ProgramFile("HOTEDIT.INI");
  std::string value;
  for (int i = 1; ReadProfileString(ini, "STANDARDFILES", "STANDARD" + std::to_string(i), &value);
       ++i) {
    names.push_back(value);
  }
  return names;
}

std::string GetRegistryString(std::string_view strKey, std::string_view strName,
                              std::string_view strDefault) {
  const fs::path ini = ProgramFile("user.ini");
  std::string value;
  if (ReadProfileString(ini, strKey, strName, &value)) return value;
  // A missing value is written back with the default. If that write fails, the result is empty
  // rather than the default.
  if (!WriteProfileString(ini, strKey, strName, strDefault)) return std::string();
  return std::string(strDefault);
}

void GetUserFiles(const FileSource& source, std::vector<std::string>& list,
                  std::vector<std::string>* program_paths) {
  list.clear();
  if (program_paths) program_paths->clear();
  // Disconnected callers get the empty lists cleared above.
  if (!source.connected()) return;
  cZintraComm& client = *source.context.zintra;
  std::vector<std::string> names, paths;
  client.GetFileList(names, "*.src");
  // Names and paths come from two calls and are paired by index. A name without a path gets an
  // empty path, which no folder marker matches.
  client.GetFileListPath_Name(paths, "*.src");
  std::vector<std::string> markers;
  const std::pair<const char*, const char*> folders[] = {
      {"System", "\\SYSTEM\\"}, {"Tp", "\\TP\\"}, {"Mada", "\\MADA\\"}};
  for (const auto& [key, marker] : folders) {
    std::string value = GetRegistryString("Load", key, "False");
    // A folder stays hidden while its setting is "False" or empty. Since a missing setting is
    // stored as "False", folders start out hidden.
    if (value == "False" || value.empty()) markers.push_back(marker);
  }
  const std::vector<std::string> standard = ReadStandardFiles();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = i < paths.size() ? ToUpper(paths[i]) : std::string();
    const std::string name = ToUpper(names[i]);
    // Paths are upper-cased and searched for markers such as "\\SYSTEM\\". Standard names get
    // ".SRC" appended, so the entry "abc" drops "ABC.src".
    bool dropped = std::any_of(markers.begin(), markers.end(),
                               [&](const std::string& m) { return Contains(path, m); }) ||
                   std::any_of(standard.begin(), standard.end(),
                               [&](const std::string& s) { return ToUpper(s) + ".SRC" == name; });
    if (!dropped) {
      list.push_back(names[i]);
      // Entries are added only for names that had a path, so program_paths can be shorter than
      // list.
      if (program_paths && i < paths.size()) program_paths->push_back(paths[i]);
    }
    // Lets the interface handle events between entries of a long list.
    source.context.progress.ProcessEvents();
  }
}

bool FileExists(const FileSource& source, std::string_view strFile) {
  const std::string wanted = Key(strFile);
  std::vector<std::string> entries;
  if (source.connected()) {
    // The filtered list is used, so a hidden system or standard program counts as absent.
    GetUserFiles(source, entries);
  } else {
    std::error_code ec;
    // An error ends the scan quietly; the entries found before it still count.
    for (fs::directory_iterator it(source.folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (it->is_regular_file(ec) && MatchesPattern(ToUpper(name), "*.SRC"))
        entries.push_back(name);
    }
  }
  return std::any_of(entries.begin(), entries.end(),
                     [&](const std::string& e) { return Key(e) == wanted; });
}

}  // namespace velmora
