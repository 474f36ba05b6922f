#include "geometry/path_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

struct PathViewCase {
  const char* name;
  Point3 right;  // the world direction that shows to the right
  Point3 up;     // and upwards
};

TEST(PathProjection, StandardViewsShowTheExpectedAxes) {
  const PathViewCase cases[] = {
      {"top", {1, 0, 0}, {0, 1, 0}},
      {"front", {0, 1, 0}, {0, 0, 1}},
      {"side", {1, 0, 0}, {0, 0, 1}},
  };
  for (const PathViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto kind = ParsePathViewKind(c.name);
    ASSERT_TRUE(kind);
    EXPECT_EQ(PathViewKindName(*kind), c.name);
    const Projection projection(ViewAnglesOf(*kind));
    EXPECT_NEAR((projection.Axis(0) - c.right).norm(), 0, 1e-9);
    EXPECT_NEAR((projection.Axis(1) - c.up).norm(), 0, 1e-9);
    // Right-handed: x right, y up, z towards the viewer.
    EXPECT_NEAR((projection.Axis(0).cross(projection.Axis(1)) - projection.Axis(2)).norm(), 0,
                1e-9);
  }
  // The iso view sees the three axes at equal lengths.
  const Projection iso(ViewAnglesOf(PathViewKind::kIso));
  for (int k = 0; k < 3; ++k) {
    const Point3 v = iso.Rotate(Point3::Unit(k));
    EXPECT_NEAR(std::hypot(v.x(), v.y()), std::sqrt(2.0 / 3.0), 1e-6) << k;
  }
  EXPECT_FALSE(ParsePathViewKind("diagonal"));
  EXPECT_EQ(ParsePathViewKind("TOP"), PathViewKind::kTop);
}

TEST(PathProjection, ScreenMapFitsTheBoundsAndRoundTrips) {
  Bounds2 bounds;
  bounds.Add(0, 0);
  bounds.Add(200, 100);
  const ScreenMap map(bounds, 440, 340, 20);
  // 400 x 300 usable: 2 px/mm fits the 200 mm width; the centre (100, 50) is the area's centre.
  EXPECT_DOUBLE_EQ(map.scale(), 2.0);
  const ScreenPoint low = map.ToScreen({0, 0, 0});
  const ScreenPoint high = map.ToScreen({200, 100, 0});
  EXPECT_DOUBLE_EQ(low.x, 20);
  EXPECT_DOUBLE_EQ(low.y, 270);  // y grows downwards on the screen
  EXPECT_DOUBLE_EQ(high.x, 420);
  EXPECT_DOUBLE_EQ(high.y, 70);
  double x = 0, y = 0;
  map.FromScreen(high, &x, &y);
  EXPECT_DOUBLE_EQ(x, 200);
  EXPECT_DOUBLE_EQ(y, 100);

  // A single point, or no point at all, still gives a finite scale.
  Bounds2 one;
  one.Add(5, 5);
  for (const Bounds2& b : {one, Bounds2{}}) {
    const ScreenMap degenerate(b, 100, 100, 10, 0.0);
    EXPECT_TRUE(std::isfinite(degenerate.scale()));
    EXPECT_GT(degenerate.scale(), 0);
  }
}

TEST(PathArc, SamplesLieOnTheCircleThroughTheAuxiliaryPoint) {
  // A half circle of radius 50 about (100, 0, 0) in the XY plane, and the same tilted.
  struct ArcCase {
    Point3 start, aux, target, centre;
  };
  const ArcCase cases[] = {
      {{50, 0, 0}, {100, 50, 0}, {150, 0, 0}, {100, 0, 0}},
      {{50, 0, 0}, {100, -50, 0}, {150, 0, 0}, {100, 0, 0}},  // the other way round
      {{0, 0, 0}, {0, 30, 30}, {0, 60, 0}, {0, 30, 0}},
  };
  for (const ArcCase& c : cases) {
    const std::vector<Point3> arc = SampleArc(c.start, c.aux, c.target, 5.0);
    ASSERT_GE(arc.size(), 36u);  // 180 degrees in steps of at most 5
    EXPECT_EQ(arc.front(), c.start);
    EXPECT_EQ(arc.back(), c.target);
    const double radius = (c.start - c.centre).norm();
    double nearest_aux = 1e9;
    for (const Point3& p : arc) {
      EXPECT_NEAR((p - c.centre).norm(), radius, 1e-9);
      nearest_aux = std::min(nearest_aux, (p - c.aux).norm());
    }
    // The arc passes the auxiliary point, not the other half of the circle.
    EXPECT_LT(nearest_aux, radius * DegToRad(5.0));
  }
}

TEST(PathArc, PointsOnALineOrTogetherGiveTheStraightPath) {
  const Point3 a(0, 0, 0), b(10, 0, 0), c(20, 0, 0);
  EXPECT_EQ(SampleArc(a, b, c).size(), 3u);
  EXPECT_EQ(SampleArc(a, a, c).size(), 3u);
  EXPECT_EQ(SampleArc(a, b, a).size(), 3u);
}

TEST(PathOrientation, RotationAngleComparesRotationsNotNumbers) {
  struct AngleCase {
    Frame f, g;
    double angle;
  };
  const AngleCase cases[] = {
      {{0, 0, 0, 180, 0, 0}, {0, 0, 0, -180, 0, 0}, 0},
      {{0, 0, 0, 0, 0, 180}, {0, 0, 0, 0, 0, -180}, 0},
      {{0, 0, 0, 90, 90, 180}, {0, 0, 0, 0, 90, 90}, 0},  // one orientation, two spellings
      {{0, 0, 0, 170, 0, 0}, {0, 0, 0, -170, 0, 0}, 20},
      {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 10}, 10},
      {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 180}, 180},
  };
  for (const AngleCase& c : cases) {
    EXPECT_NEAR(RotationAngleBetween(c.f, c.g), c.angle, 1e-6)
        << c.f.a << "," << c.f.b << "," << c.f.c << " / " << c.g.a << "," << c.g.b << "," << c.g.c;
  }
  const double differences[][3] = {{180, -180, 0}, {170, -170, 20}, {-170, 170, -20},
                                   {0, 180, 180},  {0, -180, 180},  {10, 725, -5}};
  for (const auto& d : differences) EXPECT_DOUBLE_EQ(AngleDifference(d[0], d[1]), d[2]);
}

}  // namespace
}  // namespace velmora
