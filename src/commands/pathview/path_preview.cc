/*
 * Works out where a shift or a mirror would put the points of a collected path, on a copy of the
 * model only. MovePoints copies the model and asks a per-mode callback for the new frame of each
 * point in the range. A Cartesian point that gets a frame takes it as its pose, and its tool
 * direction turns with it. A nullopt from the callback counts the point as unknown. After the
 * moves, HOME and axis points are placed again and the segments are rebuilt from the final places.
 */
#include "commands/pathview/path_preview.h"

#include <cmath>

#include "geometry/robotmath/robot_math.h"

namespace velmora {
namespace {

bool InRange(RecordRange range, int record) {
  return range.empty() || (record >= range.first && record <= range.last);
}

void SetPose(PathPoint& p, const Frame& f, const PathPoint& before) {
  // The tool direction turns with the point: the same axis of the new orientation.
  const Eigen::Matrix3d old_r = RotationFromAbc(before.pose.a, before.pose.b, before.pose.c);
  const Eigen::Matrix3d new_r = RotationFromAbc(f.a, f.b, f.c);
  // The tool direction is first taken back into the old point's own frame by the transposed old
  // rotation, then carried into the base by the new rotation. So a pose turned 90° about Z turns
  // its tool direction 90° about Z as well.
  p.tool_direction = new_r * (old_r.transpose() * before.tool_direction);
  p.pose = f;
  p.position = Point3(f.x, f.y, f.z);
}

template <typename Move>
PathPreview MovePoints(const PathModel& before, RecordRange range, Move move) {
  PathPreview preview;
  preview.after = before;
  preview.moved.assign(before.points.size(), false);
  for (size_t i = 0; i < before.points.size(); ++i) {
    const PathPoint& old_point = before.points[i];
    if (!InRange(range, old_point.record)) continue;
    std::optional<Frame> moved = move(old_point);
    if (!moved) {
      ++preview.unknown;
      continue;
    }
    // A non-Cartesian point gets its unchanged pose back from the callbacks only so that it is not
    // counted as unknown. Its place in the picture comes from PlaceAxisPoints.
    if (!old_point.cartesian) continue;
    SetPose(preview.after.points[i], *moved, old_point);
    preview.moved[i] = true;
  }
  // This must come after the moves: HOME and axis points take the place of the Cartesian point
  // before them, which may just have moved. Only then are the segments built from the final
  // places.
  PlaceAxisPoints(preview.after.points);
  preview.after.segments = BuildSegments(preview.after.points);
  return preview;
}

}  // namespace

PathPreview PreviewShift(const PathModel& before, RecordRange range, ShiftMode mode,
                         const ShiftOffset& offset, const FixedFrameLookup& fixed_frame) {
  const Frame o{offset[0], offset[1], offset[2], offset[3], offset[4], offset[5]};
  return MovePoints(before, range, [&](const PathPoint& p) -> std::optional<Frame> {
    // Axis values move only through the kinematics; a Cartesian point does not move in AXIS
    // mode without them either. HOME is never shifted.
    if (p.kind == PathPointKind::kHome) return p.pose;
    if (mode == ShiftMode::kAxis || !p.cartesian) {
      if (mode == ShiftMode::kAxis) return std::nullopt;
      return p.pose;  // not Cartesian: the shift leaves it as it is
    }
    Frame f = p.pose;
    switch (mode) {
      case ShiftMode::kBase:
        ShiftInBase(0, o.x, o.y, o.z, o.a, o.b, o.c, f.x, f.y, f.z, f.a, f.b, f.c);
        return f;
      case ShiftMode::kTcp:
        ShiftInTool(0, o.x, o.y, o.z, o.a, o.b, o.c, f.x, f.y, f.z, f.a, f.b, f.c);
        return f;
      case ShiftMode::kWorld: {
        // With IPO_FRAME #TCP the fixed frame is the tool, otherwise the base. Number 0 keeps the
        // default-constructed Frame and asks no lookup. A negative number, or a lookup that is
        // empty or has no answer, makes the point unknown.
        const int fixed_no = p.ipo_tcp ? p.tool_no : p.base_no;
        Frame fixed;
        if (fixed_no > 0) {
          std::optional<Frame> known =
              fixed_frame ? fixed_frame(p.ipo_tcp, fixed_no) : std::nullopt;
          if (!known) return std::nullopt;
          fixed = *known;
        } else if (fixed_no < 0) {
          return std::nullopt;
        }
        ShiftInWorld(p.ipo_tcp ? kIpoTcp : kIpoBase, fixed.x, fixed.y, fixed.z, fixed.a, fixed.b,
                     fixed.c, o.x, o.y, o.z, o.a, o.b, o.c, f.x, f.y, f.z, f.a, f.b, f.c);
        return f;
      }
      case ShiftMode::kAxis:
        break;
    }
    return std::nullopt;
  });
}

PathPreview PreviewMirror(const PathModel& before, RecordRange range) {
  // s flips Y, and s·R·s is R mirrored in the plane Y = 0. For example, a rotation by θ about Z
  // becomes a rotation by −θ about Z, and the product is still a proper rotation because s appears
  // twice.
  const Eigen::Matrix3d s = Eigen::Vector3d(1.0, -1.0, 1.0).asDiagonal();
  return MovePoints(before, range, [&](const PathPoint& p) -> std::optional<Frame> {
    if (!p.cartesian) return p.pose;
    const Eigen::Matrix3d r = s * RotationFromAbc(p.pose.a, p.pose.b, p.pose.c) * s;
    const Eigen::Vector3d abc = AbcFromRotation(r);
    return Frame{p.pose.x, -p.pose.y, p.pose.z, abc.x(), abc.y(), abc.z()};
  });
}

}  // namespace velmora
