/*
 * Finds the motion line next to the point a TTS correction changes and collects the three poses
 * the correction works from. FindTtsNeighbour sorts the selected line by its technology command
 * and motion type, then has TtsSearch walk backwards or forwards for the first usable PTP, LIN or
 * CIRC line, parsing records as they are visited. Whenever no neighbour applies, the TtsPath comes
 * back with its defaults, found false.
 */
#include "commands/hotedit/tts_neighbour.h"

#include <utility>

#include "base/strings.h"
#include "program/declarations.h"
#include "program/folds.h"
#include "program/motion.h"
#include "program/program.h"

namespace velmora {
namespace {

bool TtsStraight(int16_t type) {
  return type == kPtp || type == kLin;
}

const LineRecord& TtsParsed(Program& program, int n, VarAccess* controller) {
  if (!program.Record(n).Parsed) ParseMotionRecord(program, n, controller);
  return program.Record(n);
}

// The first line from `line` on (backwards or forwards) that can be a neighbour; 0 for none.
// *kind: 1 a PTP or LIN line, 2 an arc with both its points.
int TtsSearch(Program& program, int line, bool backwards, VarAccess* controller, int* kind) {
  const int count = std::min(program.LineCount(), kMaxRecords);
  for (int n = backwards ? line - 1 : line + 1; backwards ? n > 2 : n <= count;
       n += backwards ? -1 : 1) {
    const LineRecord& r = TtsParsed(program, n, controller);
    // Lines without a point, and the XHOME point, cannot give a direction, so the search passes
    // over them.
    if (r.Point1Name.empty() || r.Point1Name == "XHOME") continue;
    if (TtsStraight(r.MotionType)) {
      *kind = 1;
    } else if (r.MotionType == kCirc) {
      // An arc without its auxiliary point ends the search with no neighbour instead of looking
      // further.
      if (r.Point2Name.empty()) return 0;
      *kind = 2;
    } else {
      continue;
    }
    // A hit too near the program start or the table end is reported as none, not skipped in favour
    // of a later line.
    return n <= 3 || n >= kMaxRecords - 1 ? 0 : n;
  }
  return 0;
}

}  // namespace

TtsPath FindTtsNeighbour(Program& program, int line, int choice, bool direction_z,
                         VarAccess* controller) {
  TtsPath path;
  if (line < 2 || line > program.LineCount()) return path;
  const LineRecord selected = TtsParsed(program, line, controller);
  const int c = TechCommandOf(program, selected.Text);
  const bool technology = c >= 1 && c <= 6;
  auto pose = [&](const std::string& declaration) {
    Pose6 p = CartesianComponents(ToUpper(declaration));
    if (direction_z) std::swap(p[0], p[2]);
    return p;
  };
  // The selected point first, then the neighbour's points in path order.
  auto forward_path = [&](bool backwards) {
    int kind = 0;
    const int n = TtsSearch(program, line, backwards, controller, &kind);
    if (n == 0) return;
    const LineRecord& neighbour = program.Record(n);
    path.p0 = pose(selected.Point1Decl);
    // For an arc neighbour, p1 is its auxiliary point and p2 its target.
    if (kind == 1) {
      path.p1 = pose(neighbour.Point1Decl);
    } else {
      path.p1 = pose(neighbour.Point2Decl);
      path.p2 = pose(neighbour.Point1Decl);
    }
    path.found = true;
    path.neighbour = n;
    path.start = line;
    path.end = n;
    path.start_kind = TtsStraight(selected.MotionType) ? 1 : 2;
    path.end_kind = kind;
    path.corrected_kind = 1;
  };
  if (!technology) return path;
  if (TtsStraight(selected.MotionType)) {
    // A straight line searches backwards under commands 3 and 6 and forwards under the other
    // technology commands.
    forward_path(c == 3 || c == 6);
    return path;
  }
  if (selected.MotionType != kCirc || (choice != 2 && choice != 3)) return path;
  if (choice == 3 && c != 3 && c != 6) {
    forward_path(false);
    return path;
  }
  // This covers the auxiliary point, and the target under command 3 or 6. The neighbour is the
  // line before the arc: p0 is that line's point, followed by the arc's auxiliary point and its
  // target. corrected_kind keeps the chosen arc point.
  int kind = 0;
  const int n = TtsSearch(program, line, true, controller, &kind);
  if (n == 0) return path;
  path.p0 = pose(program.Record(n).Point1Decl);
  path.p1 = pose(selected.Point2Decl);
  path.p2 = pose(selected.Point1Decl);
  path.found = true;
  path.neighbour = n;
  path.start = n;
  path.end = line;
  path.start_kind = kind;
  path.end_kind = 2;
  path.corrected_kind = choice;
  return path;
}

}  // namespace velmora
