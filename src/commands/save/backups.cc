/*
 * Keeps versioned backups of program pairs below a root folder and lists them. KeepBackup writes
 * the files into a staging folder named by the process id, renames it to a time name from
 * TimeName, then asks ListBackups for the versions and removes those beyond the number kept.
 * ListBackups counts only subfolders whose names pass IsVersionName, and numbers them newest
 * first. ReadPairFiles collects a pair's current files for a backup, and BackupsKept reads the
 * number to keep from user.ini.
 */
#include "commands/save/backups.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "base/paths.h"
#include "base/profile.h"
#include "base/strings.h"
#include "base/textfile.h"

namespace velmora {
namespace fs = std::filesystem;
namespace {

// "YYYYMMDD-HHMMSS-mmm" in local time: names that sort as the saves were made.
std::string TimeName() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The milliseconds within the current second, 0 to 999. At 14:05:09.042 the name ends
  // "-140509-042", because %03d pads to three digits.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  char with_millis[40];
  std::snprintf(with_millis, sizeof with_millis, "%s-%03d", text, static_cast<int>(millis));
  return with_millis;
}

// "20261213-014500-123" and "20261213-014500-123-2" pass; a staging folder ".new-123" fails on its
// first character, so it is never listed or removed as a version.
bool IsVersionName(const std::string& name) {
  return name.size() >= 19 && std::isdigit(static_cast<unsigned char>(name[0])) && name[8] == '-' &&
         name[15] == '-';
}

// The program's folder below the root: an existing one in any letter case, else the name as
// given.
fs::path ProgramBackupFolder(const fs::path& root, const std::string& program) {
  // Looked up case-insensitively, so "pick" and "PICK" share one folder.
  if (auto found = FindFileNoCase(root, program)) return *found;
  return root / program;
}

bool WriteWhole(const fs::path& file, const std::string& bytes) {
  // Binary and truncating, so the bytes land unchanged and a longer old file leaves no tail.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  // The stream state after the flush, so a failed write is reported as false.
  return static_cast<bool>(out);
}

}  // namespace

fs::path BackupRoot() {
  return ProgramFolder() / "backup";
}

int BackupsKept() {
  const auto value = ReadProfileValue(ProgramFile("user.ini"), "Backup", "Keep");
  if (!value) return kDefaultBackupsKept;
  const std::string text = Trim(*value);
  int kept = 0;
  // The whole trimmed text must be the number: " 5 " gives 5, while "", "12x", "0" and "1001" all
  // give kDefaultBackupsKept.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), kept);
  if (error != std::errc() || end != text.data() + text.size() || kept < 1 || kept > 1000)
    return kDefaultBackupsKept;
  return kept;
}

bool KeepBackup(const fs::path& root, const std::string& program,
                const std::vector<BackupFile>& files, int kept, std::string* reason) {
  // No files means no folder is made and nothing old is removed.
  if (files.empty()) return true;
  std::error_code ec;
  const fs::path folder = ProgramBackupFolder(root, program);
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    *reason = folder.string() + ": " + (ec ? ec.message() : "not a folder");
    return false;
  }
  // A new folder beside the versions, filled, then renamed to its time.
  const fs::path staging = folder / (".new-" + std::to_string(getpid()));
  // Clears a staging folder left by an earlier run that had the same process id.
  fs::remove_all(staging, ec);
  if (!fs::create_directory(staging, ec) || ec) {
    *reason = staging.string() + ": " + (ec ? ec.message() : "cannot be made");
    return false;
  }
  for (const BackupFile& file : files) {
    if (!WriteWhole(staging / file.name, file.bytes)) {
      *reason = (staging / file.name).string() + ": cannot be written";
      // A half-filled staging folder is removed, so no partial version remains.
      fs::remove_all(staging, ec);
      return false;
    }
  }
  std::string name = TimeName();
  // Each retry takes a fresh time. If the name exists, "-2", "-3" and so on are tried until one is
  // free.
  for (int n = 2; fs::exists(folder / name, ec); ++n) name = TimeName() + "-" + std::to_string(n);
  // The version appears under its time name only once all its files are written.
  fs::rename(staging, folder / name, ec);
  if (ec) {
    *reason = (folder / name).string() + ": " + ec.message();
    fs::remove_all(staging, ec);
    return false;
  }
  // The oldest beyond the number kept go; one that cannot be removed stays until the next save.
  const std::vector<BackupVersion> versions = ListBackups(root, program);
  // The list is newest first, so indices from `kept` on are the oldest. With kept 10 and 11
  // versions only index 10 goes; max keeps at least the new one. Removal errors are ignored.
  for (size_t i = static_cast<size_t>(std::max(kept, 1)); i < versions.size(); ++i)
    fs::remove_all(versions[i].folder, ec);
  return true;
}

std::vector<BackupVersion> ListBackups(const fs::path& root, const std::string& program) {
  std::vector<BackupVersion> versions;
  std::error_code ec;
  const fs::path folder = ProgramBackupFolder(root, program);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory(ec) && IsVersionName(name)) versions.push_back({0, name, entry.path()});
  }
  // Newest first: the names sort by time ("-2" after a name of the same millisecond).
  std::sort(versions.begin(), versions.end(), [](const BackupVersion& a, const BackupVersion& b) {
    // Names with the same first 19 characters but different lengths order longer first. This puts
    // "...-123-2" before "...-123", and "-10" before "-9". Otherwise the names compare as text,
    // descending.
    return a.time.size() != b.time.size() && a.time.substr(0, 19) == b.time.substr(0, 19)
               ? a.time.size() > b.time.size()
               : a.time > b.time;
  });
  // Numbers start at 1 for the newest.
  for (size_t i = 0; i < versions.size(); ++i) versions[i].number = static_cast<int>(i) + 1;
  return versions;
}

std::optional<std::vector<BackupFile>> ReadPairFiles(const fs::path& folder,
                                                     const std::string& program,
                                                     const std::vector<std::string>& extensions,
                                                     std::string* reason) {
  std::vector<BackupFile> files;
  for (const std::string& extension : extensions) {
    const auto found = FindFileNoCase(folder, program + extension);
    // A file that does not exist is skipped. If none exist, the result is empty, which KeepBackup
    // treats as nothing to keep.
    if (!found) continue;
    std::optional<std::string> bytes = ReadFileBytes(*found);
    if (!bytes) {
      *reason = found->string() + ": cannot be read";
      return std::nullopt;
    }
    // The found file's own name is kept, in its case on disk.
    files.push_back({found->filename().string(), std::move(*bytes)});
  }
  return files;
}

}  // namespace velmora
