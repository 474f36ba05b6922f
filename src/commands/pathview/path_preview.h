#pragma once
// Where a shift or a mirror would put the points of a record range, worked out on a copy of the
// path with the same point arithmetic the shifts use (robotmath/robot_math.h): the program, its
// logs and the controller stay untouched, so the preview may be recomputed at every key stroke.
#include <functional>
#include <optional>
#include <vector>

#include "commands/manualshift/shift_range.h"
#include "commands/pathview/path_points.h"

namespace velmora {

// The frame that stands fixed in the cell for a WORLD shift: BASE_DATA[number], or with
// `tool_table` TOOL_DATA[number]; nullopt when it is not known. Number 0 is the null frame and
// is never asked for.
using FixedFrameLookup = std::function<std::optional<Frame>(bool tool_table, int number)>;

struct PathPreview {
  PathModel after;          // the path with the moved points
  std::vector<bool> moved;  // per point of the path: it moves
  int unknown = 0;          // points of the range whose new place cannot be worked out here
};

// The path after a manual shift of `range` by `offset` in `mode`. BASE and TCP need nothing
// else; WORLD asks `fixed_frame` (may be empty: only points on base 0 move); axis values need the
// robot's kinematics and are counted as unknown, as are Cartesian points in AXIS mode.
PathPreview PreviewShift(const PathModel& before, RecordRange range, ShiftMode mode,
                         const ShiftOffset& offset, const FixedFrameLookup& fixed_frame = {});

// The path after mirroring the points of `range` in the plane Y = 0.
PathPreview PreviewMirror(const PathModel& before, RecordRange range);

}  // namespace velmora
