/*
 * Converts between six-number frames (X, Y, Z, A, B, C) and rigid transforms, and moves those six
 * numbers in and out of an aggregate as text. ToTransform and ToFrame undo each other within the
 * angle ranges ToFrame answers. FrameOf and SetFrame go through ParseReal and FormatReal.
 */
#include "sim/pose.h"

#include <cmath>
#include <numbers>

namespace velmora::sim {
namespace {

constexpr const char* kFrameNames[] = {"X", "Y", "Z", "A", "B", "C"};

}  // namespace

double Degrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}
double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

// Rotation is Rz(A)·Ry(B)·Rx(C), with the angles converted from degrees.
Transform ToTransform(const Frame& f) {
  Transform t = Transform::Identity();
  t.linear() = (Eigen::AngleAxisd(Radians(f[3]), Eigen::Vector3d::UnitZ()) *
                Eigen::AngleAxisd(Radians(f[4]), Eigen::Vector3d::UnitY()) *
                Eigen::AngleAxisd(Radians(f[5]), Eigen::Vector3d::UnitX()))
                   .toRotationMatrix();
  t.translation() = Eigen::Vector3d(f[0], f[1], f[2]);
  return t;
}

Frame ToFrame(const Transform& t) {
  const Eigen::Matrix3d& r = t.linear();
  // The hypot term is cos B and never negative, so B stays in [-90, 90].
  double b = std::atan2(-r(2, 0), std::hypot(r(0, 0), r(1, 0)));
  double a, c;
  // At gimbal lock only A + C is determined, so C is pinned to 0 and A takes the turn from the
  // upper 2×2 block.
  if (std::hypot(r(0, 0), r(1, 0)) < 1e-10) {
    c = 0.0;
    a = std::atan2(-r(0, 1), r(1, 1));
  } else {
    a = std::atan2(r(1, 0), r(0, 0));
    c = std::atan2(r(2, 1), r(2, 2));
  }
  // A and C in (-180, 180], also where the text's six decimals would round a hair above -180
  // onto it.
  auto half_open = [](double degrees) {
    // Example: -179.9999997 is below -179.9999995, so it becomes 180.0000003.
    return degrees < -180.0 + 5e-7 ? degrees + 360.0 : degrees;
  };
  const Eigen::Vector3d p = t.translation();
  return {p.x(), p.y(), p.z(), half_open(Degrees(a)), Degrees(b), half_open(Degrees(c))};
}

std::optional<Frame> FrameOf(const Aggregate& value) {
  Frame frame{};
  for (size_t i = 0; i < 6; ++i) {
    const std::string* text = value.Find(kFrameNames[i]);
    // An absent component keeps its 0.
    if (!text) continue;
    auto number = ParseReal(*text);
    if (!number) return std::nullopt;
    frame[i] = *number;
  }
  return frame;
}

void SetFrame(Aggregate* value, const Frame& frame) {
  for (size_t i = 0; i < 6; ++i) value->Set(kFrameNames[i], FormatReal(frame[i]));
}

}  // namespace velmora::sim
