/*
 * Checks how a data-list text is split into the Program's four DAT sections and joined back.
 * SplitDatSections sorts each line by its statement into other, positions, motion or tail, and
 * every line from ENDDAT on goes to the tail. BuildDatText writes other, positions, motion and
 * tail in that order and adds no line for an empty section. MasterDeclarationLines is checked for
 * picking the master point declarations out of a positions text.
 */
#include "program/dat_sections.h"

#include <gtest/gtest.h>

#include "base/command_env.h"
#include "program/master_list.h"
#include "program/program.h"
#include "support/test_support.h"

namespace velmora {
namespace {

using test::Crlf;

// Each case is one line without a line end. After the split, that line plus CRLF must sit in the
// expected section, and the four sections together must hold nothing more.
TEST(SplitDatSections, SortsEachLineIntoOneSection) {
  struct Case {
    std::string line;
    DatSection section;
  } cases[] = {
      {"DEFDAT  P", DatSection::kOther},
      {"DECL E6POS XP1={X 1}", DatSection::kPositions},
      {"DECL E6AXIS XHOME={A1 0}", DatSection::kPositions},
      {"DECL POS P0={X 0}", DatSection::kPositions},
      {"EXT  MOVE (E6POS :IN)", DatSection::kOther},  // external declaration
      {"DECL FDAT FP1={TOOL_NO 1}", DatSection::kMotion},
      {"DECL PDAT PPDAT1={VEL 100}", DatSection::kMotion},
      {"DECL LDAT LCPDAT1={VEL 2}", DatSection::kMotion},
      {"decl fdat fp1={tool_no 1}", DatSection::kOther},  // the tests are case-sensitive
      {";FOLD comment", DatSection::kOther},
      {"DECL INT SUCCESS", DatSection::kOther},
      {"ENDDAT", DatSection::kTail},
      // The statement decides, not a keyword inside a name, a string or a comment.
      {"DEFDAT PICK_POS PUBLIC", DatSection::kOther},
      {"DEFDAT  TURN_AXIS ", DatSection::kOther},
      {"DECL INT N_AXIS =6", DatSection::kOther},
      {"DECL E6POS XP1={X 1} ; NEXT point", DatSection::kPositions},
      {"DECL LDAT LCPDAT1={VEL 2} ; POS check", DatSection::kMotion},
      {"EXTFCT E6POS INV (E6POS :IN)", DatSection::kOther},
      {"; DECL E6POS XOLD={X 1}", DatSection::kOther},
      {"DECL INT ENDDAT_SEEN=0", DatSection::kOther},
      {"DECL GLOBAL E6POS XG1={X 1}", DatSection::kPositions},
      {"  E6AXIS XA1={A1 0}", DatSection::kPositions},
      {"DECL E6POS XPA[4]", DatSection::kPositions},
      {"DECL BASIS_SUGG_T LAST_BASIS={POINT1[] \"HOME_POS \"}", DatSection::kOther},
      {"ENDDAT ; end of data", DatSection::kTail},
  };
  for (const Case& c : cases) {
    CommandEnv context;
    Program program;
    SplitDatSections(program, c.line);
    // Section(kind) returns the section text by its enum; the split adds CRLF to a line that had
    // none, so "ENDDAT" is stored as 8 bytes.
    EXPECT_EQ(program.Section(c.section), c.line + "\r\n") << c.line;
    // A total of the line's size plus 2 shows the line landed in exactly one section and that no
    // other bytes were added.
    EXPECT_EQ(program.DatOther().size() + program.DatPositions().size() +
                  program.DatMotion().size() + program.DatTail().size(),
              c.line.size() + 2)
        << c.line;
  }
}

// After ENDDAT, even a position declaration goes to the tail, so XP9 never reaches DatPositions.
TEST(SplitDatSections, EverythingFromEnddatOnIsTail) {
  CommandEnv context;
  Program program;
  SplitDatSections(program, Crlf("DEFDAT P\nENDDAT\nDECL E6POS XP9={X 9}\n; after\n"));
  EXPECT_EQ(program.DatOther(), Crlf("DEFDAT P\n"));
  EXPECT_EQ(program.DatPositions(), "");
  EXPECT_EQ(program.DatTail(), Crlf("ENDDAT\nDECL E6POS XP9={X 9}\n; after\n"));
}

// The DEFDAT line naming PICK_POS must stay in DatOther ahead of the EXT line, so that a round
// trip returns the input unchanged; the input has no final line end, and none is added.
TEST(BuildDatText, ADataListNamedLikeAPositionStaysFirst) {
  CommandEnv context;
  Program program;
  const std::string dat = Crlf(
      "DEFDAT PICK_POS PUBLIC\nEXT BAS (BAS_COMMAND :IN,REAL :IN )\n"
      "DECL E6POS XP1={X 1} ; NEXT point\nENDDAT");
  SplitDatSections(program, dat);
  EXPECT_EQ(BuildDatText(program), dat);
}

TEST(BuildDatText, WritesSectionsInOrderWithoutEmptyLines) {
  CommandEnv context;
  Program program;
  SplitDatSections(program, Crlf("DEFDAT P\nDECL E6POS XP1={X 1}\nDECL FDAT FP1={TOOL_NO 1}\n"
                                 "; note\nDECL E6POS XP2={X 2}\nENDDAT\n; trailer"));
  // Other lines, including "; note", come first. Positions follow in input order, then motion,
  // then the tail; the last line gets no CRLF.
  EXPECT_EQ(BuildDatText(program),
            Crlf("DEFDAT P\n; note\nDECL E6POS XP1={X 1}\nDECL E6POS XP2={X 2}\n"
                 "DECL FDAT FP1={TOOL_NO 1}\nENDDAT\n; trailer"));
  // The three sections lost their trailing line ends; DatOther did not.
  EXPECT_EQ(program.DatPositions(), Crlf("DECL E6POS XP1={X 1}\nDECL E6POS XP2={X 2}"));
  EXPECT_EQ(program.DatOther(), Crlf("DEFDAT P\n; note\n"));
}

// With the positions and motion sections empty, no blank line appears between DEFDAT and ENDDAT.
TEST(BuildDatText, EmptySectionsAddNoLines) {
  CommandEnv context;
  Program program;
  SplitDatSections(program, Crlf("DEFDAT P\nENDDAT\n"));
  EXPECT_EQ(BuildDatText(program), Crlf("DEFDAT P\nENDDAT"));
}

// Only E6AXIS XHOME and E6POS lines whose name starts with M, in either case, are kept, in input
// order. A POS type, an M inside a comment and a name merely containing AXIS do not count.
TEST(MasterDeclarationLines, CollectsMastersInOrder) {
  const std::string positions = Crlf(
      "DECL E6POS XP1={X 1}\ndecl e6pos mp1={x 1}\nDECL E6AXIS XHOME={A1 0}\n"
      "DECL POS MP2={X 2}\nDECL E6POS MP3={X 3}\nDECL E6POS MP4={X 4} ; NEXT\n"
      "DECL E6POS XP5={X 5} ; was E6POS M5\nDECL E6POS XPAXIS ={X 6}\n");
  EXPECT_EQ(MasterDeclarationLines(positions),
            Crlf("decl e6pos mp1={x 1}\nDECL E6AXIS XHOME={A1 0}\nDECL E6POS MP3={X 3}\n"
                 "DECL E6POS MP4={X 4} ; NEXT\n"));
}

}  // namespace
}  // namespace velmora
