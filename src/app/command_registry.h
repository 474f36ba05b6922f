#pragma once
// The window's commands by their stable names ("SaveProgram", "CancelManualShift"). Menu items
// and soft keys start commands through here; a command family plugs its entry points in when
// it is built. A name without a command runs nothing and is reported through `on_unknown`; a
// menu item whose command is missing is disabled (see menu_commands.h).
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace velmora {

class CommandRegistry {
 public:
  void Register(std::string name, std::function<void()> run) {
    commands_[std::move(name)] = std::move(run);
    if (on_registered) on_registered();
  }
  bool Has(std::string_view name) const {
    auto it = commands_.find(name);
    return it != commands_.end() && it->second;
  }
  // Runs the command; false (and `on_unknown`) when none is registered under the name.
  bool Run(std::string_view name) const {
    auto it = commands_.find(name);
    if (it == commands_.end() || !it->second) {
      if (on_unknown) on_unknown(name);
      return false;
    }
    if (wrap_run)
      wrap_run(name, it->second);
    else
      it->second();
    if (after_run) after_run();
    return true;
  }

  std::function<void(std::string_view name)> on_unknown;
  // Runs each command in its place when set (the undo history opens a step around it).
  std::function<void(std::string_view name, const std::function<void()>& run)> wrap_run;
  // After every command that ran (the window ends its progress display here).
  std::function<void()> after_run;
  // A command was registered (the window enables the menu items it serves).
  std::function<void()> on_registered;

 private:
  std::map<std::string, std::function<void()>, std::less<>> commands_;
};

}  // namespace velmora
