/*
 * Gives an adjustment one way to list, read and write files, whether they live on the controller
 * or in a disk folder. The choice is made on each call by whether the client is connected. Program
 * files are written in units. On disk this goes through WriteFilesAsUnit with the replace_file
 * step. On the controller it goes file by file, putting old texts back on failure. The
 * configuration file follows the same split, with an optional disk path set beforehand.
 */
#include "commands/adjust/adjust_files.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "base/command_env.h"
#include "base/textfile.h"
#include "commands/files/program_files.h"
#include "controller/zintra_comm.h"

namespace velmora {
namespace fs = std::filesystem;

AdjustFiles::AdjustFiles(CommandEnv& env, fs::path folder)
    : env_(env), folder_(std::move(folder)) {}

bool AdjustFiles::connected() const {
  // Checked on every call, so a connection that drops switches later calls to the disk folder.
  return env_.zintra != nullptr && env_.zintra->ZintraIsConnected();
}

std::vector<std::string> AdjustFiles::List() const {
  std::vector<std::string> names;
  if (connected()) {
    env_.zintra->GetFileList(names, "*.*");
    return names;
  }
  std::error_code ec;
  // Errors end the listing without a report; a missing folder gives an empty list.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec)) names.push_back(it->path().filename().string());
  }
  // Only the disk listing is sorted by name; the controller's list is returned in its own order.
  std::sort(names.begin(), names.end());
  return names;
}

bool AdjustFiles::Read(std::string_view name, std::string& text) const {
  FileSource source{env_, folder_};
  return GetThisFile(source, name, text);
}

fs::path AdjustFiles::DiskPath(std::string_view name) const {
  // Uses the existing file's spelling when one matches in another case, so a write replaces that
  // file instead of adding a second one.
  if (auto found = FindFileNoCase(folder_, name)) return *found;
  return folder_ / std::string(name);
}

bool AdjustFiles::WriteUnit(const std::vector<ProgramFileText>& files) const {
  if (!connected()) {
    std::vector<FileReplacement> unit;
    for (const ProgramFileText& f : files) unit.push_back({DiskPath(f.name), f.text});
    return WriteFilesAsUnit(unit, replace_file);
  }
  // Every old text is read before any write, so a file that cannot be read refuses the whole unit
  // with nothing written.
  std::vector<ProgramFileText> old_texts;
  for (const ProgramFileText& f : files) {
    std::string old_text;
    if (!Read(f.name, old_text)) return false;
    old_texts.push_back({f.name, std::move(old_text)});
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (env_.zintra->PutVorraxFile(files[i].name, files[i].text)) continue;
    // Rolls back only files 0 to i-1 that were already written; the results of these restoring
    // writes are not checked.
    for (size_t j = 0; j < i; ++j) env_.zintra->PutVorraxFile(old_texts[j].name, old_texts[j].text);
    return false;
  }
  return true;
}

std::vector<bool> AdjustFiles::WriteUnits(
    const std::vector<std::vector<ProgramFileText>>& units) const {
  // Held as char rather than bool because vector<bool> packs bits, and the threads below write
  // different elements at the same time.
  std::vector<char> written(units.size(), 0);
  if (connected()) {
    for (size_t i = 0; i < units.size(); ++i)
      if (!(written[i] = WriteUnit(units[i]))) break;
  } else {
    std::atomic<size_t> next{0};
    auto work = [&] {
      // Each pass takes the next index with an atomic increment, so each unit is written by
      // exactly one thread.
      for (size_t i = next++; i < units.size(); i = next++) written[i] = WriteUnit(units[i]);
    };
    // At most 8 workers, the calling thread included. With 3 units, two threads are started and
    // the caller runs the third share; with 0 units, work() returns at once.
    const size_t count = std::min<size_t>(8, units.size());
    std::vector<std::thread> threads;
    for (size_t t = 1; t < count; ++t) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
  }
  return std::vector<bool>(written.begin(), written.end());
}

bool AdjustFiles::ReadConfig(std::string& text) const {
  text.clear();
  if (connected()) return env_.zintra->GetVorraxFile(ConfigName(), text);
  // A file set by set_config_file takes precedence; otherwise "$CONFIG.DAT" is found in the folder
  // without regard to case.
  const fs::path file = config_file_.empty() ? DiskPath(ConfigName()) : config_file_;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  text = ReadTextFile(file);
  return true;
}

bool AdjustFiles::WriteConfig(std::string_view text) const {
  if (connected()) return env_.zintra->PutVorraxFile(ConfigName(), std::string(text));
  const fs::path file = config_file_.empty() ? DiskPath(ConfigName()) : config_file_;
  FileReplacement one{file, text};
  return WriteFilesAsUnit(std::span<const FileReplacement>(&one, 1), replace_file);
}

}  // namespace velmora
