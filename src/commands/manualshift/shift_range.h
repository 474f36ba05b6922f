#pragma once
// The manual shift of a record range with an offset given as numbers (velmora-cli shift): the
// offset is checked, every point the records use is shifted in the mode's frame, and the result
// is counted per record: shifted, skipped (a HOME or axis point the mode does not shift) or
// failed (a point that could not be computed).
#include <array>
#include <string>
#include <vector>

#include "commands/manualshift/manual_shift.h"

namespace velmora {

struct CommandEnv;
class Program;

// X, Y, Z (mm), A, B, C (degrees); in the axis mode A1 ... A6 (degrees).
using ShiftOffset = std::array<double, 6>;

// Largest offsets accepted: a robot's reach is metres, and a turn is 360 degrees.
inline constexpr double kMaxShiftMillimetres = 100000.0;
inline constexpr double kMaxShiftDegrees = 360.0;

// Empty when the offset may be applied; else why not ("X 1e+308 is beyond +-100000 mm").
// Every component must be finite and within the limits above.
std::string OffsetProblem(ShiftMode mode, const ShiftOffset& offset);

// The offset text the shift methods read: "{X x,Y y,...}" or "{A1 a1,...,A6 a6}".
std::string OffsetText(ShiftMode mode, const ShiftOffset& offset);

struct RangeShiftResult {
  bool refused = false;  // the offset was refused: nothing changed, `problem` says why
  std::string problem;
  int shifted = 0;                         // records whose points were shifted
  int skipped_home = 0;                    // records on a HOME point
  int skipped_axis = 0;                    // records on a point the mode cannot shift (axis values)
  int failed = 0;                          // records whose points were asked for and are unchanged
  std::vector<std::string> failed_points;  // their point names
  // The controller link broke or timed out: the program is as it was before the shift.
  std::string link_failure;
  // Every point that could be shifted was shifted.
  bool ok() const { return !refused && link_failure.empty() && failed == 0; }
};

// Shifts the points of records first..last (clamped to the program) by `offset` in the mode's
// frame, through the environment's controller where the mode needs it (WORLD base frames, the
// axis kinematics; may be null). The shift methods list their messages as the window's manual shift
// does. A point whose values are not finite, or so large that its result would not be, stays
// unchanged and counts as failed. A refused offset changes nothing and lists nothing. A shift
// through the controller is all or nothing: when the link fails, the program stays as it was.
RangeShiftResult ShiftRecordRange(Program& program, ShiftMode mode, int first, int last,
                                  const ShiftOffset& offset, CommandEnv& env);

}  // namespace velmora
