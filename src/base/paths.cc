/*
 * Resolves the folders and files Velmora uses from environment overrides, the install layout or
 * home-folder defaults, and reads numbers and folders from its registry.ini profile. Each
 * ProgramFolder call creates the per-user folder if needed and copies in any default INI file that
 * is missing. ProgramFile finds a file there regardless of case. The registry readers go through
 * ProgramFile, so they seed the defaults as well.
 */
#include "base/paths.h"

#include <cstdlib>

#include "base/environment.h"
#include "base/profile.h"
#include "base/strings.h"
#include "base/textfile.h"

namespace velmora {
namespace {

std::filesystem::path Home() {
  const std::string home = CurrentEnvironment().home;
  // Without HOME, the system temporary directory is used as home.
  return home.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(home);
}

constexpr const char* kDefaultFiles[] = {"hotedit.ini", "para.ini", "softend.ini", "registry.ini",
                                         "user.ini"};

constexpr const char* kToolKey = "Software\\Zevotron\\ZEVO HUX\\OCX Control's\\Tool";
constexpr const char* kDatabaseKey = "Software\\Zevotron\\DataBase\\LanguageDataBase's";

}  // namespace

// An installed binary (<prefix>/bin/NAME) finds the shipped files in <prefix>/share/velmora;
// a binary of the build tree, which has no such folder beside it, uses the sources it was built
// from. $VELMORA_SHARE_DIR overrides both.
std::filesystem::path ShareFolder() {
  const std::string env = CurrentEnvironment().share_dir;
  if (!env.empty()) return std::filesystem::path(env);
  // The installed location is worked out once per process, while the environment override is
  // checked on every call. A candidate share folder counts only if it has a lang subfolder;
  // otherwise the build-time VELMORA_SHARE_DIR is used.
  static const std::filesystem::path installed = [] {
    std::error_code ec;
    // Reading /proc/self/exe works on Linux; any error leaves the installed path empty.
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::path();
    const std::filesystem::path share =
        (binary.parent_path() / VELMORA_SHARE_FROM_BIN).lexically_normal();
    return std::filesystem::is_directory(share / "lang", ec) ? share : std::filesystem::path();
  }();
  return installed.empty() ? std::filesystem::path(VELMORA_SHARE_DIR) : installed;
}

std::filesystem::path LanguageFolder() {
  std::string env = CurrentEnvironment().lang_dir;
  return env.empty() ? ShareFolder() / "lang" : std::filesystem::path(env);
}

std::filesystem::path ProgramFolder() {
  std::string env = CurrentEnvironment().velmora_home;
  std::filesystem::path folder =
      env.empty() ? Home() / ".config" / "velmora" : std::filesystem::path(env);
  std::error_code ec;
  // The error_code overloads report failures in ec instead of throwing, so the folder path is
  // returned either way.
  std::filesystem::create_directories(folder, ec);
  std::filesystem::path defaults = ShareFolder() / "demo" / "defaults";
  for (const char* name : kDefaultFiles) {
    // The lookup ignores case, so an existing "Para.ini" keeps "para.ini" from being copied over
    // it.
    if (FindFileNoCase(folder, name)) continue;
    std::filesystem::copy_file(defaults / name, folder / name, ec);
  }
  return folder;
}

std::filesystem::path ProgramFile(const std::string& name) {
  std::filesystem::path folder = ProgramFolder();
  // A file found under no case gets a lowercased path: ProgramFile("User.INI") yields
  // <folder>/user.ini.
  return FindFileNoCase(folder, name).value_or(folder / ToLower(name));
}

std::filesystem::path TemplatesFolder() {
  std::string env = CurrentEnvironment().templates_dir;
  if (!env.empty()) return env;
  // Takes the first XDG_TEMPLATES_DIR= entry of the user-dirs file, strips its quotes and expands
  // $HOME. A value equal to the home folder itself is ignored, as XDG uses that to disable the
  // folder.
  std::string dirs = ReadTextFile(Home() / ".config" / "user-dirs.dirs");
  const std::string key = "XDG_TEMPLATES_DIR=";
  if (size_t pos = dirs.find(key); pos != std::string::npos) {
    std::string value = dirs.substr(pos + key.size());
    value = Trim(value.substr(0, value.find_first_of("\r\n")));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    value = ReplaceFirst(value, "$HOME", Home().string());
    if (!value.empty() && value != Home().string()) return value;
  }
  return Home() / "Templates";
}

std::filesystem::path TempFolder() {
  return TemplatesFolder() / "VelmoraTemp";
}

bool ReadRegistryNumber(const std::string& key_path, const std::string& value_name,
                        int32_t* number) {
  auto value = ReadProfileValue(ProgramFile("registry.ini"), key_path, value_name);
  if (!value) return false;
  std::string t = Trim(*value);
  char* end = nullptr;
  // Base 0 lets strtol accept decimal, 0x hexadecimal and leading-zero octal, so "0x10" gives 16.
  // Any character left after the digits refuses the value and leaves *number untouched.
  long n = std::strtol(t.c_str(), &end, 0);
  if (t.empty() || *end != '\0') return false;
  *number = static_cast<int32_t>(n);
  return true;
}

bool IsToolDirectionZ() {
  int32_t number = 0;
  // Only an entry that reads exactly 1 means Z; a missing or unreadable entry counts as false.
  return ReadRegistryNumber(kToolKey, "DirectionZ", &number) && number == 1;
}

std::string ControllerRootFolder() {
  auto value = ReadProfileValue(ProgramFile("registry.ini"), kDatabaseKey, "Zevo_Tab");
  if (!value) return std::string();
  // The value is uppercased and cut just after "\NOXA", e.g. "d:\data\noxa\x\" becomes
  // "D:\DATA\NOXA". A missing entry gives an empty string.
  std::string root = Trim(ToUpper(*value));
  if (size_t pos = root.find("\\NOXA\\"); pos != std::string::npos) root = root.substr(0, pos + 5);
  if (!root.empty() && root.back() == '\\') root.pop_back();
  return root;
}

}  // namespace velmora
