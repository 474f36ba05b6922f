#pragma once
// The folder a window benchmark works in: a new one under /tmp with the settings ("home") and
// templates folders below it, installed as the program's environment together with Qt's
// offscreen platform. The caller removes the folder when the run ends.
#include <stdlib.h>

#include <filesystem>

#include "base/environment.h"

namespace velmora::bench {

inline std::filesystem::path MakeOffscreenHome() {
  char folder[] = "/tmp/velmora-bench-XXXXXX";
  const std::filesystem::path home = mkdtemp(folder);
  setenv("VELMORA_HOME", (home / "home").c_str(), 1);
  setenv("XDG_TEMPLATES_DIR", (home / "templates").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  InstallEnvironment(ReadProcessEnvironment());
  return home;
}

}  // namespace velmora::bench
