/*
 * Drives the reference shift through registered commands, with the MirrorPanel as its screen and
 * the Editor for the program, keys, menus and messages. StartReferenceShift goes ahead only in
 * two-point or six-point mode; it resets run_ and shows the start screen. The operator then picks
 * an existing reference file or teaches a new one, picks and loads the file to shift, and executes
 * the shift on the current selection. run_ and taught_reference_name_ carry the variant and the
 * taught reference between these commands. LeaveReferenceShift restores the keys and leaves the
 * mode.
 */
#include "app/reference_shift_controller.h"

#include "app/editor.h"
#include "app/mirror_panel.h"
#include "app/operator_dialogs.h"
#include "app/program_view.h"
#include "app/qt_text.h"
#include "app/status_bar.h"
#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "commands/files/program_files.h"
#include "commands/refshift/reference_points.h"
#include "commands/save/save_program.h"
#include "files/sel_dat.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora {
namespace {

std::string Text(Editor& e, std::string_view key) {
  return e.context().AssistantText(key);
}

}  // namespace

ReferenceShiftController::ReferenceShiftController(Editor& editor, MirrorPanel& panel)
    : editor_(&editor), panel_(&panel) {}

void ReferenceShiftController::Register(CommandRegistry& commands) {
  commands.Register("StartReferenceShift", [this] { StartReferenceShift(); });
  commands.Register("ShowReferenceFileChoice", [this] { ShowReferenceFileChoice(); });
  commands.Register("TeachNewReference", [this] { TeachNewReference(); });
  commands.Register("ShowFileToShiftChoice", [this] { ShowFileToShiftChoice(); });
  commands.Register("LoadFileToShift", [this] { LoadFileToShift(); });
  commands.Register("ReferenceShiftProgramKeys", [this] { ProgramKeys(); });
  commands.Register("ExecuteReferenceShift", [this] { ExecuteReferenceShift(); });
  commands.Register("LeaveReferenceShift", [this] { LeaveReferenceShift(); });
}

// Bundles what the save and reference helpers need. The busy callback captures the editor by
// reference, so the environment must not outlive the editor.
SaveEnvironment ReferenceShiftController::Environment() const {
  Editor& e = *editor_;
  return SaveEnvironment{e.context(),  e.file_dialog()->folder(),
                         TempFolder(), e.switches().OnlyTtsMode,
                         &e.dialogs(), [&e](bool busy) { e.ShowBusy(busy); }};
}

void ReferenceShiftController::ChoiceSoftKeys() {
  SoftKeyPictures pictures{};
  pictures[0] = Picture{ImageList::kSK, 2};
  pictures[3] = Picture{ImageList::k1, 2};
  pictures[4] = Picture{ImageList::k1, 3};
  editor_->SetSoftKeys(pictures);
}

void ReferenceShiftController::StartReferenceShift() {
  Editor& e = *editor_;
  ModeState& modes = e.mode_state();
  // Without either shift mode the command does nothing; when both are set, two-point wins.
  if (!modes.TwoPointShift && !modes.SixPointShift) return;
  run_ = ReferenceShiftRun{};
  run_.variant = modes.TwoPointShift ? ReferenceVariant::kTwoPoint : ReferenceVariant::kSixPoint;
  e.SetUtilityKeys({"mnuExit"});
  // Menu keys 1 to 4 stay disabled during the run; ProgramKeys enables key 1 again.
  for (int k : {1, 2, 3, 4}) e.keys().MenueKey(k)->setEnabled(false);
  e.context().AddMessage(
      ReferenceShiftText(e.context(), run_.variant),
      run_.variant == ReferenceVariant::kTwoPoint ? msg::kTwoPointShift : msg::kSixPointShift,
      Text(e, "On"));
  modes.Enter(SoftKeyMode::kReferenceShift);
  modes.StepCounter = 0;
  modes.PointShiftStep = 0;
  // A reference taught in an earlier run must not be offered as the reference of this one.
  taught_reference_name_.clear();
  StartScreen();
}

void ReferenceShiftController::StartScreen() {
  MirrorPanel& p = *panel_;
  MirrorPanel::Show(&p, true);
  p.raise();
  // Every part of the panel is hidden except the info text, so the screen only asks whether to
  // choose or teach.
  for (QWidget* w : {static_cast<QWidget*>(p.MirrorListe()), static_cast<QWidget*>(p.select()),
                     static_cast<QWidget*>(p.SourceFrm()), static_cast<QWidget*>(p.DestFrm()),
                     static_cast<QWidget*>(p.CommentFrm())})
    MirrorPanel::Show(w, false);
  // Cleared so that ShowFileToShiftChoice fills the reference name afresh, from the taught name or
  // the picked reference file.
  p.DestName()->clear();
  p.InfoTxt()->setText(UiText(Text(*editor_, "Select_Reffile_or_teach_Newfile")));
  MirrorPanel::Show(p.InfoTxt(), true);
  SoftKeyPictures pictures{};
  pictures[0] = Picture{ImageList::kSK, 2};
  pictures[3] = Picture{ImageList::k1, 4};
  pictures[4] = Picture{ImageList::k1, 5};
  editor_->SetSoftKeys(pictures);
}

void ReferenceShiftController::FillProgramChoiceList() {
  QListWidget* list = panel_->MirrorListe();
  MirrorPanel::Show(list, true);
  panel_->select()->show();
  list->clear();
  // Each entry is listed by its single file name. The first row is preselected and copied into
  // SourceName, so a choice exists even if the operator never moves the selection.
  for (const std::string& entry : editor_->file_dialog()->ReadFileList_gu())
    list->addItem(UiText(MakeSingleFileName(entry)));
  if (list->count() > 0) {
    list->setCurrentRow(0);
    panel_->SourceName()->setText(list->item(0)->text());
  }
  list->setFocus(Qt::OtherFocusReason);
}

void ReferenceShiftController::ShowReferenceFileChoice() {
  MirrorPanel& p = *panel_;
  MirrorPanel::Show(p.InfoTxt(), false);
  MirrorPanel::Show(p.SourceFrm(), true);
  p.SourceFrm()->setTitle(UiText(Text(*editor_, "ReferenceFile")));
  MirrorPanel::Show(p.DestFrm(), false);
  p.select()->setText(UiText(Text(*editor_, "SelectRefFile")));
  FillProgramChoiceList();
  ChoiceSoftKeys();
}

void ReferenceShiftController::TeachNewReference() {
  Editor& e = *editor_;
  panel_->InfoTxt()->setText(QStringLiteral("After teaching points go back to Velmora!"));
  bool written = false;
  // written reports whether a reference program was written and selected; when it is false, the
  // step counters reset and the start screen returns.
  WriteAndSelectReferenceProgram(run_.variant, Environment(), &written);
  if (!written) {
    // Nothing was written: nothing to teach into, and nothing is selected. Back to the start.
    e.mode_state().StepCounter = 0;
    e.mode_state().PointShiftStep = 0;
    StartScreen();
    return;
  }
  // The taught program's name becomes the reference that ShowFileToShiftChoice puts into DestName.
  taught_reference_name_ = ReferenceProgramName(run_.variant);
  ShowFileToShiftChoice();
  e.YieldToHmi();
  ChoiceSoftKeys();
}

void ReferenceShiftController::ShowFileToShiftChoice() {
  Editor& e = *editor_;
  MirrorPanel& p = *panel_;
  // A loaded program is saved if changed, then closed, and its file names and status panel 4 are
  // cleared, so the file to shift is loaded into an empty editor.
  if (e.program().loaded()) {
    // `CloseBeforeReference`.
    if (HasChanges(e.program())) e.SaveProgram();
    e.ClearProgramView();
    e.SetNoProgramKeys({"mnuExit"});
    e.program().SrcFileName.clear();
    e.program().DatFileName.clear();
    e.status_bar()->Panel(4)->clear();
    MirrorPanel::Show(&p, true);
  }
  p.select()->setText(UiText(Text(e, "SelectFiletoShift")));
  // The reference is taken in this order: the taught name, else a name already in DestName, else
  // SourceName. This copies the picked reference file before FillProgramChoiceList below
  // overwrites SourceName with the first file to shift.
  if (!taught_reference_name_.empty())
    p.DestName()->setText(UiText(taught_reference_name_));
  else if (p.DestName()->text().isEmpty())
    p.DestName()->setText(p.SourceName()->text());
  // The reference is shown on this screen but cannot be edited.
  p.DestName()->setEnabled(false);
  p.DestFrm()->setTitle(UiText(Text(e, "ReferenceFile")));
  p.SourceFrm()->setTitle(UiText(Text(e, "FileToShift")));
  MirrorPanel::Show(p.InfoTxt(), false);
  MirrorPanel::Show(p.SourceFrm(), true);
  p.DestFrm()->show();
  p.DestFrm()->setEnabled(true);
  p.DestName()->show();
  FillProgramChoiceList();
}

void ReferenceShiftController::LoadFileToShift() {
  Editor& e = *editor_;
  // SourceName holds the name without extension. .src is added for the load, and the bare name
  // becomes ProgramBaseName only if the load succeeded.
  const std::string name = ProgramBytes(panel_->SourceName()->text());
  e.LoadChosenProgram(name + ".src");
  if (e.program().loaded()) e.program().ProgramBaseName = name;
  MirrorPanel::Show(panel_, false);
  ChoiceSoftKeys();
  e.status_bar()->Panel(4)->setText(UiText(name));
  e.HighlightCurrentLine();
  // Focus moves only to a visible view, since a hidden widget cannot take it.
  if (e.view()->isVisible()) e.view()->setFocus(Qt::OtherFocusReason);
}

void ReferenceShiftController::ProgramKeys() {
  Editor& e = *editor_;
  for (const char* id : {"mnuOpen", "mnuSave", "mnuClose", "mnuExit"})
    e.menus().SetEnabled(id, true);
  for (const char* id : {"mnuFileMirror", "mnuExtUtil"}) e.menus().SetEnabled(id, false);
  e.keys().MenueKey(1)->setEnabled(true);
  // Status key k gets pictures[k - 2]; for example, key 4 gets picture 6.
  const int pictures[] = {1, 2, 6, 3};
  for (int k = 2; k <= 5; ++k)
    e.keys().SetStatusKey(k, true, Picture{ImageList::kST, pictures[k - 2]});
  e.keys().SoftKey(0)->setEnabled(true);
  e.keys().SoftKey(0)->show();
}

void ReferenceShiftController::ExecuteReferenceShift() {
  Editor& e = *editor_;
  if (!e.program().loaded()) return;
  // The reference is the trimmed DestName text; the shift runs on the current selection, with run_
  // supplying the variant chosen at the start.
  const std::string reference = Trim(ProgramBytes(panel_->DestName()->text()));
  const Outcome outcome = velmora::ExecuteReferenceShift(e.program(), e.view_state().Selection(),
                                                         reference, run_, Environment());
  // The view is refreshed from the outcome whether or not the shift succeeded.
  UpdateView(e.program(), e.view_state(), outcome, e.context().progress);
  SoftKeyPictures pictures{};
  pictures[0] = Picture{ImageList::kSK, 2};
  pictures[3] = Picture{ImageList::k1, 2};
  pictures[6] = Picture{ImageList::k1, 1};
  e.SetSoftKeys(pictures);
  // Block marking is turned off, so the selection the shift used no longer shows as a block.
  e.navigation().BlockMode = false;
  e.navigation().Disable_Block();
  e.HighlightCurrentLine();
}

void ReferenceShiftController::LeaveReferenceShift() {
  Editor& e = *editor_;
  e.SetUtilityKeys({"mnuExit", "mnuOpen"});
  // A loaded program is closed before leaving. Soft keys 3 to 5 are disabled and blanked, so
  // nothing of the run stays on them.
  if (e.program().loaded()) e.CloseProgram();
  e.SetSoftKeys({});
  MirrorPanel::Show(panel_, false);
  for (int k : {3, 4, 5}) {
    e.keys().SoftKey(k)->setEnabled(false);
    e.keys().SoftKey(k)->setText(QString());
  }
  // The step counter is reset after the mode is left, so the next StartReferenceShift begins from
  // step 0.
  e.mode_state().Leave(SoftKeyMode::kReferenceShift);
  e.mode_state().PointShiftStep = 0;
}

}  // namespace velmora
