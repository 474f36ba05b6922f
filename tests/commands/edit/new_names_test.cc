/*
 * Tests how new numbers are chosen for names. NextPointNumber looks for names with a given prefix,
 * in both the positions and the motion section, and returns one past the highest number found or 0
 * if there is none. NextMotionDataNumbers does the same separately for PDAT and LCPDAT names and
 * starts at 1. Each case builds a bare Program holding only the sections it needs.
 */
#include "commands/edit/new_names.h"

#include <gtest/gtest.h>

#include "base/command_env.h"
#include "program/program.h"
#include "support/test_support.h"

namespace velmora {
namespace {

using test::Crlf;

// Worked cases: XC3 and C7 both count, giving 8. XC12 in an E6AXIS declaration gives 13. FR20,
// found only in frame data, gives 21. XC3A and XCX have no plain number and give 0.
TEST(NextPointNumber, CountsOnFromTheHighestDeclaredNumber) {
  struct Case {
    const char* name;
    std::string positions, motion, prefix;
    int expected;
  } cases[] = {
      {"none yet", "DECL E6POS XP1={X 1}\n", "", "C", 0},
      {"both forms of the name", "DECL E6POS XC3={X 1}\nDECL E6POS C7={X 1}\n", "", "C", 8},
      {"axis points count too", "DECL E6AXIS XC12={A1 0}\nDECL E6POS XC3={X 1}\n", "", "C", 13},
      {"not a number", "DECL E6POS XC3A={X 1}\nDECL E6POS XCX={X 1}\n", "", "C", 0},
      {"other letters", "DECL E6POS XR9={X 1}\n", "", "C", 0},
      {"frame data left without its point", "", "DECL FDAT FR20={TOOL_NO 1}\n", "R", 21},
      {"lower case", "decl e6pos xr4={X 1}\n", "", "R", 5},
  };
  for (const Case& c : cases) {
    CommandEnv context;
    Program program;
    // Sections are stored with CR LF line ends, as the loader leaves them.
    program.ReplaceSection(DatSection::kPositions, Crlf(c.positions));
    program.ReplaceSection(DatSection::kMotion, Crlf(c.motion));
    EXPECT_EQ(NextPointNumber(program, c.prefix), c.expected) << c.name;
  }
}

// PPDAT12 beats PPDAT3 by number, giving 13 rather than 4. PDEFAULT, which has no number, is
// ignored.
TEST(NextMotionDataNumbers, OneAfterTheHighestOfEachKind) {
  CommandEnv context;
  Program program;
  EXPECT_EQ(NextMotionDataNumbers(program).pdat, 1);
  EXPECT_EQ(NextMotionDataNumbers(program).lcpdat, 1);
  program.ReplaceSection(DatSection::kMotion,
                         Crlf("DECL PDAT PPDAT3={VEL 1}\nDECL PDAT PPDAT12={VEL 1}\n"
                              "DECL LDAT LCPDAT2={VEL 1}\nDECL PDAT PDEFAULT={VEL 1}\n"));
  EXPECT_EQ(NextMotionDataNumbers(program).pdat, 13);
  EXPECT_EQ(NextMotionDataNumbers(program).lcpdat, 3);
}

}  // namespace
}  // namespace velmora
