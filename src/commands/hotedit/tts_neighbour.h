#pragma once
// The path around the point a TTS correction changes: the neighbouring motion that fixes the
// direction of travel, and the three points the correction is computed from.
#include "program/line_record.h"

namespace velmora {

class Program;
class VarAccess;

struct TtsPath {
  bool found = false;
  int neighbour = 0;       // its line
  int start = 0, end = 0;  // the selected line and the neighbour, in path order
  int start_kind = 1;      // 1 a PTP or LIN line, 2 a CIRC line
  int end_kind = 1;
  Pose6 p0{}, p1{}, p2{};  // X and Z exchanged when the tool works along Z
  int corrected_kind = 0;  // 1 p0, 2 the arc's auxiliary point, 3 its target
};

// The neighbour of `line` by its technology command (arc or seam on, switch, off) and motion
// kind; `choice` picks the point of an arc (2 auxiliary, 3 target, 0 none). A neighbour on
// line 3 or before, or on line 2999 or after, counts as none.
TtsPath FindTtsNeighbour(Program& program, int line, int choice, bool direction_z,
                         VarAccess* controller);

}  // namespace velmora
