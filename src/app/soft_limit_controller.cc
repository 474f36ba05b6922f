/*
 * Drives the software-limit adaptation: Start enters kLimits mode, creates an axis watch on the
 * controller's zintra, starts the adaptation from softend.ini and opens the LimitFrame. InfoResult
 * then feeds "$AXIS_ACT=" texts into the shared LimitAdaptationState, and Reset, Set and End act
 * on that same state, refreshing the frame from `shown_` afterwards. Start returns when the
 * adaptation is already active, and every other step returns when it is not, so stray keys or
 * infos after End do nothing.
 */
#include "app/soft_limit_controller.h"

#include "app/editor.h"
#include "app/key_button.h"
#include "app/limit_frame.h"
#include "app/operator_dialogs.h"
#include "app/qt_text.h"
#include "base/command_env.h"
#include "base/paths.h"
#include "program/program.h"

namespace velmora {

SoftLimitController::SoftLimitController(Editor& editor)
    : editor_(&editor), frame_(new LimitFrame(&editor, editor.twips())) {
  // Esc on a check box ends the adaptation; a changed check box copies the checked axes into the
  // state and re-evaluates whether key 4 may be enabled.
  frame_->on_escape = [this] { End(); };
  frame_->on_checked = [this] {
    state_.checked = frame_->Checked();
    ShowKeys();
  };
}

SoftLimitController::~SoftLimitController() = default;

void SoftLimitController::Register(CommandRegistry& commands) {
  commands.Register("StartLimitAdaptation", [this] { Start(); });
  commands.Register("ResetSoftLimits", [this] { Reset(); });
  commands.Register("SetSoftLimits", [this] { Set(); });
  commands.Register("EndLimitAdaptation", [this] { End(); });
}

void SoftLimitController::Start() {
  if (state_.active) return;
  CommandEnv& env = editor_->context();
  editor_->mode_state().Enter(SoftKeyMode::kLimits);
  editor_->SetUtilityKeys({"mnuExit"});
  watch_ = std::make_unique<ZintraAxisWatch>(env.zintra);
  // ShowKeys below draws keys only if this call left the state active.
  StartLimitAdaptation(state_, watch_.get(), ProgramFile("softend.ini"), env, &shown_);
  frame_->CheckAll();
  state_.checked = frame_->Checked();
  frame_->Show(shown_);
  frame_->Open();
  ShowKeys();
}

// Soft key 3 resets, soft key 4 sets (once every checked axis had a position), soft key 6 ends.
void SoftLimitController::ShowKeys() {
  if (!state_.active) return;
  KeyRows& keys = editor_->keys();
  // All seven keys are cleared first, so only 3, 4 and 6 carry captions afterwards.
  editor_->SetSoftKeys({std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                        std::nullopt, std::nullopt});
  // lang-key: LimitsResetKey
  // lang-key: LimitsSetKey
  // lang-key: LimitsEndKey
  const char* captions[7] = {nullptr,        nullptr, nullptr,       "LimitsResetKey",
                             "LimitsSetKey", nullptr, "LimitsEndKey"};
  // Captions are indexed by key number; key 4 is enabled here and then overridden on the next line
  // by SetSoftLimitsAllowed.
  for (int key : {3, 4, 6}) {
    keys.SoftKey(key)->setText(UiText(editor_->context().AssistantText(captions[key])));
    keys.SoftKey(key)->setEnabled(true);
  }
  keys.SoftKey(4)->setEnabled(SetSoftLimitsAllowed(state_));
}

void SoftLimitController::InfoResult(const std::string& text) {
  if (!state_.active || !text.starts_with("$AXIS_ACT=")) return;
  AxisPositionUpdate(state_, text, &shown_);
  frame_->Show(shown_);
  ShowKeys();
}

void SoftLimitController::Reset() {
  if (!state_.active) return;
  ResetSoftLimits(state_, editor_->context(), &shown_);
  frame_->Show(shown_);
}

void SoftLimitController::Set() {
  if (!state_.active) return;
  CommandEnv& env = editor_->context();
  state_.checked = frame_->Checked();
  // The yes/no question is asked only when setting is allowed, and a no returns without setting;
  // when it is not allowed, SetSoftLimits runs without a question.
  if (SetSoftLimitsAllowed(state_)) {
    const std::string question =
        env.AssistantText("SetSoftLimits") + "\r\n" + env.AssistantText("Continue");
    if (!editor_->dialogs().AskYesNo(question, env.AssistantText("SoftLimits"))) return;
  }
  SetSoftLimits(state_, env, &shown_);
  frame_->Show(shown_);
}

void SoftLimitController::End() {
  if (!state_.active) return;
  EndLimitAdaptation(state_, watch_.get(), editor_->context());
  // The watch is released only after EndLimitAdaptation has used it.
  watch_.reset();
  frame_->Close();
  editor_->mode_state().Leave(SoftKeyMode::kLimits);
  KeyRows& keys = editor_->keys();
  for (int key : {3, 4, 6}) keys.SoftKey(key)->setText(QString());
  // Captions of 3, 4 and 6 are cleared but only 3, 4 and 5 are disabled, so key 6 keeps its
  // enabled state.
  for (int key : {3, 4, 5}) keys.SoftKey(key)->setEnabled(false);
  // With a program loaded, the editor's normal entry keys return; otherwise the window falls back
  // to the open/exit utility keys.
  if (editor_->program().loaded()) {
    editor_->EntryFrameClosed();
  } else {
    editor_->SetSoftKeys({});
    editor_->SetUtilityKeys({"mnuOpen", "mnuExit"});
  }
}

}  // namespace velmora
