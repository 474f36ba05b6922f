/*
 * Turns every command run through the registry, except Undo and Redo, into one named step of the
 * program's undo history, and walks that history back and forth. The constructor names the steps
 * of commands that have no menu item of their own. Register adds Undo and Redo and installs the
 * registry's wrap_run hook, so the commands it runs pass through RunInStep. Undo and Redo first
 * ask the host. They then either list that there was nothing to do, or rebuild the view and list
 * the step's name under msg::kUndo.
 */
#include "app/undo_controller.h"

#include "app/menu_commands.h"
#include "app/menus.h"
#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/outcome.h"
#include "base/strings.h"
#include "program/program.h"

namespace velmora {
namespace {

// Menu captions carry the "&" of their access key.
std::string WithoutAccessKey(std::string text) {
  // The ampersands are removed before trimming, so a caption such as " &Cut" ends up as "Cut".
  std::erase(text, '&');
  return std::string(Trim(text));
}

}  // namespace

UndoController::UndoController(CommandEnv& context, Program& program, const Menus& menus,
                               UndoHost& host)
    : context_(&context), program_(&program), menus_(&menus), host_(&host) {
  // The commands that change the program without a menu item of their own.
  // lang-key: mnuManEnt
  // lang-key: mnuPaste
  // lang-key: mnuChangeIdent
  NameSteps("ApplyManualShift", "mnuManEnt");
  NameSteps("PasteSections", "mnuPaste");
  NameSteps("BlockChangeKey33", "mnuChangeIdent");
  // lang-key: Hotedit
  for (const char* command : {"CalculateHotEdit", "EnableHotEditChanges", "DisableHotEditChanges",
                              "ConfirmHotEdit", "RestoreHotEdit", "CancelHotEdit"})
    NameSteps(command, "Hotedit");
}

void UndoController::Register(CommandRegistry& commands) {
  commands.Register("Undo", [this] { Undo(); });
  commands.Register("Redo", [this] { Redo(); });
  // Each command the registry runs reaches RunInStep with its registered name, which becomes the
  // key for StepName.
  commands.wrap_run = [this](std::string_view name, const std::function<void()>& run) {
    RunInStep(name, run);
  };
}

void UndoController::NameSteps(std::string command, std::string language_key) {
  step_keys_[std::move(command)] = std::move(language_key);
}

std::string UndoController::StepName(std::string_view command) const {
  // Names given through NameSteps take precedence over menu captions. Menu items are searched in
  // CommandItemIds order, and the first item that starts the command supplies the caption.
  if (auto it = step_keys_.find(command); it != step_keys_.end())
    return WithoutAccessKey(context_->AssistantText(it->second));
  for (const std::string& item : menus_->CommandItemIds()) {
    const MenuCommand* entry = FindMenuCommand(item);
    if (entry && command == entry->command) return WithoutAccessKey(context_->AssistantText(item));
  }
  return std::string(command);
}

void UndoController::RunInStep(std::string_view command, const std::function<void()>& run) {
  // Undo and Redo run outside any step, so walking the history does not itself add a step to it.
  if (command == "Undo" || command == "Redo") return run();
  // The name is looked up before the command runs. BeginStep and EndStep bracket exactly one run.
  program_->BeginStep(StepName(command));
  run();
  program_->EndStep();
  // A closed program keeps no steps for the next one.
  if (!program_->loaded()) program_->history().Clear();
}

void UndoController::Undo() {
  if (!host_->UndoAllowed()) return;
  const std::string text = context_->AssistantText("mnuUndo");
  std::string name;
  // On success, `name` holds the step's name, and the listed line reads "<undo caption>: <step
  // name>".
  if (!program_->Undo(&name)) {
    context_->AddMessage(text, msg::kUndo, context_->AssistantText("NothingToUndo"));
    return;
  }
  Outcome outcome;
  // The records changed, so the view text is rebuilt while the current record stays visible.
  outcome.view.rebuild = true;
  outcome.view.keep_current_shown = true;
  host_->ShowUndone(outcome);
  context_->AddMessage(text + ": " + name, msg::kUndo, context_->AssistantText("Undone"));
}

void UndoController::Redo() {
  // Same sequence as Undo, against the redo side of the history.
  if (!host_->UndoAllowed()) return;
  const std::string text = context_->AssistantText("mnuRedo");
  std::string name;
  if (!program_->Redo(&name)) {
    context_->AddMessage(text, msg::kUndo, context_->AssistantText("NothingToRedo"));
    return;
  }
  Outcome outcome;
  outcome.view.rebuild = true;
  outcome.view.keep_current_shown = true;
  host_->ShowUndone(outcome);
  context_->AddMessage(text + ": " + name, msg::kUndo, context_->AssistantText("Redone"));
}

}  // namespace velmora
