/*
 * Drives two mirroring flows: a three-screen utility on MirrorPanel (source chosen from a list,
 * destination name, comment) that CreateMirrorFile finishes, and mirroring the loaded program's
 * selection, which asks for a name in CopyDialog. The constructor wires the panel's and dialog's
 * callbacks back into this controller, and Register makes its entry points named commands,
 * together with those of the reference shift that uses the same panel. DestinationLeft and
 * CommentLeft act only when the mode state's StepCounter is 1 or 2, and StartFileMirroring resets
 * it to 0. MirrorBlockToFile disables the enabled keys; MirrorTargetChosen, run when the copy
 * dialog hides, enables them again and writes the file. Environment bundles the folders and
 * callbacks that both writers take.
 */
#include "app/file_mirror_controller.h"

#include "app/copy_dialog.h"
#include "app/editor.h"
#include "app/mirror_panel.h"
#include "app/operator_dialogs.h"
#include "app/program_view.h"
#include "app/qt_text.h"
#include "app/reference_shift_controller.h"
#include "base/command_env.h"
#include "base/identifier.h"
#include "base/message_numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "commands/files/program_files.h"
#include "commands/mirrorfile/header_lines.h"
#include "commands/mirrorfile/mirror_file.h"
#include "files/sel_dat.h"
#include "program/program.h"

namespace velmora {
namespace {

// Looks up the assistant text for a key through the editor's command environment.
std::string Text(Editor& e, std::string_view key) {
  return e.context().AssistantText(key);
}

}  // namespace

// reference_shift_ is declared after panel_, so *panel_ is already built when the reference shift
// takes it.
FileMirrorController::FileMirrorController(Editor& editor)
    : editor_(&editor),
      panel_(new MirrorPanel(&editor, editor.twips())),
      copy_(new CopyDialog(&editor, editor.twips(), editor.context())),
      reference_shift_(std::make_unique<ReferenceShiftController>(editor, *panel_)) {
  // Esc in the list leaves whichever of the two panel modes is active, through the registered
  // commands so that their full leave steps run.
  panel_->on_list_escape = [this] {
    if (editor_->mode_state().FileMirrorActive()) editor_->commands().Run("LeaveFileMirroring");
    if (editor_->mode_state().PointShiftActive()) editor_->commands().Run("LeaveReferenceShift");
  };
  panel_->on_list_choice = [this] { ShowChosenSource(); };
  panel_->on_dest_left = [this] { DestinationLeft(); };
  panel_->on_comment_left = [this] { CommentLeft(); };
  // A source chosen through the editor is shown without its extension, like the list entries.
  editor_->on_mirror_source_chosen = [this](const std::string& name) {
    panel_->SourceName()->setText(UiText(MakeSingleFileName(name)));
  };
  // The copy dialog hiding itself, whether cancelled or confirmed, is the only way
  // MirrorTargetChosen runs.
  copy_->on_hidden = [this] { MirrorTargetChosen(); };
}

FileMirrorController::~FileMirrorController() = default;

void FileMirrorController::Register(CommandRegistry& commands) {
  commands.Register("StartFileMirroring", [this] { StartFileMirroring(); });
  commands.Register("ShowMirrorDestination", [this] { ShowMirrorDestination(); });
  commands.Register("ShowMirrorComment", [this] { ShowMirrorComment(); });
  commands.Register("CreateMirrorFile", [this] { CreateMirrorFile(); });
  commands.Register("LeaveFileMirroring", [this] { LeaveFileMirroring(); });
  commands.Register("HideMirrorFrame", [this] { MirrorPanel::Show(panel_, false); });
  commands.Register("MirrorBlockToFile", [this] { MirrorBlockToFile(); });
  reference_shift_->Register(commands);
}

// Built for each write, so it carries the file dialog's folder at that moment; the busy callback
// holds a reference to the editor.
SaveEnvironment FileMirrorController::Environment() const {
  Editor& e = *editor_;
  return SaveEnvironment{e.context(),  e.file_dialog()->folder(),
                         TempFolder(), e.switches().OnlyTtsMode,
                         &e.dialogs(), [&e](bool busy) { e.ShowBusy(busy); }};
}

void FileMirrorController::SetMirrorSoftKeys() {
  // Value-initialised, so every soft key without an entry here gets no picture; only keys 0, 3 and
  // 4 get one.
  SoftKeyPictures pictures{};
  pictures[0] = Picture{ImageList::kSK, 2};
  pictures[3] = Picture{ImageList::k1, 2};
  pictures[4] = Picture{ImageList::k1, 3};
  editor_->SetSoftKeys(pictures);
}

void FileMirrorController::StartFileMirroring() {
  Editor& e = *editor_;
  CommandEnv& context = e.context();
  context.AddMessage(Text(e, "FileMirroring"), msg::kUtilityOn, Text(e, "On"));
  e.mode_state().Enter(SoftKeyMode::kFileMirror);
  e.mode_state().StepCounter = 0;
  e.SetUtilityKeys({"mnuExit"});
  // Menu keys 1 to 4 stay disabled for the whole utility; LeaveFileMirroring does not enable them.
  for (int k : {1, 2, 3, 4}) e.keys().MenueKey(k)->setEnabled(false);

  MirrorPanel& p = *panel_;
  MirrorPanel::Show(&p, true);
  p.raise();
  // Every part of the panel is hidden first, so nothing left over from an earlier run or from the
  // reference shift stays visible.
  for (QWidget* w : {static_cast<QWidget*>(p.MirrorListe()), static_cast<QWidget*>(p.select()),
                     static_cast<QWidget*>(p.SourceFrm()), static_cast<QWidget*>(p.DestFrm()),
                     static_cast<QWidget*>(p.CommentFrm()), static_cast<QWidget*>(p.InfoTxt())})
    MirrorPanel::Show(w, false);
  p.SourceName()->clear();
  MirrorPanel::Show(p.SourceFrm(), true);
  p.SourceFrm()->setTitle(UiText(Text(e, "MirrorFile")));
  MirrorPanel::Show(p.MirrorListe(), true);
  p.select()->show();
  p.select()->setText(UiText(Text(e, "SelectMirrorFile")));
  SetMirrorSoftKeys();
  // Filled last, so the list's first entry ends up in the source field and the list has the focus.
  FillProgramChoiceList();
}

// `FillProgramChoiceList`: the programs the file dialog offers, without extension; the first
// is chosen and shown as the source.
void FileMirrorController::FillProgramChoiceList() {
  QListWidget* list = panel_->MirrorListe();
  list->clear();
  for (const std::string& entry : editor_->file_dialog()->ReadFileList_gu())
    list->addItem(UiText(MakeSingleFileName(entry)));
  // With an empty list no row is chosen, ShowChosenSource changes nothing, and the source field
  // stays as cleared by StartFileMirroring.
  if (list->count() > 0) list->setCurrentRow(0);
  ShowChosenSource();
  list->setFocus(Qt::OtherFocusReason);
}

void FileMirrorController::ShowChosenSource() {
  // Without a current item the source field keeps its text.
  if (QListWidgetItem* item = panel_->MirrorListe()->currentItem())
    panel_->SourceName()->setText(item->text());
}

// Also redraws the destination screen for DestinationLeft, so the name always falls back to the
// proposal: source "WELD1" gives "WELD1_MIRROR", selected so typing replaces it.
void FileMirrorController::ShowMirrorDestination() {
  MirrorPanel& p = *panel_;
  p.MirrorListe()->setEnabled(false);
  p.MirrorListe()->hide();
  p.select()->hide();
  MirrorPanel::Show(p.CommentFrm(), false);
  MirrorPanel::Show(p.CommentTxt(), false);
  MirrorPanel::Show(p.DestFrm(), true);
  MirrorPanel::Show(p.DestName(), true);
  p.DestFrm()->setTitle(UiText(Text(*editor_, "Destination")));
  p.DestName()->setText(p.SourceName()->text() + QStringLiteral("_MIRROR"));
  p.DestName()->setFocus(Qt::OtherFocusReason);
  p.DestName()->selectAll();
}

void FileMirrorController::ShowMirrorComment() {
  MirrorPanel& p = *panel_;
  MirrorPanel::Show(p.CommentFrm(), true);
  MirrorPanel::Show(p.CommentTxt(), true);
  p.CommentFrm()->setTitle(UiText(Text(*editor_, "ChangeComment")));
  const FileSource files{editor_->context(), editor_->file_dialog()->folder()};
  // The proposed comment is the one stored in the source program, read from the file dialog's
  // current folder.
  p.CommentTxt()->setText(UiText(ReadProgramComment(files, ProgramBytes(p.SourceName()->text()))));
  SetMirrorSoftKeys();
  // The destination name can no longer be edited once the comment screen is shown.
  p.DestName()->setEnabled(false);
  p.CommentTxt()->setFocus(Qt::OtherFocusReason);
  p.CommentTxt()->selectAll();
}

// The destination field left empty or with a name the rule refuses: the screen again, with the
// proposal.
void FileMirrorController::DestinationLeft() {
  Editor& e = *editor_;
  MirrorPanel& p = *panel_;
  // Acts only on the destination screen (step 1) while the field is enabled and visible, so
  // leaving it from another screen changes nothing.
  if (!e.mode_state().FileMirrorActive() || e.mode_state().StepCounter != 1 ||
      !p.DestName()->isEnabled() || !p.DestName()->isVisible())
    return;
  const std::string name = ProgramBytes(p.DestName()->text());
  // A blank name is never checked; a name that is not blank is checked with its trimmed form as
  // the name shown in messages.
  if (!Trim(name).empty() && CheckNameWithMessages(e.context(), name, "Name", Trim(name))) return;
  ShowMirrorDestination();
}

void FileMirrorController::CommentLeft() {
  Editor& e = *editor_;
  MirrorPanel& p = *panel_;
  if (!e.mode_state().FileMirrorActive() || e.mode_state().StepCounter != 2 ||
      !p.CommentTxt()->isEnabled() || !p.CommentTxt()->isVisible())
    return;
  const std::string comment = ProgramBytes(p.CommentTxt()->text());
  // Unlike the destination, the comment goes to the check even when empty; only the check's result
  // decides whether the screen is redrawn.
  if (CheckNameWithMessages(e.context(), comment, "Comment", "")) return;
  ShowMirrorComment();
}

void FileMirrorController::CreateMirrorFile() {
  if (!editor_->mode_state().FileMirrorActive()) return;
  MirrorPanel& p = *panel_;
  // The three texts are read before LeaveFileMirroring hides the panel.
  const std::string source = ProgramBytes(p.SourceName()->text());
  const std::string destination = ProgramBytes(p.DestName()->text());
  const std::string comment = ProgramBytes(p.CommentTxt()->text());
  // The panel goes before the files are written, so that a question about replacing a program
  // stands alone.
  LeaveFileMirroring();
  // The qualified name calls the namespace function of the same name, not this member.
  velmora::CreateMirrorFile(Environment(), source, destination, comment);
}

void FileMirrorController::LeaveFileMirroring() {
  Editor& e = *editor_;
  MirrorPanel& p = *panel_;
  MirrorPanel::Show(p.CommentFrm(), false);
  MirrorPanel::Show(p.MirrorListe(), false);
  MirrorPanel::Show(&p, false);
  e.ShowModeText();
  // Back to the utility keys Exit and Open and no soft keys.
  e.SetUtilityKeys({"mnuExit", "mnuOpen"});
  e.SetSoftKeys({});
  e.mode_state().Leave(SoftKeyMode::kFileMirror);
  // The view gets the focus only when it is visible.
  if (e.view()->isVisible()) e.view()->setFocus(Qt::OtherFocusReason);
}

std::optional<RecordRange> FileMirrorController::PendingMirror() const {
  // The range is reported only while the copy dialog is open; afterwards range_ keeps its last
  // value but is not offered.
  if (!copy_->isVisible()) return std::nullopt;
  return range_;
}

void FileMirrorController::MirrorBlockToFile() {
  Editor& e = *editor_;
  Program& program = e.program();
  // Needs a loaded program, and does nothing while a copy dialog is already open.
  if (!program.loaded() || copy_->isVisible()) return;
  e.context().AddMessage(Text(e, "FileMirroring"), msg::kMirrorAndNames, "On");
  // The range is taken now; the dialog keeps the focus after the menu closes.
  range_ = e.view_state().Selection();
  e.mode_state().MenuCommandChosen = true;
  keys_held_.clear();
  // Only the keys that are enabled now are recorded (menu keys 0 to 7, soft keys 0 to 6), so
  // MirrorTargetChosen enables exactly these again and leaves keys that were already disabled as
  // they were.
  for (int k = 0; k < 8; ++k)
    if (e.keys().MenueKey(k)->isEnabled()) keys_held_.push_back(e.keys().MenueKey(k));
  for (int k = 0; k < 7; ++k)
    if (e.keys().SoftKey(k)->isEnabled()) keys_held_.push_back(e.keys().SoftKey(k));
  for (QWidget* key : keys_held_) key->setEnabled(false);
  copy_->Open(Text(e, "FileMirroring"), program.ProgramBaseName,
              program.ProgramBaseName + "_MIRROR");
}

// The copy dialog hid itself: cancelled, or the name to mirror to was given.
void FileMirrorController::MirrorTargetChosen() {
  Editor& e = *editor_;
  for (QWidget* key : keys_held_) key->setEnabled(true);
  keys_held_.clear();
  // The file is written only when the dialog was not left with Esc; ShowCopying runs before
  // CloseDialog, and the name and its acceptance are read from the dialog before it closes.
  if (!copy_->ESC()) {
    copy_->ShowCopying();
    const MirrorTarget target{copy_->TypedName(), copy_->CopyNameAccepted(), ""};
    copy_->CloseDialog();
    velmora::MirrorBlockToFile(e.program(), range_, Environment(), target);
  }
  // In both cases block mode ends and the current line is highlighted again.
  e.navigation().BlockMode = false;
  e.navigation().Disable_Block();
  e.HighlightCurrentLine();
}

}  // namespace velmora
