#pragma once
// Undo and redo in the window. Every command the window runs through its registry is one step of
// the program's undo history, named after the command as the operator knows it ("Cut",
// "Manual shift"); a command that changed nothing leaves no step. Ctrl+Z and Ctrl+Y (and the
// Edit menu's Undo and Redo) take the last step back or make it again and list it with its name.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/command_registry.h"

namespace velmora {

struct CommandEnv;
class Menus;
class Program;
struct Outcome;

// What undo and redo need of the window.
class UndoHost {
 public:
  virtual ~UndoHost() = default;
  // The records may be changed now: a program is loaded, no load runs, no command owns the soft
  // keys (an open entry frame holds a range of records).
  virtual bool UndoAllowed() const = 0;
  // The view shows the program as the step left it; the block ends.
  virtual void ShowUndone(const Outcome& outcome) = 0;
};

class UndoController {
 public:
  UndoController(CommandEnv& context, Program& program, const Menus& menus, UndoHost& host);

  // Registers Undo and Redo, and opens a step around every other command of `commands`.
  void Register(CommandRegistry& commands);
  // The name a command's steps get: the text of the language key (a command family whose
  // commands have no menu item of their own names them here).
  void NameSteps(std::string command, std::string language_key);
  // The operator's name of a command: named above, else the caption of the menu item that
  // starts it, else the command's own name.
  std::string StepName(std::string_view command) const;

  void Undo();
  void Redo();

 private:
  void RunInStep(std::string_view command, const std::function<void()>& run);

  CommandEnv* context_;
  Program* program_;
  const Menus* menus_;
  UndoHost* host_;
  std::map<std::string, std::string, std::less<>> step_keys_;
};

}  // namespace velmora
