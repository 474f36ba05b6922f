#pragma once
// The taught points of a program in program order, as the path picture draws them: the target
// of every motion (and the auxiliary point of a circular one), what kind of motion reaches it,
// its pose and its tool direction, and the path between them (circular motions as arcs through
// their auxiliary point). Values follow geometry/frame.h.
#include <array>
#include <string>
#include <vector>

#include "geometry/frame.h"
#include "geometry/path_geometry.h"
#include "program/record_range.h"

namespace velmora {

class Program;
class VarAccess;

enum class PathPointKind { kPtp, kLin, kCirc, kCircAux, kUserMotion, kHome, kAxis };
std::string_view PathPointKindName(PathPointKind kind);

struct PathPoint {
  int record = 0;  // the motion's record
  std::string name;
  PathPointKind kind = PathPointKind::kPtp;
  // A Cartesian value: `pose` holds it. HOME and axis values have no place of their own in the
  // picture: `position` is then the place of the Cartesian point before them (else after them,
  // else the origin), and `axes` holds A1..A6.
  bool cartesian = false;
  Frame pose;
  Point3 position = Point3::Zero();
  Point3 tool_direction = Point3::UnitZ();  // unit vector of the tool axis in the base
  std::array<double, 6> axes{};
  // The frame data of the motion: tool and base numbers, and whether the tool stands fixed
  // (IPO_FRAME #TCP).
  int tool_no = 0;
  int base_no = 0;
  bool ipo_tcp = false;
};

// A piece of the path: from one Cartesian point to the next motion's target, as a polyline
// (an arc is sampled, other motions are straight).
struct PathSegment {
  int record = 0;  // the motion that ends the segment
  PathPointKind kind = PathPointKind::kLin;
  std::vector<Point3> points;
};

struct PathModel {
  std::vector<PathPoint> points;
  std::vector<PathSegment> segments;
};

struct PathOptions {
  RecordRange range;             // empty: every record
  bool tool_direction_z = true;  // the tool points along its Z axis, else along X
  // Answers for points the data file does not declare while a record is parsed; may be null.
  VarAccess* controller = nullptr;
};

// Collects the path of the records of `options.range` (every record when the range is empty).
// Records whose motion fields were cleared are parsed again (ParseMotionRecord), which is the
// only change made to the program. A point without a value is left out.
PathModel CollectPath(Program& program, const PathOptions& options);

// Puts each HOME and axis point at the place of the Cartesian point before it (before the
// first one: at that first one's place).
void PlaceAxisPoints(std::vector<PathPoint>& points);

// The segments of a list of points in program order (CollectPath uses this).
std::vector<PathSegment> BuildSegments(const std::vector<PathPoint>& points);

}  // namespace velmora
