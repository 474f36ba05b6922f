#pragma once
// The reference-point shift: a fresh reference program written to the controller and selected
// there for teaching, and the shift of a record range of the loaded program by the displacement
// its taught points give. The displacement is computed once per run and reused for further
// programs of the same run.
#include <string>

#include "base/outcome.h"
#include "commands/refshift/reference_program.h"
#include "program/record_range.h"

namespace velmora {

class Program;
struct SaveEnvironment;

// One run of the reference-shift mode.
struct ReferenceShiftRun {
  ReferenceVariant variant = ReferenceVariant::kTwoPoint;
  bool offset_pending = true;    // `OffsetPending`
  std::string reference_offset;  // `ReferenceOffset`, once computed
};

// `TeachNewReference` without its window steps: writes the variant's reference program (both
// files as one unit) and selects it on the controller. A failed write selects nothing (failed);
// without a controller the program is written to the disk folder and the selection is reported
// as failed. `written` tells whether the files were written.
Outcome WriteAndSelectReferenceProgram(ReferenceVariant variant, const SaveEnvironment& env,
                                       bool* written = nullptr);

// `ExecuteReferenceShift`: while the displacement is pending the reference program `reference`
// is deselected on the controller (when it is the one selected), read and its displacement
// computed; then the records of `range` are shifted by it (`MoveKartWorld`). Refused, with the
// program unchanged, when the reference program gives no displacement.
Outcome ExecuteReferenceShift(Program& program, RecordRange range, const std::string& reference,
                              ReferenceShiftRun& run, const SaveEnvironment& env);

}  // namespace velmora
