/*
 * Turns taught points into a drawing: a named view gives azimuth and elevation, Projection rotates
 * world points into view axes, Bounds2 gathers the extent of their view x and y, and ScreenMap,
 * built from those bounds, maps view coordinates to pixels and back. Every point must be added to
 * the bounds before the map is built, because the map fixes its scale and centre in its
 * constructor. SampleArc turns a circular motion into a polyline for drawing. RotationAngleBetween
 * and AngleDifference compare two orientations and two single angles.
 */
#include "geometry/path_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/strings.h"

namespace velmora {
namespace {

struct NamedView {
  std::string_view name;
  PathViewKind kind;
  ViewAngles angles;
};

// The iso view looks along the cube diagonal (elevation atan(1/sqrt(2))).
constexpr NamedView kNamedViews[] = {
    {"top", PathViewKind::kTop, {-90.0, 90.0}},
    {"front", PathViewKind::kFront, {0.0, 0.0}},
    {"side", PathViewKind::kSide, {-90.0, 0.0}},
    {"iso", PathViewKind::kIso, {-45.0, 35.26438968}},
};

constexpr double kArcMinDistance = 0.01;  // mm, as the circle check of the shifts

}  // namespace

// Matches the lower-cased name, so "Top" gives kTop; an unknown or empty name gives nullopt.
std::optional<PathViewKind> ParsePathViewKind(std::string_view name) {
  const std::string lower = ToLower(name);
  for (const NamedView& view : kNamedViews) {
    if (lower == view.name) return view.kind;
  }
  return std::nullopt;
}

std::string_view PathViewKindName(PathViewKind kind) {
  for (const NamedView& view : kNamedViews) {
    if (view.kind == kind) return view.name;
  }
  return "iso";
}

ViewAngles ViewAnglesOf(PathViewKind kind) {
  for (const NamedView& view : kNamedViews) {
    if (view.kind == kind) return view.angles;
  }
  return {};
}

// Stores the three view axes as rows, so rotation_ * p gives p's components along right, up and
// towards the viewer. Example: the front view (azimuth 0, elevation 0) gives right (0, 1, 0), up
// (0, 0, 1), and their cross product (1, 0, 0) as the direction towards the viewer.
Projection::Projection(ViewAngles angles) {
  const double az = DegToRad(angles.azimuth);
  const double el = DegToRad(angles.elevation);
  const Point3 right(-std::sin(az), std::cos(az), 0.0);
  const Point3 up(-std::sin(el) * std::cos(az), -std::sin(el) * std::sin(az), std::cos(el));
  const Point3 towards_viewer = right.cross(up);
  rotation_.row(0) = right.transpose();
  rotation_.row(1) = up.transpose();
  rotation_.row(2) = towards_viewer.transpose();
}

void Bounds2::Add(double x, double y) {
  // The first point sets both corners; otherwise the zero defaults would stretch the box to
  // include the origin.
  if (empty) {
    min_x = max_x = x;
    min_y = max_y = y;
    empty = false;
    return;
  }
  min_x = std::min(min_x, x);
  max_x = std::max(max_x, x);
  min_y = std::min(min_y, y);
  max_y = std::max(max_y, y);
}

ScreenMap::ScreenMap(const Bounds2& bounds, double width, double height, double margin, double zoom,
                     ScreenPoint pan) {
  const double usable_w = std::max(1.0, width - 2 * margin);
  const double usable_h = std::max(1.0, height - 2 * margin);
  double span_x = bounds.empty ? 0.0 : bounds.max_x - bounds.min_x;
  double span_y = bounds.empty ? 0.0 : bounds.max_y - bounds.min_y;
  // A single point or a line shows at least 1 mm across, so the scale stays finite.
  span_x = std::max(span_x, 1e-3);
  span_y = std::max(span_y, 1e-3);
  // The tighter direction decides the uniform scale. Example: bounds 0..200 by 0..100 mm in a 420
  // x 220 area with margin 10 leave 400 x 200 pixels, so fit is min(2, 2) = 2 pixels per mm, and
  // the centre (100, 50) lands on pixel (210, 110) without pan.
  double fit = std::min(usable_w / span_x, usable_h / span_y);
  if (!std::isfinite(fit) || fit <= 0) fit = 1.0;
  scale_ = fit * (std::isfinite(zoom) && zoom > 0 ? zoom : 1.0);
  centre_x_ = bounds.empty ? 0.0 : (bounds.min_x + bounds.max_x) / 2;
  centre_y_ = bounds.empty ? 0.0 : (bounds.min_y + bounds.max_y) / 2;
  screen_x_ = width / 2 + pan.x;
  screen_y_ = height / 2 + pan.y;
}

ScreenPoint ScreenMap::ToScreen(const Point3& view) const {
  // Pixel y grows downwards, hence the minus; FromScreen inverts exactly this mapping.
  return {screen_x_ + (view.x() - centre_x_) * scale_, screen_y_ - (view.y() - centre_y_) * scale_};
}

void ScreenMap::FromScreen(ScreenPoint pixel, double* x, double* y) const {
  *x = centre_x_ + (pixel.x - screen_x_) / scale_;
  *y = centre_y_ - (pixel.y - screen_y_) / scale_;
}

std::vector<Point3> SampleArc(const Point3& start, const Point3& aux, const Point3& target,
                              double max_step_deg) {
  const std::vector<Point3> straight = {start, aux, target};
  const Point3 u = aux - start;
  const Point3 v = target - start;
  if (u.norm() < kArcMinDistance || v.norm() < kArcMinDistance ||
      (target - aux).norm() < kArcMinDistance) {
    return straight;
  }
  const Point3 normal = u.cross(v);
  const double n2 = normal.squaredNorm();
  // Nearly on one line: the sine of the angle at the start below 1e-6.
  if (n2 < 1e-12 * u.squaredNorm() * v.squaredNorm()) return straight;
  // The circumcentre of the triangle start, aux, target.
  const Point3 centre =
      start + (u.squaredNorm() * v.cross(normal) + v.squaredNorm() * normal.cross(u)) / (2 * n2);
  const Point3 e1 = (start - centre).normalized();
  const Point3 e2 = normal.normalized().cross(e1);
  const double radius = (start - centre).norm();
  auto angle_of = [&](const Point3& p) {
    const Point3 d = p - centre;
    double angle = std::atan2(d.dot(e2), d.dot(e1));
    if (angle < 0) angle += 2 * kPi;
    return angle;
  };
  // The normal makes the turn start -> aux -> target counter-clockwise about it, so the arc runs
  // from 0 to the target's angle, passing the auxiliary point on the way.
  const double sweep = angle_of(target);
  const double step = DegToRad(std::clamp(max_step_deg, 0.1, 90.0));
  // Example: a half circle with the default 5 degree step gives 36 segments, so start, 35 points
  // on the circle, then target. The floor of two segments keeps a tiny sweep from collapsing to a
  // single chord.
  const int count = std::max(2, static_cast<int>(std::ceil(sweep / step)));
  std::vector<Point3> points;
  points.reserve(static_cast<size_t>(count) + 1);
  points.push_back(start);
  for (int i = 1; i < count; ++i) {
    const double t = sweep * i / count;
    points.push_back(centre + radius * (std::cos(t) * e1 + std::sin(t) * e2));
  }
  points.push_back(target);
  return points;
}

double RotationAngleBetween(const Frame& f, const Frame& g) {
  const Eigen::Matrix3d relative =
      RotationFromAbc(f.a, f.b, f.c).transpose() * RotationFromAbc(g.a, g.b, g.c);
  return RadToDeg(Eigen::AngleAxisd(relative).angle());
}

// fmod keeps the sign of g - f, so one correction is enough to wrap d. Example: f 170, g -170:
// fmod(-340, 360) = -340, plus 360 gives 20.
double AngleDifference(double f, double g) {
  double d = std::fmod(g - f, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

}  // namespace velmora
