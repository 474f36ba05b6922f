/*
 * Holds the environment variables Velmora reads in one process-wide optional value, guarded by a
 * mutex. InstallEnvironment replaces it. CurrentEnvironment fills it from the process on first use
 * if nothing was installed, and returns a copy.
 */
#include "base/environment.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace velmora {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and one set to the empty string both come back empty.
  return value ? std::string(value) : std::string();
}

std::mutex& Guard() {
  // Function-local statics are built on first use, so these work even when called during static
  // initialisation elsewhere.
  static std::mutex guard;
  return guard;
}

std::optional<Environment>& Installed() {
  static std::optional<Environment> installed;
  return installed;
}

}  // namespace

Environment ReadProcessEnvironment() {
  Environment environment;
  environment.home = Variable("HOME");
  environment.velmora_home = Variable("VELMORA_HOME");
  environment.templates_dir = Variable("XDG_TEMPLATES_DIR");
  environment.share_dir = Variable("VELMORA_SHARE_DIR");
  environment.lang_dir = Variable("VELMORA_LANG_DIR");
  environment.lang = Variable("VELMORA_LANG");
  environment.controller = Variable("VELMORA_CONTROLLER");
  environment.ui_scale = Variable("VELMORA_UI_SCALE");
  return environment;
}

void InstallEnvironment(Environment environment) {
  std::lock_guard lock(Guard());
  Installed() = std::move(environment);
}

Environment CurrentEnvironment() {
  std::lock_guard lock(Guard());
  if (!Installed()) Installed() = ReadProcessEnvironment();
  // The copy is returned by value, so callers hold nothing that depends on the lock after it is
  // released.
  return *Installed();
}

}  // namespace velmora
