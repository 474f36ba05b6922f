/*
 * Turns the motion records of a program into a drawable path. CollectPath parses each record in
 * the range as needed, reads its target and any circular auxiliary point from their declarations,
 * and tags them with the tool, base and interpolation frame. PlaceAxisPoints then gives
 * axis-valued points a position, and BuildSegments joins consecutive Cartesian targets into
 * straight or sampled arc segments. The resulting PathModel holds the read points in record order
 * and the segments between them.
 */
#include "commands/pathview/path_points.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/strings.h"
#include "program/declarations.h"
#include "program/motion.h"
#include "program/program.h"

namespace velmora {
namespace {

constexpr std::string_view kAxisKeys[] = {"A1 ", "A2 ", "A3 ", "A4 ", "A5 ", "A6 "};

// An axis value is recognised only by the key "A1 " in its text, so callers pass upper-case text.
bool IsAxisValue(std::string_view upper) {
  return upper.find("A1 ") != std::string_view::npos;
}

// Cartesian means an X component in the aggregate part that is not an axis value, so a text
// holding both A1 and X counts as axis.
bool IsCartesianValue(std::string_view upper) {
  const std::string_view aggregate = AggregatePart(upper);
  return !IsAxisValue(aggregate) && aggregate.find("X ") != std::string_view::npos;
}

bool AllFinite(const Frame& f) {
  return std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z) && std::isfinite(f.a) &&
         std::isfinite(f.b) && std::isfinite(f.c);
}

// A table number of the frame data; -1 for a value no table could hold.
int FrameNumber(double value) {
  // A magnitude of 1e6 or more, infinity or NaN gives -1; other values are truncated toward zero,
  // e.g. 3.9 gives 3.
  return std::isfinite(value) && std::abs(value) < 1e6 ? static_cast<int>(value) : -1;
}

PathPointKind KindOfMotion(int16_t type) {
  switch (type) {
    case kLin:
      return PathPointKind::kLin;
    case kCirc:
      return PathPointKind::kCirc;
    case kUserMotion:
      return PathPointKind::kUserMotion;
    // Any motion type not listed here, PTP among them, is drawn as PTP.
    default:
      return PathPointKind::kPtp;
  }
}

// One point of a declaration or value text; false when the text holds no usable value.
bool ReadPathPoint(std::string_view decl, bool tool_direction_z, PathPoint* point) {
  const std::string upper = ToUpper(decl);
  // Axis values are taken component by component as they are; only the Cartesian branch rejects
  // non-finite values.
  if (IsAxisValue(AggregatePart(upper))) {
    point->cartesian = false;
    for (size_t i = 0; i < 6; ++i) point->axes[i] = ComponentValue(upper, kAxisKeys[i]);
    return true;
  }
  if (!IsCartesianValue(upper)) return false;
  const Pose6 v = CartesianComponents(upper);
  const Frame f{v[0], v[1], v[2], v[3], v[4], v[5]};
  if (!AllFinite(f)) return false;
  point->cartesian = true;
  point->pose = f;
  point->position = Point3(f.x, f.y, f.z);
  // The tool direction is the Z or the X column of the rotation built from A, B and C, as
  // options.tool_direction_z chooses.
  point->tool_direction = RotationFromAbc(f.a, f.b, f.c).col(tool_direction_z ? 2 : 0);
  return true;
}

}  // namespace

std::string_view PathPointKindName(PathPointKind kind) {
  switch (kind) {
    case PathPointKind::kPtp:
      return "ptp";
    case PathPointKind::kLin:
      return "lin";
    case PathPointKind::kCirc:
      return "circ";
    case PathPointKind::kCircAux:
      return "aux";
    case PathPointKind::kUserMotion:
      return "user";
    case PathPointKind::kHome:
      return "home";
    case PathPointKind::kAxis:
      return "axis";
  }
  // Reached only for a value outside the enumerators, which is named like KindOfMotion's default.
  return "ptp";
}

// Each axis point takes the position of the last Cartesian point before it. With no Cartesian
// point at all, every position stays as it was.
void PlaceAxisPoints(std::vector<PathPoint>& points) {
  std::optional<Point3> last;
  for (PathPoint& p : points) {
    if (p.cartesian) {
      last = p.position;
    } else if (last) {
      p.position = *last;
    }
  }
  // Points before the first Cartesian point take the place of that point.
  auto first =
      std::find_if(points.begin(), points.end(), [](const PathPoint& p) { return p.cartesian; });
  if (first == points.end()) return;
  for (auto it = points.begin(); it != first; ++it) it->position = first->position;
}

PathModel CollectPath(Program& program, const PathOptions& options) {
  PathModel model;
  const int count = program.LineCount();
  // Record 1 is never read. A non-empty range only narrows 2..LineCount, e.g. range 0..5 in a
  // 10-line program reads records 2 to 5.
  int first = 2, last = count;
  if (!options.range.empty()) {
    first = std::max(first, options.range.first);
    last = std::min(last, options.range.last);
  }
  for (int k = first; k <= last; ++k) {
    // Records are parsed on demand, and the record reference is taken only after parsing.
    if (!program.Record(k).Parsed) ParseMotionRecord(program, k, options.controller);
    const LineRecord& record = program.Record(k);
    // A record whose MotionType is unset falls back to the type read from its text.
    const int16_t type =
        record.MotionType != kNoMotion ? record.MotionType : MotionTypeOf(program, record.Text);
    if (type == kNoMotion) continue;
    // A motion with neither a point name nor a declaration adds no point.
    if (record.Point1Name.empty() && record.Point1Decl.empty()) continue;
    const bool circ = !record.Point2Decl.empty();
    const std::string data = ToUpper(record.MotionData);
    const int tool_no = FrameNumber(ComponentValue(data, "TOOL_NO "));
    const int base_no = FrameNumber(ComponentValue(data, "BASE_NO "));
    const bool ipo_tcp = data.find("IPO_FRAME #TCP") != std::string::npos;
    auto frame_data = [&](PathPoint& p) {
      p.tool_no = tool_no;
      p.base_no = base_no;
      p.ipo_tcp = ipo_tcp;
    };
    // A circular motion of the user technology names its auxiliary point first.
    const bool aux_first = circ && record.Syntax == 1;
    const std::string& target_name = aux_first ? record.Point2Name : record.Point1Name;
    const std::string& target_decl = aux_first ? record.Point2Decl : record.Point1Decl;
    if (circ) {
      PathPoint aux;
      aux.record = k;
      aux.name = aux_first ? record.Point1Name : record.Point2Name;
      aux.kind = PathPointKind::kCircAux;
      frame_data(aux);
      if (ReadPathPoint(aux_first ? record.Point1Decl : record.Point2Decl, options.tool_direction_z,
                        &aux) &&
          aux.cartesian) {
        model.points.push_back(std::move(aux));
      }
    }
    PathPoint target;
    target.record = k;
    target.name = target_name;
    target.kind = circ ? PathPointKind::kCirc : KindOfMotion(type);
    frame_data(target);
    // A target whose declaration yields no value is skipped, even though its auxiliary point may
    // already have been added.
    if (!ReadPathPoint(target_decl, options.tool_direction_z, &target)) continue;
    if (!target.cartesian) {
      // A non-Cartesian target becomes HOME when its name contains HOME in any letter case, else
      // axis.
      const bool home = ToUpper(target.name).find("HOME") != std::string::npos;
      target.kind = home ? PathPointKind::kHome : PathPointKind::kAxis;
    }
    model.points.push_back(std::move(target));
  }
  PlaceAxisPoints(model.points);
  model.segments = BuildSegments(model.points);
  return model;
}

std::vector<PathSegment> BuildSegments(const std::vector<PathPoint>& points) {
  std::vector<PathSegment> segments;
  const PathPoint* previous = nullptr;  // the last Cartesian target
  const PathPoint* aux = nullptr;       // the auxiliary point of the motion being read
  for (const PathPoint& p : points) {
    if (p.kind == PathPointKind::kCircAux) {
      aux = &p;
      continue;
    }
    // Axis points neither start nor end segments. previous stays the last Cartesian target, so a
    // segment bridges them.
    if (!p.cartesian) continue;
    if (previous) {
      PathSegment segment;
      segment.record = p.record;
      segment.kind = p.kind;
      // The arc is used only when the auxiliary point belongs to the same record as this target.
      if (aux && aux->record == p.record) {
        segment.points = SampleArc(previous->position, aux->position, p.position);
      } else {
        segment.points = {previous->position, p.position};
      }
      segments.push_back(std::move(segment));
    }
    previous = &p;
    // The auxiliary point is cleared after each Cartesian target so it cannot bend a later
    // segment.
    aux = nullptr;
  }
  return segments;
}

}  // namespace velmora
