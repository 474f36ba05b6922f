#pragma once
// The files an adjustment reads and writes: the controller's while the client is connected,
// else those of a disk folder (names found without regard to case).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/textfile.h"

namespace velmora {

struct CommandEnv;

// One file of a program's unit write.
struct ProgramFileText {
  std::string name;  // "NAME.SRC", "NAME.DAT"
  std::string text;
};

class AdjustFiles {
 public:
  AdjustFiles(CommandEnv& env, std::filesystem::path folder);

  bool connected() const;
  // Every file name: the controller's (GetFileList "*.*") or the folder's regular files.
  std::vector<std::string> List() const;
  // The whole text; false (and an empty text) when the file is missing or cannot be read.
  bool Read(std::string_view name, std::string& text) const;
  // Writes the files of one program as a unit. On disk both are replaced or neither is; on the
  // controller one after the other, and the files already written get their old text back when
  // a later one fails. The bytes are written as given.
  bool WriteUnit(const std::vector<ProgramFileText>& files) const;

  // Writes several units, one result each (false also for a unit not tried). On disk they are
  // written side by side, so that the waits for the disk overlap; on the controller one after
  // the other, up to the first that fails.
  std::vector<bool> WriteUnits(const std::vector<std::vector<ProgramFileText>>& units) const;

  // The configuration file of the tool and base tables: "$CONFIG.DAT" of the controller, on
  // disk the file set here (default: "$CONFIG.DAT" in the folder).
  std::string ConfigName() const { return "$CONFIG.DAT"; }
  void set_config_file(std::filesystem::path file) { config_file_ = std::move(file); }
  bool ReadConfig(std::string& text) const;
  bool WriteConfig(std::string_view text) const;

  // Puts a written disk file in place (tests fail it at a chosen file).
  ReplaceFileStep replace_file;

 private:
  std::filesystem::path DiskPath(std::string_view name) const;

  CommandEnv& env_;
  std::filesystem::path folder_;
  std::filesystem::path config_file_;
};

}  // namespace velmora
