// The edit menu's record commands (Cut, Copy, Paste in path order and reversed, Delete, Select
// all) and the file cleaning, reached from the menus, the view's shortcuts and the status keys.
#include "app/editor.h"
#include "app/program_view.h"
#include "base/command_env.h"
#include "commands/edit/clean_file.h"
#include "commands/edit/clipboard_commands.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora {

// The record commands work on a loaded program, between loads, and not under an open entry
// frame whose range would no longer match the records.
bool Editor::EditAllowed() const {
  return program_->loaded() && !loading_ && !manual_shift_->active();
}

// The restricted mode's operator corrects points but does not edit the program: its edit and
// tools menus are shut, and the view's shortcuts change no records either.
bool Editor::RecordsMayChange() const {
  return EditAllowed() && !switches_.OnlyTtsMode;
}

// Undo and redo change the records as the edit commands do, also those of a point correction in
// the restricted mode; no command may own the soft keys (its range of records would move).
bool Editor::UndoAllowed() const {
  return EditAllowed() && mode_state_.mode() == SoftKeyMode::kNone;
}

// After Cut, Delete, Paste, Reverse path and a manual shift: the view shows the rebuilt program
// with the current record marked and nothing marked as a block.
void Editor::EndBlockAndHighlight() {
  navigation_.BlockMode = false;
  navigation_.Disable_Block();
  HighlightCurrentLine();
}

// The view follows what an edit command did; after one that worked, the block ends.
void Editor::ShowEdited(const Outcome& outcome) {
  UpdateView(*program_, view_state_, outcome, context_->progress);
  if (outcome) EndBlockAndHighlight();
}

void Editor::RegisterEditCommands() {
  commands_.Register("CopySections", [this] {
    if (!EditAllowed()) return;
    // Copying changes nothing: the block stays marked.
    if (CopySections(*program_, view_state_.Selection(), clipboard_, *context_))
      HighlightCurrentLine();
  });
  commands_.Register("CutSections", [this] {
    if (RecordsMayChange())
      ShowEdited(CutSections(*program_, view_state_.Selection(), clipboard_, *context_));
  });
  commands_.Register("DeleteSections", [this] {
    if (RecordsMayChange())
      ShowEdited(
          DeleteSections(*program_, view_state_.Selection(), view_state_.CurrentLine, *context_));
  });
  commands_.Register("PasteSections", [this] {
    if (RecordsMayChange())
      ShowEdited(PasteSections(*program_, view_state_.CurrentLine, clipboard_, *context_));
  });
  commands_.Register("ReversePath", [this] {
    if (RecordsMayChange())
      ShowEdited(ReversePath(*program_, view_state_.MarkedBlock(), view_state_.CurrentLine,
                             clipboard_, *context_));
  });
  commands_.Register("SelectAll", [this] {
    if (!EditAllowed()) return;
    navigation_.BlockMode = true;
    view_->setFocus();
    navigation_.BlockMode = false;
    navigation_.SelectAll();
  });
  commands_.Register("CleanFile", [this] {
    if (RecordsMayChange()) CleanFile(*program_, *context_);
  });
  commands_.Register("CleanMaster", [this] {
    if (RecordsMayChange()) CleanMaster(*program_, *context_);
  });
}

}  // namespace velmora
