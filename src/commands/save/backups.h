#pragma once
// Backups of program pairs: before a save replaces a pair (on disk or in the controller), the
// pair as it was is kept in the program folder's "backup" folder, one folder per program and one
// below it per save, named by the time of the save ("backup/PICK/20261213-014500-123/" with
// PICK.src and PICK.dat). The newest `[Backup] Keep` of user.ini (default 10) are kept per
// program; older ones go when a new one is made.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

inline constexpr int kDefaultBackupsKept = 10;

// <program folder>/backup.
std::filesystem::path BackupRoot();

// The number of backups kept per program: user.ini, section "Backup", key "Keep" (1 to 1000);
// kDefaultBackupsKept when missing or not such a number.
int BackupsKept();

// One file of a pair as it was before the save: its name ("PICK.src") and its bytes.
struct BackupFile {
  std::string name;
  std::string bytes;
};

// Keeps the files as the newest backup of `program` below `root` (written in full into a new
// folder that then takes its name, so a backup is there whole or not at all), then removes the
// oldest beyond `kept`. Nothing to keep (no files) is no failure. False, with `reason`, when the
// backup could not be written: the save must not go on.
bool KeepBackup(const std::filesystem::path& root, const std::string& program,
                const std::vector<BackupFile>& files, int kept, std::string* reason);

// The backups of `program` (its name in any letter case), newest first: number 1 is the newest.
struct BackupVersion {
  int number = 0;
  std::string time;              // the folder's name, "YYYYMMDD-HHMMSS-mmm"
  std::filesystem::path folder;  // holds the pair's files
};
std::vector<BackupVersion> ListBackups(const std::filesystem::path& root,
                                       const std::string& program);

// The pair's files of a disk folder as they are now (those of `extensions` that exist, found
// without regard to case). nullopt, with `reason`, when one exists but cannot be read.
std::optional<std::vector<BackupFile>> ReadPairFiles(const std::filesystem::path& folder,
                                                     const std::string& program,
                                                     const std::vector<std::string>& extensions,
                                                     std::string* reason);

}  // namespace velmora
