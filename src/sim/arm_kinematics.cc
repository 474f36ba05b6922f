/*
 * Computes the closed-form kinematics of the six-axis arm. Theta and AxesOf convert between axis
 * angles in degrees and the joint angles of the formulas, which differ on axis 2 by 90 degrees.
 * Forward places the wrist centre from axes 1 to 3 and then applies the wrist rotation. Solutions
 * inverts this into up to four arm configurations, each with two wrist solutions, or a few chosen
 * ones at the singularity. Inverse shifts every candidate by whole turns into the limits, filters
 * by S and T, and keeps the one nearest the start.
 */
#include "sim/arm_kinematics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace velmora::sim {
namespace {

constexpr double kPi = std::numbers::pi;
// Below this sine of axis 5 the wrist counts as singular. A pose read back from a text of six
// decimals carries about 1e-8 of rounding in its matrix; taking axis 5 as 0 there moves the
// flange by less than a micrometre.
constexpr double kSingular = 1e-6;
// Tolerance in degrees for limit tests, so an angle a rounding step past a limit still counts as
// inside.
constexpr double kLimitSlack = 1e-9;

// Angle in (-pi, pi].
double Wrap(double angle) {
  angle = std::remainder(angle, 2 * kPi);
  // std::remainder yields [-pi, pi]; -pi is moved to pi to keep the range half-open.
  return angle <= -kPi ? angle + 2 * kPi : angle;
}

double WrapDegrees(double angle) {
  return Degrees(Wrap(Radians(angle)));
}

Eigen::Matrix3d Rz(double angle) {
  return Eigen::AngleAxisd(angle, Eigen::Vector3d::UnitZ()).matrix();
}
Eigen::Matrix3d Ry(double angle) {
  return Eigen::AngleAxisd(angle, Eigen::Vector3d::UnitY()).matrix();
}

// Joint angles of the closed form (radians) from axis angles (degrees) and back.
std::array<double, 6> Theta(const Axes& a) {
  // Axis 2 is shifted by 90 degrees: A2 = -90 gives joint angle 0, the upright upper arm of the
  // formulas.
  return {Radians(a[0]), Radians(a[1] + 90.0), Radians(a[2]),
          Radians(a[3]), Radians(a[4]),        Radians(a[5])};
}

Axes AxesOf(const std::array<double, 6>& theta) {
  Axes a;
  for (size_t i = 0; i < 6; ++i) a[i] = Degrees(Wrap(theta[i]));
  // Undoes the axis 2 shift and wraps again; for example, a joint angle of 0 gives -90.
  a[1] = WrapDegrees(a[1] - 90.0);
  for (double& angle : a) {
    if (std::fabs(angle) < 1e-9) angle = 0.0;  // no -0.0 or rounding dust at zero
  }
  return a;
}

bool Acos(double x, double* angle) {
  // Cosines slightly outside [-1, 1] from rounding are clamped. Further off, no triangle exists
  // and the caller drops that branch.
  if (x > 1.0 + 1e-9 || x < -1.0 - 1e-9) return false;
  *angle = std::acos(std::clamp(x, -1.0, 1.0));
  return true;
}

}  // namespace

int AxisLimits::Outside(const Axes& axes) const {
  for (size_t i = 0; i < 6; ++i) {
    if (!(axes[i] >= low[i] - kLimitSlack && axes[i] <= high[i] + kLimitSlack))
      return static_cast<int>(i);
  }
  return -1;
}

AxisLimits AxisLimits::Within(const AxisLimits& other) const {
  AxisLimits both;
  for (size_t i = 0; i < 6; ++i) {
    both.low[i] = std::max(low[i], other.low[i]);
    both.high[i] = std::min(high[i], other.high[i]);
  }
  return both;
}

AxisLimits MechanicalLimits() {
  return {{-175, -195, -125, -190, -125, -355}, {175, 50, 161, 190, 125, 355}};
}

Transform ArmKinematics::Forward(const Axes& axes) const {
  const auto& g = geometry_;
  const auto q = Theta(axes);
  // The elbow offset a2 and forearm c3 act as one link of length k, turned by psi3 from the
  // forearm direction.
  const double psi3 = std::atan2(g.a2, g.c3);
  const double k = std::hypot(g.a2, g.c3);
  // cx1 and cz1 place the wrist centre in the arm plane, outward and upward from the base axis.
  // They are then turned by axis 1, with b added sideways and c1 in height.
  const double cx1 = g.c2 * std::sin(q[1]) + k * std::sin(q[1] + q[2] + psi3) + g.a1;
  const double cy1 = g.b;
  const double cz1 = g.c2 * std::cos(q[1]) + k * std::cos(q[1] + q[2] + psi3);
  const Eigen::Vector3d centre(cx1 * std::cos(q[0]) - cy1 * std::sin(q[0]),
                               cx1 * std::sin(q[0]) + cy1 * std::cos(q[0]), cz1 + g.c1);
  const Eigen::Matrix3d r = Rz(q[0]) * Ry(q[1] + q[2]) * Rz(q[3]) * Ry(q[4]) * Rz(q[5]);
  Transform flange = Transform::Identity();
  flange.linear() = r;
  // The flange lies c4 beyond the wrist centre along the z axis of the full rotation.
  flange.translation() = centre + g.c4 * r.col(2);
  return flange;
}

Status ArmKinematics::StatusOf(const Axes& axes) const {
  const auto& g = geometry_;
  const auto q = Theta(axes);
  const double psi3 = std::atan2(g.a2, g.c3);
  const double k = std::hypot(g.a2, g.c3);
  const double cx1 = g.c2 * std::sin(q[1]) + k * std::sin(q[1] + q[2] + psi3) + g.a1;
  Status status;
  if (cx1 < 0) status.s |= 1;
  if (Wrap(q[2] + psi3) >= 0) status.s |= 2;
  if (axes[4] < 0) status.s |= 4;
  for (int i = 0; i < 6; ++i) {
    // Bit i stands for axis i+1 below 0; an angle of exactly 0 sets no bit.
    if (axes[static_cast<size_t>(i)] < 0) status.t |= 1 << i;
  }
  return status;
}

std::vector<ArmKinematics::Solution> ArmKinematics::Solutions(const Transform& flange,
                                                              const Axes& start) const {
  const auto& g = geometry_;
  const Eigen::Matrix3d& r = flange.linear();
  // The wrist centre lies c4 back from the flange along its z axis.
  const Eigen::Vector3d c = flange.translation() - g.c4 * r.col(2);
  // Removing b squared leaves the squared distance in the arm plane. A negative value means the
  // lateral offset cannot be reached, so there is no solution.
  const double radial2 = c.x() * c.x() + c.y() * c.y() - g.b * g.b;
  if (radial2 < 0) return {};
  // nx1 is the horizontal distance from the shoulder in front. s2 measures from the shoulder with
  // axis 1 turned half around, where the shoulder lies a1 on the far side, hence nx1 + 2 a1.
  const double nx1 = std::sqrt(radial2) - g.a1;
  const double dz = c.z() - g.c1;
  const double s1_2 = nx1 * nx1 + dz * dz;
  const double s2_2 = (nx1 + 2 * g.a1) * (nx1 + 2 * g.a1) + dz * dz;
  const double k2 = g.a2 * g.a2 + g.c3 * g.c3;
  const double k = std::sqrt(k2);
  const double s1 = std::sqrt(s1_2);
  const double s2 = std::sqrt(s2_2);
  const double psi3 = std::atan2(g.a2, g.c3);
  const double base = std::atan2(c.y(), c.x());
  const double lateral = std::atan2(g.b, nx1 + g.a1);
  const double t1_front = base - lateral;
  // lateral corrects axis 1 for the offset b; the back configuration turns it by half a turn.
  const double t1_back = base + lateral - kPi;

  struct Arm {
    double t1, t2, t3;
  };
  std::vector<Arm> arms;
  double d, e;
  // Law of cosines in the triangle of shoulder, elbow and wrist centre: d is the angle at the
  // shoulder and e the bend at the elbow. The two entries put the elbow on either side of the line
  // from shoulder to wrist.
  if (s1 > 0 && Acos((s1_2 + g.c2 * g.c2 - k2) / (2 * s1 * g.c2), &d) &&
      Acos((s1_2 - g.c2 * g.c2 - k2) / (2 * g.c2 * k), &e)) {
    const double tilt = std::atan2(nx1, dz);
    arms.push_back({t1_front, -d + tilt, e - psi3});
    arms.push_back({t1_front, d + tilt, -e - psi3});
  }
  if (s2 > 0 && Acos((s2_2 + g.c2 * g.c2 - k2) / (2 * s2 * g.c2), &d) &&
      Acos((s2_2 - g.c2 * g.c2 - k2) / (2 * g.c2 * k), &e)) {
    const double tilt = std::atan2(nx1 + 2 * g.a1, dz);
    arms.push_back({t1_back, -d - tilt, e - psi3});
    arms.push_back({t1_back, d - tilt, -e - psi3});
  }

  const auto start_theta = Theta(start);
  std::vector<Solution> solutions;
  for (const Arm& arm : arms) {
    // w is the wrist rotation left after the arm's own rotation, Rz(t4) Ry(t5) Rz(t6), from which
    // the wrist angles are read.
    const Eigen::Matrix3d w = (Rz(arm.t1) * Ry(arm.t2 + arm.t3)).transpose() * r;
    const double sin5 = std::hypot(w(0, 2), w(1, 2));
    // Near sin5 = 0 only a combination of axes 4 and 6 is fixed. Four choices of axis 4 are
    // offered so Inverse can find one that the limits and T accept.
    if (sin5 < kSingular) {
      // Axes 4 and 6 in line: axis 4 where it stands (or at 0), axis 6 for the rest.
      for (const double t4 : {start_theta[3], 0.0, kPi / 2, -kPi / 2}) {
        // w(2,2) > 0 means axis 5 at 0, where only t4 + t6 is fixed. Otherwise axis 5 is at 180
        // degrees, where only their difference is fixed.
        if (w(2, 2) > 0) {
          solutions.push_back(
              {AxesOf({arm.t1, arm.t2, arm.t3, t4, 0.0, std::atan2(w(1, 0), w(0, 0)) - t4}), true});
        } else {
          solutions.push_back(
              {AxesOf({arm.t1, arm.t2, arm.t3, t4, kPi, t4 - std::atan2(-w(1, 0), -w(0, 0))}),
               true});
        }
      }
      continue;
    }
    const double t5 = std::atan2(sin5, w(2, 2));
    const double t4 = std::atan2(w(1, 2), w(0, 2));
    const double t6 = std::atan2(w(2, 1), -w(2, 0));
    solutions.push_back({AxesOf({arm.t1, arm.t2, arm.t3, t4, t5, t6})});
    // The second wrist solution flips axis 5 and turns axes 4 and 6 by half a turn, giving the
    // same rotation.
    solutions.push_back({AxesOf({arm.t1, arm.t2, arm.t3, t4 + kPi, -t5, t6 + kPi})});
  }
  return solutions;
}

std::optional<Axes> ArmKinematics::Inverse(const Transform& flange, const Axes& start,
                                           std::optional<int> s, std::optional<int> t) const {
  std::optional<Axes> best;
  double best_distance = std::numeric_limits<double>::infinity();
  // Each candidate is first fitted into the limits axis by axis, then scored by its squared
  // distance from start.
  for (const Solution& found : Solutions(flange, start)) {
    const Axes& solution = found.axes;
    Axes chosen;
    bool valid = true;
    for (size_t i = 0; i < 6 && valid; ++i) {
      // A solved angle at 0 (within rounding) satisfies either sign of the turn; a chosen one
      // (axes 4 and 6 at the wrist singularity) has to match it.
      const bool chosen_angle = found.wrist_singular && (i == 3 || i == 5);
      double nearest = std::numeric_limits<double>::quiet_NaN();
      // Whole turns from -720 to +720 degrees reach angles outside (-180, 180]. For example, a
      // solved -170 on axis 6 becomes 190 when that is nearer start and within the limits.
      for (int turns = -2; turns <= 2; ++turns) {
        const double angle = solution[i] + 360.0 * turns;
        if (angle < limits_.low[i] - kLimitSlack || angle > limits_.high[i] + kLimitSlack) continue;
        const bool either = std::fabs(angle) <= kLimitSlack && !chosen_angle;
        // With T given, the angle's sign must match bit i unless it is a solved 0.
        if (t && !either && ((*t >> i & 1) != 0) != (angle < 0)) continue;
        if (std::isnan(nearest) || std::fabs(angle - start[i]) < std::fabs(nearest - start[i]))
          nearest = angle;
      }
      valid = !std::isnan(nearest);
      chosen[i] = nearest;
    }
    if (!valid) continue;
    // S is compared in its three low bits, using the angles after the turns were chosen.
    if (s && StatusOf(chosen).s != (*s & 7)) continue;
    double distance = 0;
    for (size_t i = 0; i < 6; ++i) distance += (chosen[i] - start[i]) * (chosen[i] - start[i]);
    // On a tie the earlier candidate is kept.
    if (distance < best_distance) {
      best_distance = distance;
      best = chosen;
    }
  }
  return best;
}

}  // namespace velmora::sim
