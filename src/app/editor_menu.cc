// Menu items and the commands they start.
#include "app/editor.h"
#include "app/file_mirror_controller.h"
#include "app/key_map_overlay.h"
#include "app/menu_commands.h"
#include "app/pendant_keys.h"
#include "app/program_view.h"
#include "app/qt_text.h"
#include "app/search_frame.h"
#include "base/command_env.h"
#include "base/message_numbers.h"
#include "controller/zintra_vars.h"
#include "files/sel_dat.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora {

// The flag is read and cleared before anything runs, and AfterPopup is called at the end whether
// or not the id matched a command. The mode flags a matched entry carries are set before its
// command runs, so the command already sees them.
void Editor::MenuItemChosen(const std::string& id) {
  const bool after_popup = popup_pending_;
  popup_pending_ = false;
  if (const MenuCommand* c = FindMenuCommand(id)) {
    if ((c->marks & kMenuSearch) && search_->isVisible()) HideSearchFrame();
    if (c->marks & kMenuChosen) mode_state_.MenuCommandChosen = true;
    if (c->hot_edit_mode >= 0) mode_state_.HotEditMode = c->hot_edit_mode;
    // A point_shift of 2 sets only TwoPointShift and 6 sets only SixPointShift. Any other nonzero
    // value clears both; zero leaves both as they were.
    if (c->point_shift) {
      mode_state_.TwoPointShift = c->point_shift == 2;
      mode_state_.SixPointShift = c->point_shift == 6;
    }
    commands_.Run(c->command);
    // The mode text is refreshed after the command, so it shows the state the command left behind.
    if (c->marks & kMenuStatus) ShowModeText();
  } else {
    // An id with no entry in the menu table runs nothing; only the wiring message is listed.
    ReportUnknownCommand(id);
  }
  if (after_popup) AfterPopup();
}

// The commands of the window itself. Command families built elsewhere register theirs (and
// may replace these) through commands().
void Editor::RegisterCommands() {
  commands_.Register("OpenProgram", [this] { OpenProgram(); });
  commands_.Register("SaveIfChanged", [this] { SaveIfChanged(); });
  commands_.Register("CloseProgram", [this] { CloseProgram(); });
  commands_.Register("EndProgram", [this] { EndProgram(); });
  commands_.Register("OutputCurrent", [this] { OutputCurrent(); });
  commands_.Register("OutputAll", [this] { OutputAll(); });
  // The numbers match ChooseOutputKind: 0 is the printer, 1 is a file opened for display, and 2 is
  // a plain file.
  commands_.Register("ChooseOutputPrinter", [this] { ChooseOutputKind(0); });
  commands_.Register("ChooseOutputDisplay", [this] { ChooseOutputKind(1); });
  commands_.Register("ChooseOutputFile", [this] { ChooseOutputKind(2); });
  commands_.Register("SetOutputPath", [this] { SetOutputPath(); });
  commands_.Register("ShowVersion", [this] { ShowVersion(); });
  commands_.Register("ShowKeyMap", [this] { ShowKeyMap(); });
  commands_.Register("ShowSearchFrame", [this] { ShowSearchFrame(); });
  // Soft key 6 is switched off before the dialog's OK handler runs and is not switched on again
  // here.
  commands_.Register("FileDialogOk", [this] {
    keys_.SoftKey(6)->setEnabled(false);
    file_dialog_->OkBtn_Click();
  });
  commands_.Register("StepBack", [this] { StepBack(); });
  commands_.Register("AdvanceStep", [this] { AdvanceStep(); });
  commands_.Register("EndReferenceShift", [this] { EndReferenceShift(); });
  RegisterEditCommands();
  manual_shift_->Register(commands_);
  path_view_->Register(commands_);
  block_change_->Register(commands_);
  file_mirror_->Register(commands_);
  undo_->Register(commands_);
  soft_limits_->Register(commands_);
  adjust_->Register(commands_);
  hot_edit_->Register(commands_);
  // The limits are read from the controller anew each time this command runs, replacing the
  // previous limits_.
  commands_.Register("ReadToolBaseLimits",
                     [this] { limits_ = ReadToolBaseLimits(context_->controller); });
}

// A menu item serves the operator only when its command is registered.
bool Editor::MenuItemAvailable(std::string_view id) const {
  // FindMenuCommand gives null for an unknown id, and the check stops there before Has is reached.
  const MenuCommand* c = FindMenuCommand(id);
  return c && commands_.Has(c->command);
}

// A command name that reaches no command is a fault of the window's wiring: it is listed, so
// that the operator sees that nothing happened.
void Editor::ReportUnknownCommand(std::string_view name) {
  // The %.*s form prints exactly name.size() characters, because a string_view need not end in a
  // null character.
  qWarning("velmora: no command \"%.*s\"", static_cast<int>(name.size()), name.data());
  context_->AddMessage(context_->AssistantText("Error"), msg::kVersion,
                       std::string(name) + ": " + context_->AssistantText("not_OK"));
}

// CloseProgram can stop early when the operator cancels the save question. The reference-shift
// mode is left and the step is reset to 0 in either case.
void Editor::EndReferenceShift() {
  CloseProgram();
  mode_state_.Leave(SoftKeyMode::kReferenceShift);
  commands_.Run("HideMirrorFrame");
  mode_state_.PointShiftStep = 0;
}

// The version text is listed under the same message number that ReportUnknownCommand uses.
void Editor::ShowVersion() {
  context_->AddMessage(context_->AssistantText("mnuVersion"), msg::kVersion, VELMORA_VERSION);
}

// Pendant key codes with no key widget get no label. Each label that is kept is placed over the
// geometry of its key.
void Editor::ShowKeyMap() {
  std::vector<KeyMapOverlay::Label> labels;
  for (const KeyMapEntry& entry : PendantKeyMap())
    if (QWidget* key = keys_.KeyOfCode(entry.code))
      labels.push_back({key->geometry(), QString::fromStdString(entry.name)});
  // The '&' mnemonic markers are removed so the captions read as they are shown in the menu.
  auto caption = [this](const char* id) {
    return menus_.Item(id)->text().remove(QLatin1Char('&'));
  };
  // These pairs list the shortcuts ViewKeyPress and the menus handle. Each one is captioned with
  // the text of the menu item it stands for.
  std::vector<std::pair<QString, QString>> view_keys = {
      {QStringLiteral("Alt, 1 \u2026 8"),
       caption("mnuFile") + QStringLiteral(" \u2026 ") + caption("mnuHelp")},
      {QStringLiteral("Ctrl+Z"), caption("mnuUndo")},
      {QStringLiteral("Ctrl+Y"), caption("mnuRedo")},
      {QStringLiteral("Ctrl+X"), caption("mnuCut")},
      {QStringLiteral("Ctrl+C"), caption("mnuCopy")},
      {QStringLiteral("Ctrl+V"), caption("mnuOrgPath")},
      {QStringLiteral("Del, Backspace"), caption("mnuDelete")},
      {QStringLiteral("Ctrl+A"), caption("mnuSelAll")},
      {QStringLiteral("Ctrl+F"), caption("mnuSearch")},
      {QStringLiteral("F3"), UiText(context_->AssistantText("SearchString"))},
      {QStringLiteral("F1"), caption("mnuKeyMap")},
      {QStringLiteral("F2"), caption("mnuPathView")},
  };
  key_map_->Open(caption("mnuKeyMap"), std::move(labels), std::move(view_keys));
}

}  // namespace velmora
