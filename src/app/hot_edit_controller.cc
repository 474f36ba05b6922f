/*
 * Puts hot edit on the screen. HotEditInfoPanel lays out three rows of six axis labels and fills
 * them from a HotEditInfo; HotEditController turns the registered commands into calls to the hot
 * edit functions with its HotEditSession and reflects each Outcome in the view, the soft keys, the
 * line marks and the shared InputFrame. A run goes through Open, the field checks in BoxLeft and
 * Calculate, then any number of Enable and Disable toggles, and ends in Confirm, Restore or
 * Cancel, each of which goes through Close. Every command needs active(); Enable, Disable and
 * Confirm also need a calculated run, while Calculate and BoxLeft need one not yet calculated.
 */
#include "app/hot_edit_controller.h"

#include <QGridLayout>

#include "app/input_frame.h"
#include "app/qt_text.h"
#include "app/twips.h"
#include "base/command_env.h"
#include "commands/manualshift/input_frame.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"

namespace velmora {

HotEditInfoPanel::HotEditInfoPanel(QWidget* window, const Twips& twips) : QGroupBox(window) {
  setObjectName(QStringLiteral("AnzeigeFrm"));
  // Kept so Show can put the panel back each time, since KeepCurrentLineClear may have moved it.
  home_ = twips.rect(720, 2400, 2920, 2450);
  setGeometry(home_);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(192, 255, 255));
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(twips.px(60), twips.px(60), twips.px(60), twips.px(60));
  grid->setSpacing(twips.px(15));
  // Per row, the heading's name and the prefixes of the letter and value names; the axis index is
  // appended, so row 1, axis 4 gives AnzmitLbl4 and AnzmitInhLbl4.
  static constexpr const char* kNames[3][3] = {{"AnzGrenzeMaxLbl", "AnzmaxLbl", "AnzmaxInhLbl"},
                                               {"AnzGrenzeMitLbl", "AnzmitLbl", "AnzmitInhLbl"},
                                               {"AnzlastLbl", "AnzlastLbl1", "AnzlastInhLbl1"}};
  // Each row takes three grid rows: the heading across six columns, then two lines of three letter
  // and value pairs; row 2, axis 4 goes to grid row 8, letter in column 2 and value in column 3.
  for (int row = 0; row < 3; ++row) {
    headings_[row] = new QLabel(this);
    headings_[row]->setObjectName(QString::fromLatin1(kNames[row][0]));
    grid->addWidget(headings_[row], row * 3, 0, 1, 6);
    for (int axis = 0; axis < 6; ++axis) {
      auto* letter =
          new QLabel(QString::fromStdString(std::string(kAxisLetters[axis]) + ":"), this);
      letter->setObjectName(QString::fromLatin1(kNames[row][1]) + QString::number(axis));
      auto* value = new QLabel(this);
      value->setObjectName(QString::fromLatin1(kNames[row][2]) + QString::number(axis));
      grid->addWidget(letter, row * 3 + 1 + axis / 3, (axis % 3) * 2);
      grid->addWidget(value, row * 3 + 1 + axis / 3, (axis % 3) * 2 + 1);
      letters_[row][axis] = letter;
      values_[row][axis] = value;
    }
  }
  hide();
}

void HotEditInfoPanel::Show(const HotEditInfo& info) {
  setGeometry(home_);
  setTitle(UiText(info.caption));
  headings_[0]->setText(UiText(info.maximum_heading));
  headings_[1]->setText(UiText(info.user_heading));
  headings_[2]->setText(UiText(info.last_heading));
  // In the order of the headings: maximum, user, last.
  const std::array<const std::array<std::string, 6>*, 3> rows = {&info.maximum, &info.user,
                                                                 &info.last};
  for (size_t row = 0; row < 3; ++row) {
    for (int axis = 0; axis < 6; ++axis) {
      values_[row][axis]->setText(UiText((*rows[row])[static_cast<size_t>(axis)]));
      // Axes from shown_axes on are hidden in every row; shown_axes 3 shows axes 0 to 2 only.
      letters_[row][axis]->setVisible(axis < info.shown_axes);
      values_[row][axis]->setVisible(axis < info.shown_axes);
    }
  }
  show();
  raise();
}

HotEditController::HotEditController(CommandEnv& env, Program& program, InputFrame& frame,
                                     ViewState& view, ModeState& modes, EntryFrameHost& host,
                                     HotEditHost& hot_host, HotEditInfoPanel& panel,
                                     const Twips& twips)
    : env_(&env),
      program_(&program),
      frame_(&frame),
      view_(&view),
      modes_(&modes),
      host_(&host),
      hot_host_(&hot_host),
      panel_(&panel),
      label_(new QLabel(frame.parentWidget())),
      twips_(&twips) {
  // Set here and again on each Open.
  session_.settings.file = HotEditIniPath();
  label_->setObjectName(QStringLiteral("lHotEdit"));
  label_->setAutoFillBackground(true);
  label_->hide();
}

void HotEditController::Register(CommandRegistry& commands) {
  commands.Register("OpenHotEdit", [this] { Open(); });
  commands.Register("CalculateHotEdit", [this] { Calculate(); });
  commands.Register("EnableHotEditChanges", [this] { Enable(); });
  commands.Register("DisableHotEditChanges", [this] { Disable(); });
  commands.Register("ConfirmHotEdit", [this] { Confirm(); });
  commands.Register("RestoreHotEdit", [this] { Restore(); });
  commands.Register("CancelHotEdit", [this] { Cancel(); });
  commands.Register("LeaveHotEditEntry", [this] { BoxLeft(last_box_); });
}

int HotEditController::Fields() const {
  // Three entry fields when the run's state uses only X, Y and Z, else six.
  return UsesOnlyXyz(session_.run.state) ? 3 : 6;
}

void HotEditController::Open() {
  if (active() || !host_->EntryFrameAllowed()) return;
  const int mode = modes_->HotEditMode;
  // Only modes 0 to 6 are cast to HotEditMode; any other value opens nothing.
  if (mode < 0 || mode > 6) return;
  // Opening is announced before OpenHotEdit, and a failed open is reported as closed, so the host
  // always sees an open and a close in pairs.
  host_->EntryFrameOpening();
  session_.settings.file = HotEditIniPath();
  session_.settings.only_tts = hot_host_->OnlyTtsMode();
  HotEditFrame shown;
  const Outcome opened = OpenHotEdit(*program_, view_->Selection(), static_cast<HotEditMode>(mode),
                                     session_, *env_, &shown);
  if (!opened.ok()) {
    host_->EntryFrameClosed();
    return;
  }
  modes_->Enter(SoftKeyMode::kHotEdit);
  modes_->HotEditChangesEnabled = false;
  frame_->SetCaptions(shown.caption, shown.labels, shown.units);
  frame_->SetTexts(shown.boxes);
  // Saved before resizing, so Close can give the frame its manual shift place back.
  frame_home_ = frame_->geometry();
  const bool tts = UsesOnlyXyz(shown.state);
  // TTS asks for X, Y and Z only: the frame is one column wide.
  frame_->setGeometry(twips_->rect(tts ? 5000 : 4000, tts ? 1100 : 2290, tts ? 3600 : 4600, 2475));
  frame_->Open();
  // Boxes, labels and units past the fields this mode asks for are hidden.
  for (int i = shown.fields; i < 6; ++i) {
    frame_->Box(i)->hide();
    frame_->Label(i)->hide();
    frame_->Unit(i)->hide();
  }
  host_->EntryFrameOpened();
  hot_host_->SetHotEditSoftKeys(false, session_.run.state == kHotTts);
  hot_host_->ShowHotEditMarks(session_.run.marked);
  panel_->Show(shown.info);
  // Moved only after the panel is shown, so both panes are placed together clear of the current
  // line.
  hot_host_->KeepCurrentLineClear({frame_, panel_});
  // The status label appears, directly below the frame, only when the open put bullets on the
  // lines.
  if (shown.bullets) {
    label_->setText(UiText(shown.status_label));
    label_->adjustSize();
    label_->move(frame_->x(), frame_->y() + frame_->height());
    label_->show();
    label_->raise();
  }
  FocusBox(0);
}

int HotEditController::PreviewInputState() const {
  // The typed entries are previewed only until the calculation; BASE, WORLD and TOOL map to the
  // frame's base, world and TCP states.
  if (!active() || session_.run.calculated) return 0;
  switch (session_.run.mode) {
    case HotEditMode::kBase:
      return kInputBase;
    case HotEditMode::kWorld:
      return kInputWorld;
    case HotEditMode::kTool:
      return kInputTcp;
    default:
      return 0;
  }
}

void HotEditController::Calculate() {
  if (!active() || session_.run.calculated) return;
  // Set for the whole calculation, so focus changes it causes do not start BoxLeft's checks.
  checking_box_ = true;
  InputBoxes fields = frame_->Texts();
  // Only the fields in use are normalised; the others go to the calculation as typed.
  for (int i = 0; i < Fields(); ++i)
    fields[static_cast<size_t>(i)] = NormalizeInputText(fields[static_cast<size_t>(i)]);
  HotEditCalculation calculation;
  const Outcome outcome =
      CalculateHotEdit(*program_, session_, fields, modes_->TtsChoice, *env_, &calculation);
  // The calculated texts are written back even when not locked, so a refused entry shows its
  // corrected text and gets the focus (field 0 when none is named).
  frame_->SetTexts(calculation.fields);
  if (!calculation.locked) {
    FocusBox(calculation.focus_field < 0 ? 0 : calculation.focus_field);
    checking_box_ = false;
    return;
  }
  // A locked calculation freezes all entries; soft key 3 is off and soft key 4, which writes the
  // changes, stays off in a limits state.
  for (int i = 0; i < 6; ++i) frame_->Box(i)->setEnabled(false);
  frame_->setEnabled(false);
  modes_->SetHotEditCalculated(true);
  modes_->HotEditChangesEnabled = false;
  hot_host_->SetHotEditSoftKeys(true, session_.run.state == kHotTts);
  const bool limits = IsLimitState(session_.run.state);
  hot_host_->EnableSoftKey(3, false);
  hot_host_->EnableSoftKey(4, !limits);
  UpdateView(*program_, *view_, outcome, env_->progress);
  hot_host_->ShowHotEditMarks(session_.run.marked);
  checking_box_ = false;
}

void HotEditController::AfterToggle(const Outcome& outcome) {
  UpdateView(*program_, *view_, outcome, env_->progress);
  const bool enabled = session_.run.changes_enabled;
  modes_->HotEditChangesEnabled = enabled;
  const int state = session_.run.state;
  // With the changes written, soft key 3 takes them back except in a limits state; soft key 4 is
  // enabled only while they are not written.
  hot_host_->EnableSoftKey(3, enabled && state != kHotOnlineLimits && state != kHotTtsLimits);
  hot_host_->EnableSoftKey(4, !enabled);
  hot_host_->ShowHotEditMarks(session_.run.marked);
}

void HotEditController::Enable() {
  if (!active() || !session_.run.calculated) return;
  KeepOnlineOutOfHistory();
  // The busy display covers only the call to the controller, not the view update after it.
  host_->ShowBusy(true);
  const Outcome outcome = EnableHotEditChanges(*program_, session_, *env_);
  host_->ShowBusy(false);
  AfterToggle(outcome);
}

void HotEditController::Disable() {
  if (!active() || !session_.run.calculated) return;
  KeepOnlineOutOfHistory();
  host_->ShowBusy(true);
  const Outcome outcome = DisableHotEditChanges(*program_, session_, *env_);
  host_->ShowBusy(false);
  AfterToggle(outcome);
}

void HotEditController::Confirm() {
  if (!active() || !session_.run.calculated) return;
  KeepOnlineOutOfHistory();
  host_->ShowBusy(true);
  const Outcome outcome =
      ConfirmHotEdit(*program_, session_, *env_, [this] { return hot_host_->SaveForHotEdit(); });
  host_->ShowBusy(false);
  Close(outcome);
}

void HotEditController::Restore() {
  if (!active()) return;
  KeepOnlineOutOfHistory();
  host_->ShowBusy(true);
  const Outcome outcome = RestoreHotEdit(*program_, session_, *env_);
  host_->ShowBusy(false);
  Close(outcome);
}

void HotEditController::Cancel() {
  if (!active()) return;
  KeepOnlineOutOfHistory();
  // No busy display: cancelling goes straight to Close.
  Close(CancelHotEdit(*program_, session_, *env_));
}

// What an online run changes went to the controller as well: its steps cannot be undone in the
// document alone, so they empty the undo history instead of joining it.
void HotEditController::KeepOnlineOutOfHistory() {
  if (session_.run.online) program_->history().KeepOutOfHistory();
}

void HotEditController::Close(const Outcome& outcome) {
  // The TTS arc choice is reset for the next run.
  modes_->TtsChoice = 0;
  modes_->Leave(SoftKeyMode::kHotEdit);
  UpdateView(*program_, *view_, outcome, env_->progress);
  // The boxes are enabled again, since a locked calculation disabled them.
  for (int i = 0; i < 6; ++i) frame_->Box(i)->setEnabled(true);
  frame_->Close();
  // The geometry is restored only when Open saved a valid one.
  if (frame_home_.isValid()) frame_->setGeometry(frame_home_);
  panel_->hide();
  label_->hide();
  hot_host_->ShowHotEditMarks({});
  host_->EntryFrameClosed();
}

void HotEditController::BoxLeft(int index) {
  // checking_box_ keeps a focus change caused by the check from starting a second check; an index
  // past the fields in use is ignored.
  if (checking_box_ || !active() || session_.run.calculated || index < 0 || index >= Fields())
    return;
  checking_box_ = true;
  // Recorded so the LeaveHotEditEntry command checks the same field again.
  last_box_ = index;
  const BoxCheck check = CheckInputBox(*env_, index, ProgramBytes(frame_->Box(index)->text()));
  frame_->SetText(index, check.text);
  // A text that is not numeric keeps the focus; a numeric one keeps it only when its limit check
  // fails, and the field then shows the check's text.
  bool keep_focus = !check.numeric;
  if (check.numeric) {
    const EntryCheck entry =
        ValidateHotEditEntry(session_.settings, session_.run.state, index, check.text, *env_);
    frame_->SetText(index, entry.field);
    keep_focus = !entry.valid;
  }
  // The focus goes back only while the frame still accepts entries.
  if (keep_focus && frame_->Accepting()) FocusBox(index);
  checking_box_ = false;
}

void HotEditController::FocusBox(int index) {
  // Also records the field, so LeaveHotEditEntry checks the box that has the focus.
  last_box_ = index;
  InputBox* box = frame_->Box(index);
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
}

}  // namespace velmora
