#pragma once
// The reference-point shift in the window, on the utility panel it shares with the mirroring
// utility. The start screen offers an existing reference program (soft key 3) or a new one
// taught on the controller (soft key 4: REF_2POINT or REF_6POINT written, selected there, and
// the window gives way to the operator interface). Then the program to shift is chosen and
// loaded (soft key 4), and soft key 4 shifts the marked block (or the current record) by the
// displacement of the taught points; soft key 3 goes back for another program, which is shifted
// by the same displacement. Soft key 0 or Esc in the list leaves.
#include <string>

#include "app/command_registry.h"
#include "commands/refshift/reference_shift.h"

namespace velmora {

class Editor;
class MirrorPanel;
struct SaveEnvironment;

class ReferenceShiftController {
 public:
  ReferenceShiftController(Editor& editor, MirrorPanel& panel);

  // StartReferenceShift, ShowReferenceFileChoice, TeachNewReference, ShowFileToShiftChoice,
  // LoadFileToShift, ReferenceShiftProgramKeys, ExecuteReferenceShift and LeaveReferenceShift.
  void Register(CommandRegistry& commands);

  void StartReferenceShift();
  void ShowReferenceFileChoice();
  void TeachNewReference();
  void ShowFileToShiftChoice();
  void LoadFileToShift();
  void ExecuteReferenceShift();
  void LeaveReferenceShift();

  const ReferenceShiftRun& run() const { return run_; }
  const std::string& TaughtReferenceName() const { return taught_reference_name_; }

 private:
  void StartScreen();
  void ProgramKeys();
  void ChoiceSoftKeys();
  void FillProgramChoiceList();
  SaveEnvironment Environment() const;

  Editor* editor_;
  MirrorPanel* panel_;
  ReferenceShiftRun run_;
  std::string taught_reference_name_;
};

}  // namespace velmora
