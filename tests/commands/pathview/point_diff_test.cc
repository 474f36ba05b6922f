/*
 * Loads the shift fixture twice, once unchanged and once with one text of its data file replaced,
 * and checks what DiffPrograms reports. It looks at changed points with their deltas, added and
 * removed names, and changed motion parameters. Both loads share the same source file, so every
 * difference comes from the data file alone.
 */
#include "commands/pathview/point_diff.h"

#include <gtest/gtest.h>

#include "base/strings.h"
#include "commands/edit/edit_fixtures.h"
#include "geometry/shift_fixture.h"

namespace velmora {
namespace {

// The fixture's data file with one text replaced (it must occur).
std::string ShiftDatWith(std::string_view from, std::string_view to) {
  // EXPECT rather than ASSERT: a text that does not occur fails the test but still returns the
  // replaced result.
  EXPECT_TRUE(Contains(test::kShiftDat, from)) << from;
  return ReplaceFirst(test::kShiftDat, from, to);
}

// With the default tolerance {}, small rounding differences such as 0.0004 mm are still treated as
// equal.
PointDiff DiffAgainstShiftFixture(const std::string& after_dat, DiffTolerance tolerance = {}) {
  test::Loaded before(test::kShiftDat, test::kShiftSrc);
  test::Loaded after(after_dat, test::kShiftSrc);
  return DiffPrograms(before.program, after.program, tolerance);
}

TEST(PointDiff, SameProgramAndDifferencesWithinToleranceAreEqual) {
  // Diffing the fixture against itself yields nothing.
  EXPECT_TRUE(DiffAgainstShiftFixture(test::kShiftDat).empty());
  // Half turns spelled with the other sign are the same orientation.
  EXPECT_TRUE(DiffAgainstShiftFixture(ShiftDatWith("A 90,B 0,C 180", "A 90,B 0,C -180")).empty());
  // Moving X by 0.0004 stays inside the default tolerance. Moving it by 0.5 only passes with the
  // wider {1.0, 1.0} tolerance.
  EXPECT_TRUE(DiffAgainstShiftFixture(ShiftDatWith("XP1={X 100,", "XP1={X 100.0004,")).empty());
  EXPECT_TRUE(
      DiffAgainstShiftFixture(ShiftDatWith("XP1={X 100,", "XP1={X 100.5,"), {1.0, 1.0}).empty());
}

TEST(PointDiff, ChangedPointsWithDeltasAndRotation) {
  struct ChangeCase {
    const char* from;
    const char* to;
    const char* point;
    std::array<double, 6> delta;
    double translation, rotation;
  };
  // Translation is the length of the position delta. For XP1, X +3 and Y +4 give 5. Rotation is
  // the angle between the old and new orientations. C going from 180 to -170 wraps to a delta of
  // +10, not -350.
  const ChangeCase cases[] = {
      {"XP1={X 100,Y 0,Z 0,A 0", "XP1={X 103,Y 4,Z 0,A 0", "XP1", {3, 4, 0, 0, 0, 0}, 5, 0},
      {"XS4={X 600,Y 0,Z 0,A 0", "XS4={X 600,Y 0,Z 0,A -20", "XS4", {0, 0, 0, -20, 0, 0}, 0, 20},
      {"A 90,B 0,C 180", "A 90,B 0,C -170", "XP2", {0, 0, 0, 0, 0, 10}, 0, 10},
      {"MP3={X 300,", "MP3={X 290,", "MP3", {-10, 0, 0, 0, 0, 0}, 10, 0},  // a master point
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.point);
    const PointDiff diff = DiffAgainstShiftFixture(ShiftDatWith(c.from, c.to));
    ASSERT_EQ(diff.changed.size(), 1u);
    const PointChange& change = diff.changed[0];
    EXPECT_EQ(change.name, c.point);
    EXPECT_TRUE(change.cartesian);
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(change.delta[i], c.delta[i], 1e-9) << i;
    EXPECT_NEAR(change.translation, c.translation, 1e-9);
    EXPECT_NEAR(change.rotation, c.rotation, 1e-6);
    // A single changed value never shows up as an added or removed point, or as a motion change.
    EXPECT_TRUE(diff.added.empty() && diff.removed.empty() && diff.motions.empty());
  }
  // Across +-180: A 170 and A -170 differ by 20 degrees, not 340.
  const std::string turned = ShiftDatWith("XP3={X 300,Y 50,Z 0,A 0", "XP3={X 300,Y 50,Z 0,A 170");
  test::Loaded before(turned, test::kShiftSrc);
  test::Loaded after(ReplaceFirst(turned, "A 170", "A -170"), test::kShiftSrc);
  const PointDiff across = DiffPrograms(before.program, after.program, {});
  ASSERT_EQ(across.changed.size(), 1u);
  EXPECT_NEAR(across.changed[0].delta[3], 20, 1e-9);
  EXPECT_NEAR(across.changed[0].rotation, 20, 1e-6);
}

TEST(PointDiff, AxisValuesStatusAndExternalAxes) {
  // For an axis point, delta[0] is the A1 change: 36.5 - 35 = 1.5. The point is reported as not
  // Cartesian.
  PointDiff diff = DiffAgainstShiftFixture(ShiftDatWith("XP6={A1 35,", "XP6={A1 36.5,"));
  ASSERT_EQ(diff.changed.size(), 1u);
  EXPECT_FALSE(diff.changed[0].cartesian);
  EXPECT_DOUBLE_EQ(diff.changed[0].delta[0], 1.5);

  // Changing S from 2 to 6 alters the status and turn only, and the diff flags it as such.
  diff = DiffAgainstShiftFixture(
      ShiftDatWith("XP1={X 100,Y 0,Z 0,A 0,B 0,C 0,S 2,", "XP1={X 100,Y 0,Z 0,A 0,B 0,C 0,S 6,"));
  ASSERT_EQ(diff.changed.size(), 1u);
  EXPECT_TRUE(diff.changed[0].status_turn_changed);

  // External axis E1 moving from 5 to 7 shows as external[0] = 2.
  diff = DiffAgainstShiftFixture(ShiftDatWith("T 35,E1 5,", "T 35,E1 7,"));
  ASSERT_EQ(diff.changed.size(), 1u);
  EXPECT_DOUBLE_EQ(diff.changed[0].external[0], 2);

  // Redeclaring XP6 as a different type is reported as a type change, spelled "before/after".
  diff = DiffAgainstShiftFixture(
      ShiftDatWith("DECL E6AXIS XP6={A1 35,A2 -80,A3 100,A4 0,A5 30,A6 -35,",
                   "DECL E6POS XP6={X 1,Y 2,Z 3,A 0,B 0,C 0,"));
  ASSERT_EQ(diff.changed.size(), 1u);
  EXPECT_TRUE(diff.changed[0].type_changed);
  EXPECT_EQ(diff.changed[0].type, "E6AXIS/E6POS");
}

TEST(PointDiff, AddedRemovedPointsAndChangedMotions) {
  // In one data file, this removes MP4, adds XNEW before ENDDAT, halves VEL in PPDAT1 and sets
  // TOOL_NO 3 in FP4. No position changes, so changed stays empty. The parameter edits surface as
  // motions named after the points XP1 and XP4.
  std::string dat = ShiftDatWith("DECL E6POS MP4={X 400,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}\r\n", "");
  dat = ReplaceFirst(dat, "ENDDAT", "DECL E6POS XNEW={X 1,Y 2,Z 3,A 0,B 0,C 0}\r\nENDDAT");
  dat = ReplaceFirst(dat, "PPDAT1={VEL 100,", "PPDAT1={VEL 50,");
  dat = ReplaceFirst(dat, "FP4={TOOL_NO 1,BASE_NO 2,", "FP4={TOOL_NO 3,BASE_NO 2,");
  const PointDiff diff = DiffAgainstShiftFixture(dat);
  EXPECT_TRUE(diff.changed.empty());
  EXPECT_EQ(diff.added, std::vector<std::string>{"XNEW"});
  EXPECT_EQ(diff.removed, std::vector<std::string>{"MP4"});
  ASSERT_EQ(diff.motions.size(), 2u);
  EXPECT_EQ(diff.motions[0].point, "XP1");
  ASSERT_EQ(diff.motions[0].parameters.size(), 1u);
  EXPECT_EQ(diff.motions[0].parameters[0].key, "VEL");
  EXPECT_EQ(diff.motions[0].parameters[0].before, "100");
  EXPECT_EQ(diff.motions[0].parameters[0].after, "50");
  EXPECT_EQ(diff.motions[1].point, "XP4");
  EXPECT_EQ(diff.motions[1].parameters[0].key, "TOOL_NO");
}

}  // namespace
}  // namespace velmora
