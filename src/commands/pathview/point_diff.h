#pragma once
// The difference of two versions of a program: its points paired by name (master points
// included), each changed point's deltas and the rotation between its orientations, the points
// only one side declares, and the motions whose parameters changed. Values follow
// geometry/frame.h.
#include <array>
#include <string>
#include <vector>

#include "geometry/frame.h"

namespace velmora {

class Program;

// Differences up to these count as none.
struct DiffTolerance {
  double millimetres = 0.001;
  double degrees = 0.001;
};

struct PointChange {
  std::string name;  // as the first version spells it
  std::string type;  // E6POS, E6AXIS, ...; "E6POS/E6AXIS" when the type changed
  bool cartesian = true;
  // Cartesian: X, Y, Z (mm), A, B, C (degrees, each difference in (-180, 180]); axis values:
  // A1..A6 (degrees, or mm for linear axes).
  std::array<double, 6> delta{};
  double translation = 0;            // |(dX, dY, dZ)| in mm
  double rotation = 0;               // the angle between the two orientations, 0..180 degrees
  std::array<double, 6> external{};  // E1..E6
  bool status_turn_changed = false;  // S or T
  bool type_changed = false;
};

struct ParameterChange {
  std::string key;  // VEL, ACC, APO_DIST, APO_FAC, TOOL_NO, BASE_NO, IPO_FRAME
  std::string before;
  std::string after;
};

struct MotionChange {
  std::string point;   // the motion's target point
  int occurrence = 1;  // the how-manieth motion to that point
  int record_before = 0;
  int record_after = 0;
  std::vector<ParameterChange> parameters;
};

struct PointDiff {
  std::vector<PointChange> changed;
  std::vector<std::string> added;    // declared only in the second version
  std::vector<std::string> removed;  // declared only in the first version
  std::vector<MotionChange> motions;
  bool empty() const {
    return changed.empty() && added.empty() && removed.empty() && motions.empty();
  }
};

// Compares the point declarations of the two data files and the motions of the two line tables
// (records whose motion fields were cleared are parsed again).
PointDiff DiffPrograms(Program& before, Program& after, const DiffTolerance& tolerance);

}  // namespace velmora
