/*
 * Implements the pose shifts and the three-point frame on Frame values. Each is then wrapped in
 * the argument list of the shift commands, six doubles read and overwritten in place. Shifts go
 * through Eigen transforms built from the frames and come back through RoundedFrame or the Rounded
 * helpers. ShiftInWorld turns about a pivot through OffsetAbout, while ShiftInBase adds the
 * translation directly and multiplies rotations only when the offset has one.
 */
#include "geometry/robotmath/robot_math.h"

#include <cmath>

namespace velmora {
namespace {

constexpr double kCoincident = 0.01;  // mm
constexpr double kCollinearSine = 1e-6;

// Rounds to nine decimals; magnitudes from 1e6 upward are returned unchanged. Example:
// 10.0000000004 gives 10, and -1e-12 rounds to -0.0, which the comparison turns into 0.0.
double Rounded(double v) {
  if (std::abs(v) >= 1e6) return v;
  double r = std::round(v * 1e9) / 1e9;
  return r == 0.0 ? 0.0 : r;  // no "-0"
}

// An angle rounded as above and kept in (-180, 180]: rounding can carry a hair above -180 onto
// -180, which is written as the half turn +180.
double RoundedAngle(double degrees) {
  // Example: -179.9999999999 rounds to -180 and is returned as 180.
  double r = Rounded(degrees);
  return r <= -180.0 ? r + 360.0 : r;
}

bool HasRotation(const Frame& f) {
  return f.a != 0.0 || f.b != 0.0 || f.c != 0.0;
}

// The offset as a motion of the world: its rotation about world-parallel axes through `pivot`,
// then its translation. Without rotation this is the offset itself.
Transform OffsetAbout(const Transform& offset, const Eigen::Vector3d& pivot) {
  Transform t = Transform::Identity();
  t.linear() = offset.linear();
  t.translation() = pivot + offset.translation() - offset.linear() * pivot;
  return t;
}

Frame Unpack(double x, double y, double z, double a, double b, double c) {
  return {x, y, z, a, b, c};
}

void Pack(const Frame& f, double& x, double& y, double& z, double& a, double& b, double& c) {
  x = f.x;
  y = f.y;
  z = f.z;
  a = f.a;
  b = f.b;
  c = f.c;
}

}  // namespace

Frame RoundedFrame(const Frame& f) {
  return {Rounded(f.x),      Rounded(f.y), Rounded(f.z),
          RoundedAngle(f.a), Rounded(f.b), RoundedAngle(f.c)};
}

Frame ShiftFrameInBase(const Frame& point, const Frame& offset) {
  Frame out = point;
  out.x = Rounded(point.x + offset.x);
  out.y = Rounded(point.y + offset.y);
  out.z = Rounded(point.z + offset.z);
  if (HasRotation(offset)) {
    Eigen::Vector3d abc = AbcFromRotation(RotationFromAbc(offset.a, offset.b, offset.c) *
                                          RotationFromAbc(point.a, point.b, point.c));
    out.a = RoundedAngle(abc[0]);
    // B is rounded plainly because it already lies in [-90, 90], where the wrap of RoundedAngle
    // never applies.
    out.b = Rounded(abc[1]);
    out.c = RoundedAngle(abc[2]);
  }
  return out;
}

Frame ShiftFrameInTool(const Frame& point, const Frame& offset) {
  return RoundedFrame(ToFrame(ToTransform(point) * ToTransform(offset)));
}

Frame ShiftFrameInWorld(int32_t mode, const Frame& fixed, const Frame& offset, const Frame& point) {
  const Transform world_fixed = ToTransform(fixed);
  const Transform p = ToTransform(point);
  // Any mode other than kIpoTcp, including -1, takes the #BASE path below.
  if (mode == kIpoTcp) {
    // The workpiece on the flange stands at fixed : P^-1; it turns about the tool centre point.
    const Transform shift = OffsetAbout(ToTransform(offset), world_fixed.translation());
    const Transform workpiece = shift * world_fixed * p.inverse(Eigen::Isometry);
    return RoundedFrame(ToFrame(workpiece.inverse(Eigen::Isometry) * world_fixed));
  }
  const Transform tcp = world_fixed * p;
  const Transform shift = OffsetAbout(ToTransform(offset), tcp.translation());
  return RoundedFrame(ToFrame(world_fixed.inverse(Eigen::Isometry) * shift * tcp));
}

bool FrameFromThreePoints(const Eigen::Vector3d& p1, const Eigen::Vector3d& p2,
                          const Eigen::Vector3d& p3, Frame* frame) {
  Eigen::Vector3d u = p2 - p1, v = p3 - p1;
  if (u.norm() < kCoincident || v.norm() < kCoincident || (p3 - p2).norm() < kCoincident)
    return false;
  Eigen::Vector3d n = u.cross(v);
  // |n| = |u| |v| sin(angle at P1), so this rejects any sine up to 1e-6.
  if (n.norm() <= kCollinearSine * u.norm() * v.norm()) return false;
  Transform t = Transform::Identity();
  Eigen::Vector3d x = u.normalized();
  Eigen::Vector3d z = n.normalized();
  t.linear().col(0) = x;
  // Taking y = z x x completes a right-handed set and puts P3 on its +y side. Example: P1 (0, 0,
  // 0), P2 (100, 0, 0) and P3 (0, 50, 0) give x (1, 0, 0), z (0, 0, 1) and y (0, 1, 0), which is
  // the null frame.
  t.linear().col(1) = z.cross(x);
  t.linear().col(2) = z;
  t.translation() = p1;
  *frame = RoundedFrame(ToFrame(t));
  return true;
}

void ShiftInBase(int32_t /*mode*/, double ox, double oy, double oz, double oa, double ob, double oc,
                 double& x, double& y, double& z, double& a, double& b, double& c) {
  Pack(ShiftFrameInBase(Unpack(x, y, z, a, b, c), {ox, oy, oz, oa, ob, oc}), x, y, z, a, b, c);
}

void ShiftInTool(int32_t /*mode*/, double ox, double oy, double oz, double oa, double ob, double oc,
                 double& x, double& y, double& z, double& a, double& b, double& c) {
  Pack(ShiftFrameInTool(Unpack(x, y, z, a, b, c), {ox, oy, oz, oa, ob, oc}), x, y, z, a, b, c);
}

void ShiftInWorld(int32_t mode, double bx, double by, double bz, double ba, double bb, double bc,
                  double ox, double oy, double oz, double oa, double ob, double oc, double& x,
                  double& y, double& z, double& a, double& b, double& c) {
  Pack(ShiftFrameInWorld(mode, {bx, by, bz, ba, bb, bc}, {ox, oy, oz, oa, ob, oc},
                         Unpack(x, y, z, a, b, c)),
       x, y, z, a, b, c);
}

bool FrameFromPoints(double x1, double y1, double z1, double /*a1*/, double /*b1*/, double /*c1*/,
                     double x2, double y2, double z2, double /*a2*/, double /*b2*/, double /*c2*/,
                     double x3, double y3, double z3, double /*a3*/, double /*b3*/, double /*c3*/,
                     double& rx, double& ry, double& rz, double& ra, double& rb, double& rc) {
  Frame f;
  if (!FrameFromThreePoints({x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3}, &f)) return false;
  Pack(f, rx, ry, rz, ra, rb, rc);
  return true;
}

}  // namespace velmora
