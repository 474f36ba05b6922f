#include "commands/pathview/path_points.h"

#include <gtest/gtest.h>

#include "commands/edit/edit_fixtures.h"
#include "commands/pathview/path_preview.h"
#include "geometry/shift_fixture.h"
#include "support/scoped_env.h"

namespace velmora {
namespace {

struct ExpectedPathPoint {
  const char* name;
  PathPointKind kind;
  int record;
  double x, y, z;
};

TEST(PathPoints, EveryMotionInProgramOrderWithCircAuxiliaryPoints) {
  test::Loaded loaded(test::kShiftDat, test::kShiftSrc);
  const PathModel path = CollectPath(loaded.program, {});
  // HOME and the axis point stand where the last Cartesian point stands.
  const ExpectedPathPoint expected[] = {
      {"XP1", PathPointKind::kPtp, 2, 100, 0, 0},      {"XP2", PathPointKind::kLin, 4, 200, 10, 20},
      {"XP3", PathPointKind::kCircAux, 5, 300, 50, 0}, {"XP4", PathPointKind::kCirc, 5, 400, 0, 0},
      {"XS3", PathPointKind::kCircAux, 6, 500, 50, 0},  // user technology: auxiliary point first
      {"XS4", PathPointKind::kCirc, 6, 600, 0, 0},     {"XP6", PathPointKind::kAxis, 7, 600, 0, 0},
      {"XHOME", PathPointKind::kHome, 8, 600, 0, 0},
  };
  ASSERT_EQ(path.points.size(), std::size(expected));
  for (size_t i = 0; i < path.points.size(); ++i) {
    const PathPoint& p = path.points[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(p.name, expected[i].name);
    EXPECT_EQ(p.kind, expected[i].kind);
    EXPECT_EQ(p.record, expected[i].record);
    EXPECT_EQ(p.position, Point3(expected[i].x, expected[i].y, expected[i].z));
  }
  EXPECT_FALSE(path.points[6].cartesian);
  EXPECT_DOUBLE_EQ(path.points[6].axes[0], 35);
  EXPECT_EQ(path.points[0].base_no, 2);
  EXPECT_EQ(path.points[0].tool_no, 1);
  // XP2 has C 180 and A 90: its tool Z axis points down.
  EXPECT_NEAR((path.points[1].tool_direction - Point3(0, 0, -1)).norm(), 0, 1e-9);

  // XP1 -> XP2 straight, XP2 -> XP4 through XP3, XP4 -> XS4 through XS3.
  ASSERT_EQ(path.segments.size(), 3u);
  EXPECT_EQ(path.segments[0].points.size(), 2u);
  EXPECT_EQ(path.segments[1].kind, PathPointKind::kCirc);
  EXPECT_GT(path.segments[1].points.size(), 2u);
  EXPECT_EQ(path.segments[1].points.front(), Point3(200, 10, 20));
  EXPECT_EQ(path.segments[1].points.back(), Point3(400, 0, 0));
  EXPECT_EQ(path.segments[2].points.back(), Point3(600, 0, 0));

  // A range draws its records only.
  PathOptions options;
  options.range = {4, 5};
  EXPECT_EQ(CollectPath(loaded.program, options).points.size(), 3u);
}

TEST(PathPoints, RecordsWithoutUsableValuesAreLeftOut) {
  const std::string dat = test::Crlf(
      "DEFDAT  BROKEN\n"
      "DECL E6POS XP1={X 1E999,Y 0,Z 0,A 0,B 0,C 0}\n"
      "DECL E6POS XP2={S 2,T 35}\n"
      "ENDDAT\n");
  const std::string src = test::Crlf(
      "DEF broken( )\n"
      "PTP XP1\n"
      "LIN XP2\n"
      "LIN XMISSING\n"
      "END\n");
  test::Loaded loaded(dat, src);
  EXPECT_TRUE(CollectPath(loaded.program, {}).points.empty());
}

TEST(PathShiftPreview, ShiftMovesTheRangeOnACopyAndLeavesTheProgram) {
  test::TempDir logs;
  test::SetEnv("XDG_TEMPLATES_DIR", logs.path().c_str());
  test::Loaded loaded(test::kShiftDat, test::kShiftSrc);
  const std::string positions = loaded.program.DatPositions();
  const uint64_t revision = loaded.program.Revision();
  const PathModel path = CollectPath(loaded.program, {});

  struct PreviewCase {
    ShiftMode mode;
    Frame offset;
    const char* point;
    Point3 after;
  };
  const PreviewCase cases[] = {
      {ShiftMode::kBase, {10, 0, 0, 0, 0, 0}, "XP2", {210, 10, 20}},
      // XP2's tool Z points down: 5 mm along it lowers the point.
      {ShiftMode::kTcp, {0, 0, 5, 0, 0, 0}, "XP2", {200, 10, 15}},
      // XP2 is on base 0: WORLD is BASE there.
      {ShiftMode::kWorld, {0, 7, 0, 0, 0, 0}, "XP2", {200, 17, 20}},
  };
  for (const PreviewCase& c : cases) {
    const PathPreview preview =
        PreviewShift(path, {4, 5}, c.mode, {c.offset.x, c.offset.y, c.offset.z, 0, 0, 0});
    ASSERT_EQ(preview.after.points.size(), path.points.size());
    for (size_t i = 0; i < path.points.size(); ++i) {
      const bool in_range = path.points[i].record == 4 || path.points[i].record == 5;
      if (c.mode != ShiftMode::kWorld) {
        EXPECT_EQ(preview.moved[i], in_range) << i;
      }
      if (path.points[i].name == c.point) {
        EXPECT_NEAR((preview.after.points[i].position - c.after).norm(), 0, 1e-9);
      }
    }
    EXPECT_EQ(preview.after.segments.size(), path.segments.size());
  }
  // WORLD needs XP4's base 2: unknown without the table, moved with it.
  PathPreview world = PreviewShift(path, {5, 5}, ShiftMode::kWorld, {10, 0, 0, 0, 0, 0});
  EXPECT_EQ(world.unknown, 2);
  world = PreviewShift(path, {5, 5}, ShiftMode::kWorld, {10, 0, 0, 0, 0, 0},
                       [](bool tool, int n) -> std::optional<Frame> {
                         if (tool || n != 2) return std::nullopt;
                         return Frame{0, 0, 0, 90, 0, 0};  // base turned by 90 degrees
                       });
  EXPECT_EQ(world.unknown, 0);
  // World +X is base -Y for a base turned by 90 degrees about Z.
  EXPECT_NEAR((world.after.points[3].position - Point3(400, -10, 0)).norm(), 0, 1e-9);

  // Axis values and the AXIS mode are beyond a preview without kinematics; HOME never moves.
  const PathPreview axis = PreviewShift(path, {}, ShiftMode::kAxis, {5, 0, 0, 0, 0, 0});
  EXPECT_EQ(axis.unknown, 7);
  const PathPreview base = PreviewShift(path, {}, ShiftMode::kBase, {5, 0, 0, 0, 0, 0});
  EXPECT_FALSE(base.moved[6]);
  EXPECT_FALSE(base.moved[7]);

  // A HOME before the first Cartesian point stays beside it when it moves.
  PathModel leading;
  leading.points.resize(2);
  leading.points[0].kind = PathPointKind::kHome;
  leading.points[1].cartesian = true;
  leading.points[1].record = 3;
  const PathPreview moved_first =
      PreviewShift(leading, {3, 3}, ShiftMode::kBase, {10, 0, 0, 0, 0, 0});
  EXPECT_EQ(moved_first.after.points[0].position, Point3(10, 0, 0));

  // The mirror in Y = 0.
  const PathPreview mirror = PreviewMirror(path, {});
  EXPECT_EQ(mirror.after.points[2].position, Point3(300, -50, 0));

  // Nothing of the program changed, and no log was written.
  EXPECT_EQ(loaded.program.DatPositions(), positions);
  EXPECT_EQ(loaded.program.Revision(), revision);
  EXPECT_TRUE(std::filesystem::is_empty(logs.path()));
}

TEST(PathShiftPreview, AgreesWithTheShiftItPreviews) {
  test::TempDir logs;
  test::SetEnv("XDG_TEMPLATES_DIR", logs.path().c_str());
  struct AgreeCase {
    ShiftMode mode;
    RecordRange range;
  };
  const AgreeCase cases[] = {
      {ShiftMode::kBase, {2, 6}},
      {ShiftMode::kTcp, {2, 6}},
      {ShiftMode::kWorld, {4, 4}},  // base 0
      {ShiftMode::kWorld, {6, 6}},
  };
  const ShiftOffset offset{12.5, -3, 40, 5, -10, 30};
  for (const AgreeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    test::Loaded loaded(test::kShiftDat, test::kShiftSrc);
    const PathModel before = CollectPath(loaded.program, {});
    const PathPreview preview = PreviewShift(before, c.range, c.mode, offset);
    EXPECT_EQ(preview.unknown, 0);
    const RangeShiftResult shifted = ShiftRecordRange(loaded.program, c.mode, c.range.first,
                                                      c.range.last, offset, loaded.context);
    ASSERT_TRUE(shifted.ok()) << shifted.problem;
    const PathModel after = CollectPath(loaded.program, {});
    ASSERT_EQ(after.points.size(), preview.after.points.size());
    for (size_t i = 0; i < after.points.size(); ++i) {
      const PathPoint& want = after.points[i];
      const PathPoint& got = preview.after.points[i];
      SCOPED_TRACE(want.name);
      // The shift writes its values rounded to the file's precision.
      EXPECT_NEAR((want.position - got.position).norm(), 0, 1e-3);
      EXPECT_NEAR(RotationAngleBetween(want.pose, got.pose), 0, 1e-3);
    }
  }
}

}  // namespace
}  // namespace velmora
