#pragma once
// The geometry of the path picture: projecting taught points onto a drawing plane, fitting them
// into a rectangle, sampling a circular motion through its auxiliary point, and comparing two
// orientations. Values follow geometry/frame.h (mm, degrees).
#include <optional>
#include <string_view>
#include <vector>

#include "geometry/frame.h"

namespace velmora {

using Point3 = Eigen::Vector3d;

// The four standard views. Top looks down the Z axis (X right, Y up), front looks from +X
// (Y right, Z up), side looks from -Y (X right, Z up), iso from above between +X and -Y.
enum class PathViewKind { kTop, kFront, kSide, kIso };
std::optional<PathViewKind> ParsePathViewKind(std::string_view name);  // any letter case
std::string_view PathViewKindName(PathViewKind kind);

// A viewing direction: the viewer stands at azimuth (about Z, from +X towards +Y) and elevation
// (above the XY plane), both in degrees, and looks at the origin.
struct ViewAngles {
  double azimuth = 0;
  double elevation = 0;
};
ViewAngles ViewAnglesOf(PathViewKind kind);

// The rotation of the world into view axes: x right, y up, z towards the viewer.
class Projection {
 public:
  explicit Projection(ViewAngles angles);
  Point3 Rotate(const Point3& world) const { return rotation_ * world; }
  // The world direction that points right, up or towards the viewer.
  Point3 Axis(int k) const { return rotation_.row(k).transpose(); }

 private:
  Eigen::Matrix3d rotation_;
};

// A rectangle in view coordinates (x right, y up); empty until a point is added.
struct Bounds2 {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool empty = true;
  void Add(double x, double y);
};

struct ScreenPoint {
  double x = 0, y = 0;  // pixels, y down
};

// View coordinates to pixels: the bounds centred in a width x height area with `margin` pixels
// free on every side, scaled uniformly, then by `zoom` about the centre and moved by `pan`
// pixels. Degenerate bounds (one point, a line) get a scale of one pixel per millimetre along the
// collapsed direction's partner, so nothing divides by zero.
class ScreenMap {
 public:
  ScreenMap() = default;
  ScreenMap(const Bounds2& bounds, double width, double height, double margin, double zoom = 1.0,
            ScreenPoint pan = {});
  ScreenPoint ToScreen(const Point3& view) const;
  // The view coordinates (x, y) of a pixel.
  void FromScreen(ScreenPoint pixel, double* x, double* y) const;
  double scale() const { return scale_; }  // pixels per millimetre

 private:
  double scale_ = 1.0;
  double centre_x_ = 0, centre_y_ = 0;  // view coordinates shown at the area's centre
  double screen_x_ = 0, screen_y_ = 0;  // that centre in pixels
};

// The arc of a circular motion from `start` through `aux` to `target`, as points every at most
// `max_step_deg` degrees of the arc, `start` first and `target` last. Three points on a line (or
// two of them closer than 0.01 mm) give the straight path start, aux, target.
std::vector<Point3> SampleArc(const Point3& start, const Point3& aux, const Point3& target,
                              double max_step_deg = 5.0);

// The angle in degrees (0..180) of the rotation that turns orientation f into orientation g:
// {A 180, ...} and {A -180, ...} are 0 apart, and so are two spellings of one orientation.
double RotationAngleBetween(const Frame& f, const Frame& g);

// g - f wrapped into (-180, 180] degrees.
double AngleDifference(double f, double g);

}  // namespace velmora
