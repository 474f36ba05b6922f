#pragma once
// The variables of the process environment Velmora heeds. Each front end reads them once at
// start (ReadProcessEnvironment) and installs them; the rest of the program asks
// CurrentEnvironment() and never the process itself.
#include <string>

namespace velmora {

struct Environment {
  std::string home;           // $HOME
  std::string velmora_home;   // $VELMORA_HOME: the program folder
  std::string templates_dir;  // $XDG_TEMPLATES_DIR
  std::string share_dir;      // $VELMORA_SHARE_DIR: the shipped files
  std::string lang_dir;       // $VELMORA_LANG_DIR: the language files
  std::string lang;           // $VELMORA_LANG: the language code ("en", "de")
  std::string controller;     // $VELMORA_CONTROLLER: host:port of the controller
  std::string ui_scale;       // $VELMORA_UI_SCALE: the window's scale, forced
};

// The variables as the process environment holds them now (unset ones empty).
Environment ReadProcessEnvironment();

// Makes `environment` the one the program heeds from now on.
void InstallEnvironment(Environment environment);

// The installed environment; the process environment read on first use when no front end
// installed one.
Environment CurrentEnvironment();

}  // namespace velmora
