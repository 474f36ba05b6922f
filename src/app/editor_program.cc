// The loaded program in the window: loading through the file dialog, the current record and
// its details, the view's keys, save and close.
#include <QApplication>
#include <QKeyEvent>

#include "app/editor.h"
#include "app/key_codes.h"
#include "app/message_list_view.h"
#include "app/operator_dialogs.h"
#include "app/program_view.h"
#include "app/qt_text.h"
#include "app/search_frame.h"
#include "app/status_bar.h"
#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "commands/files/start_load.h"
#include "commands/save/save_program.h"
#include "controller/zintra_comm.h"
#include "files/sel_dat.h"
#include "program/loader.h"
#include "program/motion.h"
#include "program/program.h"

namespace velmora {

// ---- Current record -------------------------------------------------------------------------

void Editor::ShowDetails() {
  // Record numbers run from 1 to LineCount; 0, which CloseProgram sets, shows nothing. The record
  // is parsed first so that its point and motion fields are filled before they are read.
  const int n = view_state_.CurrentLine;
  if (n < 1 || n > program_->LineCount()) return;
  ParseMotionRecord(*program_, n, context_->controller);
  const LineRecord& r = program_->Record(n);
  details_.fold_text->setPlainText(ProgramText(r.Text));
  details_.point_text->setPlainText(ProgramText(r.Point1Decl));
  details_.motion_text->setPlainText(ProgramText(r.MotionData));
  details_.fold_frame->setTitle(
      UiText(r.MotionNo >= 1 ? context_->AssistantText("FramePunktNr1") + std::to_string(r.MotionNo)
                             : context_->AssistantText("FramePunktNr2")));
}

void Editor::ShowCurrentRecord(bool block_marking) {
  const int n = view_state_.CurrentLine;
  if (n < 1 || n > program_->LineCount()) return;
  ShowDetails();
  const LineRecord& r = program_->Record(n);
  // Without a marked range, the block start and length stay 0. With records 3 to 5 marked and view
  // lengths 10, 12 and 8, the block starts at record 3's ViewStart and spans 30.
  int first = 0, last = 0, block_start = 0, block_length = 0;
  if (navigation_.MarkedRange(&first, &last)) {
    block_start = program_->Record(first).ViewStart;
    for (int k = first; k <= last; ++k) block_length += program_->Record(k).ViewLength;
  }
  view_->SetBlockEmphasis(false);
  view_->ShowHighlight(r.ViewStart, r.ViewLength, block_start, block_length);
  // While a block is being marked, the menu states are left alone.
  if (!block_marking) EnableMenusForRecord();
}

// The menu items that fit the current record (or the first record of the block).
void Editor::EnableMenusForRecord() {
  // The current line must be a valid record here; ShowCurrentRecord checks this before calling.
  const LineRecord& r = program_->Record(view_state_.CurrentLine);
  static const char* const kMotionItems[] = {"mnuChangeIdent", "mnuHotBase", "mnuHotTCP",
                                             "mnuHotWorld",    "mnuManEnt",  "mnuMirror",
                                             "mnuHotTTSOnline"};
  if (!r.IsMotion) {
    for (const char* id : kMotionItems) menus_.SetEnabled(id, false);
    return;
  }
  menus_.SetEnabled("mnuChangeIdent", true);
  // In TTS-only mode, mnuManEnt and mnuMirror keep whatever state they had before. This branch is
  // the only place in this code that switches mnuHotLimits on.
  if (switches_.OnlyTtsMode) {
    menus_.SetEnabled("mnuHotBase", true);
    menus_.SetEnabled("mnuHotWorld", true);
    menus_.SetEnabled("mnuHotTCP", false);
    menus_.SetEnabled("mnuHotLimits", true);
  } else {
    for (const char* id : {"mnuHotBase", "mnuHotTCP", "mnuHotWorld", "mnuManEnt", "mnuMirror"})
      menus_.SetEnabled(id, true);
  }
  // With a block marked, its first record decides the TTS-online item instead of the current line.
  const int anchor = view_state_.BlockStart > 0 ? view_state_.BlockStart : view_state_.CurrentLine;
  const LineRecord& a = program_->Record(anchor);
  // With an empty point name or XHOME, mnuHotTTSOnline keeps its previous state. Otherwise it is
  // enabled only for TechCommand 1 to 6.
  if (!a.Point1Name.empty() && a.Point1Name != "XHOME")
    menus_.SetEnabled("mnuHotTTSOnline", a.TechCommand >= 1 && a.TechCommand <= 6);
}

void Editor::CutBlock() {
  commands_.Run("CutSections");
}
void Editor::DeleteBlock() {
  commands_.Run("DeleteSections");
}

// Both commands run if hot edit and manual shift are active at the same time.
void Editor::LeaveEntry() {
  if (mode_state_.HotEditActive()) commands_.Run("LeaveHotEditEntry");
  if (manual_shift_->active()) commands_.Run("LeaveManualShiftEntry");
}

// ---- Keys of the program view ---------------------------------------------------------------

void Editor::ViewKeyPress(QKeyEvent* e) {
  const KeyCode k = KeyCodeOf(*e);
  // Escape during a point shift acts like soft key 0 and never reaches navigation.
  if (k.code == vk::kEscape && mode_state_.PointShiftActive()) {
    SoftKeyPressed(0);
    return;
  }
  navigation_.NavigationKey(k.code, k.shift, InputFrameOpen());
  const QString typed = e->text();
  // While an Alt sequence is pending, the first typed character goes to navigation and the Ctrl
  // shortcuts below are skipped. The menu key itself is excluded from this.
  if (navigation_.AltPending && k.code != vk::kMenu && !typed.isEmpty()) {
    navigation_.CharacterTyped(typed.at(0).unicode());
    return;
  }
  // Only Ctrl alone counts; Ctrl with Shift or Alt matches no shortcut.
  if (k.shift != kCtrlMask) return;
  switch (e->key()) {
    case Qt::Key_A:
      commands_.Run("SelectAll");
      break;
    case Qt::Key_C:
      commands_.Run("CopySections");
      break;
    case Qt::Key_V:
      commands_.Run("PasteSections");
      break;
    case Qt::Key_Z:
      commands_.Run("Undo");
      break;
    case Qt::Key_Y:
      commands_.Run("Redo");
      break;
    case Qt::Key_F:
      // Ctrl+F is marked as a menu command, like the search menu item.
      mode_state_.MenuCommandChosen = true;
      ShowSearchFrame();
      break;
    default:
      break;
  }
}

void Editor::ViewKeyRelease(QKeyEvent* e) {
  const KeyCode k = KeyCodeOf(*e);
  navigation_.KeyReleased(k.code, k.shift);
}

// ---- The file dialog ------------------------------------------------------------------------

void Editor::FileDialogShown() {
  // Only the last of the seven soft keys gets a picture while the file dialog is open.
  SetSoftKeys({std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
               Picture{ImageList::kSK, 1}});
}

void Editor::FileDialogFocused() {
  view_->SetBackground(ProgramView::Colour::kSilver);
}

void Editor::FileDialogEscaped() {
  // Leaving the dialog with a program still shown restores the program keys. Otherwise only Open
  // and Exit remain.
  if (view_->HoldsText()) {
    SetProgramKeys();
  } else {
    SetSoftKeys({});
    SetUtilityKeys({"mnuOpen", "mnuExit"});
    keys_.StatKeyL(4)->SetPicture(Picture{ImageList::kST, 6});
  }
  if (!context_->messages.ready()) context_->messages.SetUp(1);
  FocusView();
}

void Editor::ClearProgramView() {
  view_->Clear();
  navigation_.Disable_Block();
}

bool Editor::ChoosingMirrorSource() const {
  return mode_state_.FileMirrorActive();
}

void Editor::MirrorSourceChosen(const std::string& name) {
  if (on_mirror_source_chosen) on_mirror_source_chosen(name);
}

// The cursor is tracked so that each override push has exactly one restore. A second
// ShowBusy(true) pushes nothing.
void Editor::ShowBusy(bool busy) {
  if (busy == busy_cursor_) return;
  busy_cursor_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void Editor::LoadChosenProgram(const std::string& entry) {
  navigation_.BlockMode = false;
  navigation_.Disable_Block();
  keys_.SoftKey(1)->setEnabled(false);
  // The dialog's OK button is off only while the load runs. Soft key 1 is switched off and is not
  // switched on again here.
  file_dialog_->okBtn()->setEnabled(false);
  // loading_ stays set for the whole load, so StartManualShift refuses to start in that time.
  loading_ = true;
  WatchController();
  events_due_ = true;
  StartLoad(entry);
  loading_ = false;
  WorkEnded();
  WatchController();
  file_dialog_->okBtn()->setEnabled(true);
  navigation_.Reset();
}

void Editor::StartLoad(const std::string& entry) {
  start_load(*program_, view_state_, FileSource{*context_, file_dialog_->folder()}, entry);
}

void Editor::ChosenProgramShown() {
  if (!program_->loaded()) {
    // The load was refused (its message is listed): the keys stay those without a program.
    FileDialogEscaped();
    return;
  }
  if (switches_.OnlyTtsMode) {
    SetRestrictedKeys();
  } else {
    SetSoftKeys({std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                 Picture{ImageList::k1, 1}});
    SetProgramKeys();
  }
  status_->Panel(4)->setText(ProgramText(file_dialog_->ChosenName()));
  FocusView();
  // The first load sets up the message list and enables menu key 7 instead of listing "Load".
  if (context_->messages.ready()) {
    context_->AddMessage(context_->AssistantText("Load"), msg::kLoaded, "OK");
  } else {
    context_->messages.SetUp(1);
    keys_.MenueKey(7)->setEnabled(true);
  }
  HighlightCurrentLine();
}

// ---- Open, save, close ----------------------------------------------------------------------

void Editor::OpenProgram() {
  ShowBusy(true);
  // Cancelling the save question aborts the open, and the busy cursor is cleared on that path too.
  if (view_->HoldsText() && !SaveBeforeClose()) {
    ShowBusy(false);
    return;
  }
  SetUtilityKeys();
  ClearProgramView();
  // The file list is read again each time the dialog opens.
  file_dialog_->ReadFileList();
  FileDialogShown();
  ShowBusy(false);
  file_dialog_->Activate();
}

// The result tells whether a save was attempted, not whether it succeeded.
bool Editor::SaveIfChanged() {
  if (!program_->loaded() || !HasChanges(*program_)) return false;
  SaveProgram();
  return true;
}

void Editor::SaveProgram() {
  SaveEnvironment env{*context_,    file_dialog_->folder(),
                      TempFolder(), switches_.OnlyTtsMode,
                      dialogs_,     [this](bool busy) { ShowBusy(busy); }};
  velmora::SaveProgram(*program_, env);
}

namespace {

// The save question already answered by the operator: Yes (`answer`) goes on to the questions
// save puts itself (the interpreter still running), No answers every question.
class AnsweredSaveQuestion : public SaveQuestions {
 public:
  // With answer false, every question is answered No. With answer true, the already answered
  // "Save" text is answered Yes without asking again, and any other question goes to next.
  AnsweredSaveQuestion(SaveQuestions& next, std::string save_text, bool answer)
      : next_(&next), save_text_(std::move(save_text)), answer_(answer) {}
  bool AskYesNo(std::string_view text, std::string_view title) override {
    if (!answer_) return false;
    return text == save_text_ || next_->AskYesNo(text, title);
  }

 private:
  SaveQuestions* next_;
  std::string save_text_;
  bool answer_;
};

}  // namespace

bool Editor::SaveBeforeClose() {
  // Nothing to save counts as success, so the caller goes on with closing.
  if (!program_->loaded() || !HasChanges(*program_)) return true;
  const std::string question = context_->AssistantText("Save");
  const Answer answer = dialogs_->AskYesNoCancel(question, context_->AssistantText("SaveCaption"));
  if (answer == Answer::kCancel) return false;
  AnsweredSaveQuestion answered(*dialogs_, question, answer == Answer::kYes);
  SaveEnvironment env{*context_,    file_dialog_->folder(),
                      TempFolder(), switches_.OnlyTtsMode,
                      &answered,    [this](bool busy) { ShowBusy(busy); }};
  // The save runs for No as well; every question it asks is then answered No.
  velmora::SaveProgram(*program_, env);
  // Yes with a save that failed keeps the program open: its changes are not thrown away.
  return answer == Answer::kNo || !HasChanges(*program_);
}

void Editor::CloseProgram() {
  // Cancel keeps the program, the view and the keys exactly as they were.
  if (!SaveBeforeClose()) return;
  ClearProgramView();
  if (DetailViewShown()) {
    details_.SetVisible(false);
    view_->show();
  }
  SetUtilityKeys({"mnuOpen", "mnuExit"});
  SetSoftKeys({});
  FocusView();
  program_->SrcFileName.clear();
  program_->DatFileName.clear();
  // With CurrentLine at 0, ShowDetails, ShowCurrentRecord and StartManualShift refuse until a
  // record is chosen again.
  view_state_.CurrentLine = 0;
  status_->Panel(4)->clear();
  context_->AddMessage(context_->AssistantText("Close"), msg::kClosed, "");
  if (search_->isVisible()) HideSearchFrame();
}

}  // namespace velmora
