/*
 * Drives the block-change pane. Start asks StartBlockChange for the old data and the state, then
 * fills and opens the pane and takes over the soft keys. Apply and Cancel hand the boxes to
 * ApplyBlockChange or CancelBlockChange; once the state is no longer active, Close hides the pane,
 * updates the view and gives the keys and menus back. The pane answers only through the four
 * callbacks wired in the constructor. `state_` is shared by every step, and `checking_box_` keeps
 * a box check from starting while the pane closes or while another check runs.
 */
#include "app/block_change_controller.h"

#include <QApplication>

#include "app/change_data_frame.h"
#include "app/editor.h"
#include "app/key_button.h"
#include "app/qt_text.h"
#include "base/command_env.h"
#include "program/loader.h"
#include "program/view_state.h"

namespace velmora {

BlockChangeController::BlockChangeController(Editor& editor)
    : editor_(&editor), pane_(new ChangeDataFrm(&editor, editor.twips())) {
  // Esc in any box takes the same path as soft key 4, so both close through CancelBlockChange.
  pane_->on_escape = [this] { Cancel(); };
  pane_->on_box_left = [this](BlockField field) { BoxLeft(field); };
  // A tool or base number chosen in the pane reloads that frame's six value labels through
  // ShowFrame.
  pane_->on_tool = [this](int n) { ShowFrame(true, n); };
  pane_->on_base = [this](int n) { ShowFrame(false, n); };
}

void BlockChangeController::Register(CommandRegistry& commands) {
  commands.Register("StartBlockChange", [this] { Start(); });
  commands.Register("BlockChangeKey33", [this] {
    editor_->HighlightCurrentLine();
    // Soft key 3 applies only while the old-data frame is visible, that is while the pane is open;
    // at other times it only highlights the current line.
    if (pane_->OldFrame()->isVisible()) Apply();
  });
  commands.Register("BlockChangeKey34", [this] {
    editor_->HighlightCurrentLine();
    Cancel();
  });
  commands.Register("BlockChangeKey35", [this] { editor_->HighlightCurrentLine(); });
}

void BlockChangeController::Start() {
  // A second start while a change is active, or while the editor refuses an entry frame, does
  // nothing.
  if (state_.active || !editor_->EntryFrameAllowed()) return;
  editor_->EntryFrameOpening();
  CommandEnv& env = editor_->context();
  const ToolBaseLimits& limits = editor_->tool_base_limits();
  ChangeDataPane pane;
  const Outcome outcome =
      StartBlockChange(editor_->program(), editor_->view_state().Selection(),
                       BlockLimits{limits.MaxTool, limits.MaxBase}, state_, env, &pane);
  // A failed start leaves the mode, keys and pane as they were and only highlights the current
  // line.
  if (!outcome) {
    editor_->HighlightCurrentLine();
    return;
  }
  editor_->mode_state().Enter(SoftKeyMode::kBlockChange);
  editor_->SetUtilityKeys({"mnuClose", "mnuExit"});
  editor_->keys().MenueKey(4)->setEnabled(false);
  // The pane is filled before Open, so it appears with the old data and the starting boxes already
  // set.
  pane_->Fill(pane, env.AssistantText("NewData"));
  pane_->Open();
  ShowKeys();
  // Focus starts in the velocity box, the first in the Right/Left order.
  pane_->FocusBox(BlockField::kVel);
}

void BlockChangeController::ShowKeys() {
  // All seven soft keys are cleared first; then only 3 (Change) and 4 (Cancel) get text, bold and
  // enabled, and 6 is disabled.
  editor_->SetSoftKeys({std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                        std::nullopt, std::nullopt});
  CommandEnv& env = editor_->context();
  for (int key : {3, 4}) {
    KeyButton* button = editor_->keys().SoftKey(key);
    button->setText(UiText(env.AssistantText(key == 3 ? "Change" : "Cancel")));
    button->SetBold(true);
    button->setEnabled(true);
  }
  editor_->keys().SoftKey(6)->setEnabled(false);
}

void BlockChangeController::Apply() {
  if (!state_.active) return;
  BlockChangeResult result;
  const Outcome outcome =
      ApplyBlockChange(editor_->program(), state_, pane_->Texts(), editor_->context(), &result);
  // On a refused apply, `result` names the failing box and the text to put back into it; the pane
  // stays open with that box focused.
  if (outcome.status == Status::kRefused) {
    pane_->SetText(result.failed_field, result.boxes[result.failed_field]);
    pane_->FocusBox(result.failed_field);
    return;
  }
  if (state_.active) {  // nothing had to change: the pane stays open
    pane_->FocusBox(BlockField::kVel);
    return;
  }
  Close(outcome);
}

void BlockChangeController::Cancel() {
  if (!state_.active) return;
  Close(CancelBlockChange(editor_->program(), state_, editor_->context()));
}

// Apply and Cancel both end here. The outcome is drawn by UpdateView only after the pane is
// hidden, and the mode is left afterwards.
void BlockChangeController::Close(const Outcome& outcome) {
  checking_box_ = true;  // the boxes lose the focus unchecked
  pane_->Close();
  checking_box_ = false;
  UpdateView(editor_->program(), editor_->view_state(), outcome, editor_->context().progress);
  editor_->mode_state().Leave(SoftKeyMode::kBlockChange);
  for (int key : {3, 4}) {
    KeyButton* button = editor_->keys().SoftKey(key);
    button->setText(QString());
    button->SetBold(false);
  }
  editor_->EntryFrameClosed();
  for (const char* id : {"mnuClose", "mnuOpen"}) editor_->menus().SetEnabled(id, true);
}

// A frame that cannot be read is listed with a number that takes the focus to the view; the
// operator stays in the box he was in.
void BlockChangeController::ShowFrame(bool tool, int n) {
  QWidget* focus = QApplication::focusWidget();
  CommandEnv& env = editor_->context();
  if (tool)
    pane_->SetToolFrame(ShowToolData(n, env));
  else
    pane_->SetBaseFrame(ShowBaseData(n, env));
  // The focus is put back only if it was inside the pane, the pane still accepts input, and
  // loading the frame actually moved it.
  if (focus && pane_->Accepting() && pane_->isAncestorOf(focus) &&
      QApplication::focusWidget() != focus)
    focus->setFocus(Qt::OtherFocusReason);
}

void BlockChangeController::BoxLeft(BlockField field) {
  // Re-entry guard: FocusBox inside a check, or Close, sends further focus-out events that would
  // otherwise start a nested check.
  if (checking_box_ || !state_.active) return;
  checking_box_ = true;
  const std::string text = BlockChangeValues(pane_->Texts())[field];
  const FieldCheck check = LeaveField(text, field, state_, editor_->context());
  // LeaveField may return a changed text; it is written back only when it differs, so an unchanged
  // box is not touched.
  if (check.text != text) pane_->SetText(field, check.text);
  // A failed check pulls the focus back into the box, unless the pane is already hidden or
  // disabled.
  if (!check.ok && pane_->Accepting()) pane_->FocusBox(field);
  checking_box_ = false;
}

}  // namespace velmora
