#pragma once
// The mirroring commands in the window. The utility (no program loaded) leads through three
// screens on the utility panel: the source program from the list, the destination name (the
// source's name + "_MIRROR" proposed) and the comment (the source's own proposed); soft key 4
// goes on, soft key 3 back, soft key 0 or Esc in the list leaves. Mirror to file (a program
// loaded) asks for the name in the copy dialog and writes the loaded program with the points of
// the marked block, or of the current record, mirrored.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_registry.h"
#include "program/record_range.h"

class QWidget;

namespace velmora {

class CopyDialog;
class Editor;
class MirrorPanel;
class ReferenceShiftController;
struct SaveEnvironment;

class FileMirrorController {
 public:
  explicit FileMirrorController(Editor& editor);
  ~FileMirrorController();

  // StartFileMirroring, ShowMirrorDestination, ShowMirrorComment, CreateMirrorFile,
  // LeaveFileMirroring, HideMirrorFrame and MirrorBlockToFile, and the commands of the reference
  // shift, which shares the utility panel.
  void Register(CommandRegistry& commands);

  void StartFileMirroring();
  void ShowMirrorDestination();
  void ShowMirrorComment();
  void CreateMirrorFile();
  void LeaveFileMirroring();
  void MirrorBlockToFile();

  MirrorPanel* panel() const { return panel_; }
  CopyDialog* copy_dialog() const { return copy_; }
  // While mirror to file asks for the name: the records it will mirror.
  std::optional<RecordRange> PendingMirror() const;
  ReferenceShiftController& reference_shift() { return *reference_shift_; }

 private:
  void FillProgramChoiceList();
  void ShowChosenSource();
  void DestinationLeft();
  void CommentLeft();
  void MirrorTargetChosen();
  void SetMirrorSoftKeys();
  SaveEnvironment Environment() const;

  Editor* editor_;
  MirrorPanel* panel_;
  CopyDialog* copy_;
  std::unique_ptr<ReferenceShiftController> reference_shift_;
  RecordRange range_;  // what mirror to file mirrors: the block, or the current record
  // The menu and soft keys that were enabled when the copy dialog opened; while it is open no
  // other command can start.
  std::vector<QWidget*> keys_held_;
};

}  // namespace velmora
