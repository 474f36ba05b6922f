/*
 * Drives the manual-shift input frame. `Start` opens it for one shift mode with the captions and
 * texts that `StartManualShift` fills in. `Apply` checks all six boxes and either returns the
 * focus to the first bad one or runs `ApplyManualShift` and rebuilds the view; `Cancel` rebuilds
 * it through `CancelManualShift`. `state_.active` gates every entry point, and `Close` is their
 * shared ending: it clears that flag, leaves the manual-shift soft-key mode and tells the host.
 * `BoxLeft` rechecks one box, with `checking_box_` guarding it against nested calls.
 */
#include "app/manual_shift_controller.h"

#include "app/input_frame.h"
#include "app/qt_text.h"
#include "base/command_env.h"
#include "commands/manualshift/input_frame.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"

namespace velmora {

ManualShiftController::ManualShiftController(CommandEnv& context, Program& program,
                                             InputFrame& frame, ViewState& view, ModeState& modes,
                                             EntryFrameHost& host)
    : context_(&context),
      program_(&program),
      frame_(&frame),
      view_(&view),
      modes_(&modes),
      host_(&host) {}

void ManualShiftController::Register(CommandRegistry& commands) {
  commands.Register("StartManualShiftBase", [this] { Start(ShiftMode::kBase); });
  commands.Register("StartManualShiftWorld", [this] { Start(ShiftMode::kWorld); });
  commands.Register("StartManualShiftTcp", [this] { Start(ShiftMode::kTcp); });
  commands.Register("StartManualShiftAxis", [this] { Start(ShiftMode::kAxis); });
  commands.Register("ApplyManualShift", [this] { Apply(); });
  commands.Register("CancelManualShift", [this] { Cancel(); });
  // Up or Down in the view while the frame is open: the entry the operator was in is left.
  commands.Register("LeaveManualShiftEntry", [this] { BoxLeft(last_box_); });
}

void ManualShiftController::Start(ShiftMode mode) {
  // Starting again while the frame is open, or while the host refuses a frame, does nothing.
  if (state_.active || !host_->EntryFrameAllowed()) return;
  host_->EntryFrameOpening();
  modes_->Enter(SoftKeyMode::kManualShift);
  ManualShiftFrame shown;
  // Fills `state_`, which `Apply` and `Cancel` use later, and `shown`, which carries what the
  // frame displays.
  StartManualShift(*program_, view_->Selection(), mode, state_, *context_, &shown);
  input_frame_state_ = shown.input_frame_state;
  frame_->SetCaptions(shown.caption, shown.labels, shown.units);
  frame_->SetTexts(shown.boxes);
  frame_->Open();
  host_->EntryFrameOpened();
  FocusBox(0);
}

void ManualShiftController::Apply() {
  if (!state_.active) return;
  // Boxes are checked in order; the first one that is no number stops the loop, leaves the frame
  // open and gets the focus, so later boxes stay unchecked.
  for (int i = 0; i < 6; ++i) {
    const BoxCheck check = CheckInputBox(*context_, i, ProgramBytes(frame_->Box(i)->text()));
    // The box is rewritten with the checked text even when the check fails.
    frame_->SetText(i, check.text);
    if (check.numeric) continue;
    FocusBox(i);
    return;
  }
  // Read after the rewrite above, so `ApplyManualShift` gets the normalized texts.
  const InputBoxes boxes = frame_->Texts();
  frame_->Close();
  host_->ShowBusy(true);
  ManualShiftResult result;
  UpdateView(*program_, *view_, ApplyManualShift(*program_, state_, boxes, *context_, &result),
             context_->progress);
  // The result texts go into the frame after it was closed, ready for the next time it opens.
  frame_->SetTexts(result.boxes);
  host_->ShowBusy(false);
  Close();
}

void ManualShiftController::Cancel() {
  if (!state_.active) return;
  // No box is checked on cancel; the typed texts are discarded.
  UpdateView(*program_, *view_, CancelManualShift(state_), context_->progress);
  Close();
}

// The window's part of closing the frame, after the program view was rebuilt.
void ManualShiftController::Close() {
  state_.active = false;
  modes_->Leave(SoftKeyMode::kManualShift);
  frame_->Close();
  host_->EntryFrameClosed();
}

void ManualShiftController::BoxLeft(int index) {
  // `FocusBox` below moves the focus, and a call arriving while that runs returns at once; indices
  // outside 0..5 are ignored.
  if (checking_box_ || index < 0 || index > 5) return;
  checking_box_ = true;
  last_box_ = index;
  const BoxCheck check = CheckInputBox(*context_, index, ProgramBytes(frame_->Box(index)->text()));
  frame_->SetText(index, check.text);
  if (!check.numeric && frame_->Accepting()) FocusBox(index);
  checking_box_ = false;
}

void ManualShiftController::FocusBox(int index) {
  // Remembered so that `LeaveManualShiftEntry` checks this box later.
  last_box_ = index;
  InputBox* box = frame_->Box(index);
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
}

}  // namespace velmora
