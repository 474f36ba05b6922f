#include "sim/pose.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace velmora::sim {
namespace {

// Half turns about Z and about X, reached from either side and with rounding noise: the answer
// carries them as +180, never -180 (nor -179.9999999, which a text of six decimals shows as -180).
TEST(PoseTest, HalfTurnsAreAnsweredAsPlus180) {
  const double pi = std::numbers::pi;
  for (double angle : {pi, -pi, std::nextafter(-pi, 0.0), -pi + 1e-9, pi - 1e-9}) {
    Transform about_z = Transform::Identity(), about_x = Transform::Identity();
    about_z.linear() = Eigen::AngleAxisd(angle, Eigen::Vector3d::UnitZ()).matrix();
    about_x.linear() = Eigen::AngleAxisd(angle, Eigen::Vector3d::UnitX()).matrix();
    const Frame z = ToFrame(about_z), x = ToFrame(about_x);
    EXPECT_EQ(FormatReal(z[3]), "180.0") << angle;
    EXPECT_EQ(FormatReal(x[5]), "180.0") << angle;
    EXPECT_TRUE(ToTransform(z).isApprox(about_z, 1e-9));
    EXPECT_TRUE(ToTransform(x).isApprox(about_x, 1e-9));
  }
  // B stays in [-90, 90]; a turn of 90 about Y is no half turn.
  Transform pitch = Transform::Identity();
  pitch.linear() = Eigen::AngleAxisd(pi / 2, Eigen::Vector3d::UnitY()).matrix();
  EXPECT_NEAR(ToFrame(pitch)[4], 90.0, 1e-9);
}

}  // namespace
}  // namespace velmora::sim
