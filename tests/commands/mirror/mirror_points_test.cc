/*
 * Tests MirrorProgramPoints on the basis program. Only the points of the given records and their
 * masters change, and a point that cannot be mirrored refuses the whole command. The test tells
 * mirrored declarations from untouched ones by their text: the rewritten ones carry a negative Y
 * and whole numbers without ".0", while the others keep their original form.
 */
#include "commands/mirror/mirror_points.h"

#include <gtest/gtest.h>

#include "base/strings.h"
#include "commands/edit/edit_fixtures.h"
#include "program/dat_sections.h"
#include "program/loader.h"

namespace velmora {
namespace {

// The records' points and their masters turn; every other declaration stays as it was.
TEST(MirrorProgramPoints, MirrorsTheRangesPointsOnly) {
  test::Loaded l(test::kBasisDat, test::kBasisSrc);
  // The CIRC record is searched for rather than assumed, so the test does not depend on its
  // position.
  int circ = 0;
  for (int n = 2; n <= l.program.LineCount(); ++n)
    if (l.program.Record(n).Text.find("CIRC XP3") != std::string::npos) circ = n;
  ASSERT_GT(circ, 0);
  // A one-record range still mirrors both circle points and MP4, the master of XP4.
  ASSERT_TRUE(MirrorProgramPoints(l.program, RecordRange{circ, circ}, l.context).ok());
  const std::string dat = BuildDatText(l.program);
  EXPECT_NE(dat.find("XP3={X 120,Y -210,"), std::string::npos) << dat;
  EXPECT_NE(dat.find("XP4={X 130,Y -200,"), std::string::npos) << dat;
  EXPECT_NE(dat.find("MP4={X 129,Y -200,"), std::string::npos) << dat;
  EXPECT_NE(dat.find("XP2={X 110.0,Y 200.0,"), std::string::npos) << dat;
  EXPECT_NE(dat.find("MP1={X 99.0,Y 199.0,"), std::string::npos) << dat;
  // The mirror marks the program as changed.
  EXPECT_TRUE(HasChanges(l.program));
}

// A point that cannot be mirrored stops the whole command: no other point moved either.
TEST(MirrorProgramPoints, APointThatCannotBeMirroredLeavesTheProgramAsItWas) {
  // XP2 is cut after its X component, so it cannot be mirrored.
  const std::string broken = ReplaceFirst(
      test::kBasisDat, "XP2={X 110.0,Y 200.0,Z 300.0,A 10.0,B 20.0,C 30.0,", "XP2={X 110.0,");
  // Both the explicit record range and the nullopt range, which covers every declaration, must
  // refuse.
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "every declaration" : "the records' points");
    test::Loaded l(broken, test::kBasisSrc);
    const std::string before = BuildDatText(l.program);
    std::optional<RecordRange> range;
    if (!whole) range = RecordRange{2, l.program.LineCount()};
    const Outcome outcome = MirrorProgramPoints(l.program, range, l.context);
    EXPECT_EQ(outcome.status, Status::kRefused);
    // Nothing is applied, not even the points before the broken one.
    EXPECT_EQ(BuildDatText(l.program), before);
    EXPECT_FALSE(HasChanges(l.program));
    EXPECT_FALSE(outcome.messages.empty());
  }
}

}  // namespace
}  // namespace velmora
