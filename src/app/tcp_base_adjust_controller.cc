/*
 * Runs TCP or base adjustment from one panel built at construction and reused. Start saves and
 * remembers the open program, pauses the interpreters, scans the cell into `scan_` through
 * AdjustFiles, then fills the number combos and shows the source and target frames. Execute
 * commits the six boxes and hands the target frame text and the selected programs to
 * ExecuteTcpBaseAdjust; Cancel and End restore the interpreters, reload the remembered program and
 * restore the keys. `ready_` gates the display methods until the scan has finished, and `active_`
 * gates the rest. Keys on the combos and boxes arrive through the event filter.
 */
#include "app/tcp_base_adjust_controller.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QProgressBar>
#include <algorithm>

#include "app/editor.h"
#include "app/key_rows.h"
#include "app/operator_dialogs.h"
#include "app/pictures.h"
#include "app/qt_text.h"
#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "commands/adjust/execute_adjust.h"
#include "commands/adjust/position_change_files.h"
#include "files/sel_dat.h"
#include "geometry/position_text.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora {
namespace {

const char* const kBoxNames[6] = {"X", "Y", "Z", "A", "B", "C"};

QString Text(const std::string& bytes) {
  return ProgramText(bytes);
}

// The box text of a frame component, with the operator's decimal separator.
QString BoxText(double value) {
  std::string text = FormatNumber(value);
  if (LocaleDecimalSeparator() == ",") text = ReplaceAll(text, ".", ",");
  return QString::fromStdString(text);
}

}  // namespace

TcpBaseAdjustController::TcpBaseAdjustController(Editor& editor, OperatorDialogs& dialogs)
    : editor_(&editor), dialogs_(&dialogs) {
  BuildPanel();
}

TcpBaseAdjustController::~TcpBaseAdjustController() = default;

void TcpBaseAdjustController::BuildPanel() {
  panel_ = new QFrame(editor_);
  panel_->setObjectName("TCPBaseAdjustFrame");
  panel_->setFrameShape(QFrame::Panel);
  panel_->setAutoFillBackground(true);
  const Twips& t = editor_->twips();
  frame_old_ = new QGroupBox(panel_);
  frame_old_->setObjectName("FrameOld");
  frame_old_->setGeometry(t.rect(120, 60, 3600, 1000));
  old_id_ = new QComboBox(frame_old_);
  old_id_->setObjectName("OldIdentifier");
  old_id_->setGeometry(t.rect(120, 300, 800, 360));
  old_data_ = new QLabel(frame_old_);
  old_data_->setObjectName("OldData");
  old_data_->setGeometry(t.rect(120, 680, 3400, 280));
  frame_new_ = new QGroupBox(panel_);
  frame_new_->setObjectName("FrameNew");
  frame_new_->setGeometry(t.rect(3840, 60, 3990, 1800));
  new_id_ = new QComboBox(frame_new_);
  new_id_->setObjectName("NewIdentifier");
  new_id_->setGeometry(t.rect(120, 300, 800, 360));
  new_data_ = new QLabel(frame_new_);
  new_data_->setObjectName("NewData");
  new_data_->setGeometry(t.rect(120, 680, 3800, 280));
  for (int i = 0; i < 6; ++i) {
    auto* label = new QLabel(QString::fromLatin1(kBoxNames[i]), frame_new_);
    // Three columns 1280 twips apart and two rows 360 apart: B (i = 4) has its label at x 1400, y
    // 1400 and its box at x 1620.
    label->setGeometry(t.rect(120 + (i % 3) * 1280, 1040 + (i / 3) * 360, 200, 300));
    boxes_[i] = new QLineEdit(frame_new_);
    boxes_[i]->setObjectName(kBoxNames[i]);
    boxes_[i]->setGeometry(t.rect(340 + (i % 3) * 1280, 1040 + (i / 3) * 360, 960, 300));
  }
  list_files_ = new QListWidget(panel_);
  list_files_->setObjectName("listfiles");
  // MultiSelection makes a click toggle a program, and every click rebuilds the point list from
  // the new selection.
  list_files_->setSelectionMode(QAbstractItemView::MultiSelection);
  list_files_->setGeometry(t.rect(120, 1140, 3600, 1600));
  list_points_ = new QListWidget(panel_);
  list_points_->setObjectName("listpoints");
  list_points_->setGeometry(t.rect(120, 2820, 7710, 1300));
  progress_ = new QProgressBar(panel_);
  progress_->setObjectName("ProgressBar1");
  progress_->setRange(0, 100);
  progress_->setGeometry(t.rect(3840, 1920, 3990, 300));
  // Only the two combos and the six boxes are filtered, so keys in the lists reach the lists
  // unchanged.
  for (QWidget* w : {static_cast<QWidget*>(old_id_), static_cast<QWidget*>(new_id_)})
    w->installEventFilter(this);
  for (QLineEdit* box : boxes_) box->installEventFilter(this);
  QObject::connect(old_id_, &QComboBox::activated, this, [this] { ShowSourceFrame(); });
  QObject::connect(new_id_, &QComboBox::activated, this, [this] { ShowTargetFrame(); });
  QObject::connect(list_files_, &QListWidget::itemClicked, this, [this] { RefreshPointList(); });
  // The panel stays hidden and disabled until Start.
  panel_->hide();
  panel_->setEnabled(false);
}

void TcpBaseAdjustController::Register(CommandRegistry& commands) {
  commands.Register("StartTcpAdjust", [this] { Start(AdjustMode::kTcp); });
  commands.Register("StartFrameAdjust", [this] { Start(AdjustMode::kBase); });
  commands.Register("ExecuteTcpBaseAdjust", [this] { Execute(); });
  commands.Register("CancelTcpBaseAdjust", [this] { Cancel(); });
  commands.Register("MoveHighlightUp", [this] { MoveHighlight(-1); });
  commands.Register("MoveHighlightDown", [this] { MoveHighlight(1); });
}

void TcpBaseAdjustController::Start(AdjustMode mode) {
  // A second start while one runs is ignored.
  if (active_) return;
  CommandEnv& env = editor_->context();
  Program& program = editor_->program();
  const std::string key(ModeKey(mode));
  // The program that is open is loaded again at the end: its changes are saved first.
  if (program.loaded() && HasChanges(program)) {
    editor_->SaveProgram();
    if (HasChanges(program)) {
      env.AddMessage(env.AssistantText(key), ModeNumber(mode), env.AssistantText("mnuExit"));
      return;
    }
  }
  // Empty when no program is loaded, in which case End reloads nothing.
  saved_program_ = program.loaded() ? program.ProgramBaseName + ".src" : std::string();
  mode_ = mode;
  active_ = true;
  ready_ = false;
  stop_requested_ = false;
  editor_->mode_state().Enter(SoftKeyMode::kAdjust);
  // AdjustKind is 1 for TCP and 2 for base adjustment.
  editor_->mode_state().AdjustKind = mode == AdjustMode::kTcp ? 1 : 2;
  editor_->EntryFrameOpening();
  editor_->SetSoftKeys({});
  panel_->setGeometry(editor_->twips().rect(610, 400, 7950, 4420));
  old_id_->clear();
  new_id_->clear();
  old_data_->clear();
  new_data_->clear();
  list_files_->clear();
  list_points_->clear();
  for (QLineEdit* box : boxes_) box->clear();
  frame_old_->setTitle(Text(mode == AdjustMode::kTcp
                                ? env.AssistantText("SourceTCPData") + " ( " +
                                      env.AssistantText("Refresh") + " : \"Enter\" ) "
                                : env.AssistantText("SourceFrameData")));
  frame_new_->setTitle(
      Text(env.AssistantText(mode == AdjustMode::kTcp ? "TargetTCPData" : "TargetFrameData")));
  panel_->setEnabled(true);
  panel_->show();
  panel_->raise();

  // The interpreters are stopped before the scan; End restores them and drops the pause.
  pause_ = std::make_unique<InterpreterPause>(env);
  pause_->Stop();
  files_ = std::make_unique<AdjustFiles>(env, editor_->file_dialog()->folder());
  AdjustDialog dialog;
  dialog.ask_yes_no = [this](std::string_view prompt, std::string_view title) {
    return dialogs_->AskYesNo(prompt, title);
  };
  // The scan polls this flag; Cancel sets it.
  dialog.stop_requested = [this] { return stop_requested_; };
  scanning_ = true;
  const Outcome outcome = ScanCell(mode, *files_, env, dialog, scan_);
  scanning_ = false;
  // The scan can serve events, so an Esc during it may already have run Cancel and End; filling
  // the panel then would show a closed adjustment.
  if (!active_) return;  // ended while the scan served events
  // A refusal ends quietly, while a cancel goes through Cancel and so also adds the exit message.
  if (outcome.status == Status::kRefused) {
    End();
    return;
  }
  if (outcome.status == Status::kCancelled) {
    Cancel();
    return;
  }
  // Inclusive bound: a frame_count of 3 gives items 0 to 3, so each item's index equals its
  // number.
  for (int i = 0; i <= scan_.frame_count; ++i) {
    old_id_->addItem(QString::number(i));
    new_id_->addItem(QString::number(i));
  }
  // TCP starts on number 1 and base on number 0; the index selects the same number because of the
  // loop above.
  const int first = mode == AdjustMode::kTcp ? 1 : 0;
  old_id_->setCurrentIndex(first);
  new_id_->setCurrentIndex(first);
  ready_ = true;
  ShowSourceFrame();
  ShowTargetFrame();
  progress_->setValue(100);
  editor_->EntryFrameOpened();
  // Status keys 2 and 3 move the highlight.
  editor_->keys().SetStatusKey(2, true, Picture{ImageList::kST, 1});
  editor_->keys().SetStatusKey(3, true, Picture{ImageList::kST, 2});
  // MoveHighlight(-1) from 2 lands on field 1, the source combo, and paints it; the focus is then
  // moved to the X box.
  highlighted_ = 2;
  MoveHighlight(-1);
  boxes_[0]->setFocus();
}

int TcpBaseAdjustController::Number(const QComboBox* box) const {
  // No current item counts as number 0; otherwise the item text is parsed.
  return box->currentIndex() < 0 ? 0 : box->currentText().toInt();
}

void TcpBaseAdjustController::ShowSourceFrame() {
  if (!ready_) return;
  CommandEnv& env = editor_->context();
  const int n = Number(old_id_);
  std::string text;
  // On a read failure an error message is added, and the label is still set from whatever `text`
  // holds.
  if (!ReadFrameText(env.controller, mode_, n, text))
    env.AddMessage(env.AssistantText("AdjustTcpBase"), msg::kError,
                   env.AssistantText("ErrShowVar"));
  old_data_->setText(Text(text));
  list_files_->clear();
  // Every program that uses the source number is listed and preselected, so the point list below
  // starts with all of them.
  for (const std::string& name : ProgramsUsing(scan_, n)) {
    list_files_->addItem(Text(name));
    list_files_->item(list_files_->count() - 1)->setSelected(true);
  }
  RefreshPointList();
}

void TcpBaseAdjustController::ShowTargetFrame() {
  if (!ready_) return;
  CommandEnv& env = editor_->context();
  std::string text;
  if (!ReadFrameText(env.controller, mode_, Number(new_id_), text))
    env.AddMessage(env.AssistantText("AdjustTcpBase"), msg::kError,
                   env.AssistantText("ErrShowVar"));
  new_data_->setText(Text(text));
  // Zero-initialised, so components ParseFrameText does not fill show 0.
  double values[6] = {};
  ParseFrameText(text, values);
  for (int i = 0; i < 6; ++i) boxes_[i]->setText(BoxText(values[i]));
}

void TcpBaseAdjustController::CommitFrameBox(int index) {
  if (!ready_ || index < 0 || index > 5) return;
  // A numeric box rebuilds the target frame text from all six boxes; otherwise only this box
  // reverts to its component parsed from the current target label, e.g. "abc" typed in Y returns
  // to the label's Y.
  if (IsNumeric(ProgramBytes(boxes_[index]->text()))) {
    std::string texts[6];
    for (int i = 0; i < 6; ++i) texts[i] = ProgramBytes(boxes_[i]->text());
    new_data_->setText(Text(TargetFrameText(texts)));
    return;
  }
  double values[6] = {};
  ParseFrameText(ProgramBytes(new_data_->text()), values);
  boxes_[index]->setText(BoxText(values[index]));
}

void TcpBaseAdjustController::RefreshPointList() {
  list_points_->clear();
  const std::vector<std::string> selected = SelectedPrograms();
  const int n = Number(old_id_);
  // A point is listed only if it uses the source number and its program is still selected.
  for (const AdjustPoint& point : scan_.points) {
    if (point.Number(mode_) != n) continue;
    if (std::find(selected.begin(), selected.end(), point.program) == selected.end()) continue;
    list_points_->addItem(Text(point.declaration));
  }
}

std::vector<std::string> TcpBaseAdjustController::SelectedPrograms() const {
  std::vector<std::string> names;
  for (int i = 0; i < list_files_->count(); ++i)
    if (list_files_->item(i)->isSelected())
      names.push_back(ProgramBytes(list_files_->item(i)->text()));
  return names;
}

// Fields 1 and 2 are the combos, 3 to 8 the X to C boxes; 9 and any other index give the program
// list.
QWidget* TcpBaseAdjustController::Field(int index) const {
  if (index == 1) return old_id_;
  if (index == 2) return new_id_;
  if (index >= 3 && index <= 8) return boxes_[index - 3];
  return list_files_;
}

void TcpBaseAdjustController::MoveHighlight(int step) {
  if (!active_ || !ready_) return;
  // Boxes are committed before the highlight moves, so an edit reaches the target text or reverts.
  for (int i = 0; i < 6; ++i) CommitFrameBox(i);
  for (int i = 1; i <= 9; ++i) Field(i)->setPalette(panel_->palette());
  highlighted_ += step;
  // Wraps around: moving down from 9 goes to 1, moving up from 1 goes to 9.
  if (highlighted_ > 9) highlighted_ = 1;
  if (highlighted_ < 1) highlighted_ = 9;
  QWidget* field = Field(highlighted_);
  QPalette cyan = panel_->palette();
  // Cyan is set on Base, Button and Window so the highlight shows on a line edit, a combo or the
  // list alike; all other fields were just reset to the panel palette.
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
    cyan.setColor(role, Qt::cyan);
  field->setPalette(cyan);
  field->setFocus();
  if (highlighted_ >= 3 && highlighted_ <= 8) boxes_[highlighted_ - 3]->selectAll();
}

void TcpBaseAdjustController::Execute() {
  if (!active_ || !ready_) return;
  CommandEnv& env = editor_->context();
  for (int i = 0; i < 6; ++i) CommitFrameBox(i);
  editor_->ShowBusy(true);
  progress_->setValue(0);
  // Built after the commit, so the target text includes the latest box values.
  AdjustRequest request{mode_, Number(old_id_), Number(new_id_), ProgramBytes(new_data_->text()),
                        SelectedPrograms()};
  AdjustDialog dialog;
  dialog.stop_requested = [this] { return stop_requested_; };
  ExecuteTcpBaseAdjust(request, *files_, env, dialog);
  editor_->ShowBusy(false);
  // End follows in every case, restoring the interpreters and reloading the saved program.
  End();
}

void TcpBaseAdjustController::Cancel() {
  if (!active_) return;
  CommandEnv& env = editor_->context();
  env.AddMessage(env.AssistantText(ModeKey(mode_)), ModeNumber(mode_),
                 env.AssistantText("mnuExit"));
  stop_requested_ = true;
  // A scan in progress stops at its next check and ends from there.
  End();
}

void TcpBaseAdjustController::End() {
  if (!active_) return;
  // The flags are cleared first, so events served during the steps below see an inactive
  // adjustment.
  active_ = false;
  ready_ = false;
  RemoveWorkingFiles();
  if (pause_) pause_->Restore();
  pause_.reset();
  panel_->hide();
  panel_->setEnabled(false);
  editor_->mode_state().Leave(SoftKeyMode::kAdjust);
  if (!saved_program_.empty()) {
    // Reloads the program that was open at the start, whose changes Start had saved.
    editor_->LoadChosenProgram(saved_program_);
    editor_->ChosenProgramShown();
  }
  if (editor_->program().loaded()) {
    editor_->EntryFrameClosed();
  } else {
    editor_->SetNoProgramKeys();
  }
}

bool TcpBaseAdjustController::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses while the adjustment is active are handled; everything else passes through.
  if (event->type() != QEvent::KeyPress || !active_) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) {
    Cancel();
    return true;
  }
  // Enter refreshes the frame of the combo it was pressed on and is consumed only there; in a box
  // it passes through.
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (watched == old_id_) ShowSourceFrame();
    if (watched == new_id_) ShowTargetFrame();
    return watched == old_id_ || watched == new_id_;
  }
  if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
    const bool combo = watched == old_id_ || watched == new_id_;
    // Plain Up and Down step a combo's items; with Alt, or in a box, they move the highlight
    // instead.
    if (combo && !(key->modifiers() & Qt::AltModifier)) return false;  // the combo steps
    MoveHighlight(key->key() == Qt::Key_Up ? -1 : 1);
    return true;
  }
  return false;
}

}  // namespace velmora
