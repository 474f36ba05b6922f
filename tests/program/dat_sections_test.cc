#include "program/dat_sections.h"

#include <gtest/gtest.h>

#include "base/command_env.h"
#include "program/master_list.h"
#include "program/program.h"
#include "support/test_support.h"

namespace velmora {
namespace {

using test::Crlf;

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
  };
  for (const Case& c : cases) {
    CommandEnv context;
    Program program;
    SplitDatSections(program, c.line);
    EXPECT_EQ(program.Section(c.section), c.line + "\r\n") << c.line;
    EXPECT_EQ(program.DatOther().size() + program.DatPositions().size() +
                  program.DatMotion().size() + program.DatTail().size(),
              c.line.size() + 2)
        << c.line;
  }
}

TEST(SplitDatSections, EverythingFromEnddatOnIsTail) {
  CommandEnv context;
  Program program;
  SplitDatSections(program, Crlf("DEFDAT P\nENDDAT\nDECL E6POS XP9={X 9}\n; after\n"));
  EXPECT_EQ(program.DatOther(), Crlf("DEFDAT P\n"));
  EXPECT_EQ(program.DatPositions(), "");
  EXPECT_EQ(program.DatTail(), Crlf("ENDDAT\nDECL E6POS XP9={X 9}\n; after\n"));
}

TEST(BuildDatText, WritesSectionsInOrderWithoutEmptyLines) {
  CommandEnv context;
  Program program;
  SplitDatSections(program, Crlf("DEFDAT P\nDECL E6POS XP1={X 1}\nDECL FDAT FP1={TOOL_NO 1}\n"
                                 "; note\nDECL E6POS XP2={X 2}\nENDDAT\n; trailer"));
  EXPECT_EQ(BuildDatText(program),
            Crlf("DEFDAT P\n; note\nDECL E6POS XP1={X 1}\nDECL E6POS XP2={X 2}\n"
                 "DECL FDAT FP1={TOOL_NO 1}\nENDDAT\n; trailer"));
  // The three sections lost their trailing line ends; DatOther did not.
  EXPECT_EQ(program.DatPositions(), Crlf("DECL E6POS XP1={X 1}\nDECL E6POS XP2={X 2}"));
  EXPECT_EQ(program.DatOther(), Crlf("DEFDAT P\n; note\n"));
}

TEST(BuildDatText, EmptySectionsAddNoLines) {
  CommandEnv context;
  Program program;
  SplitDatSections(program, Crlf("DEFDAT P\nENDDAT\n"));
  EXPECT_EQ(BuildDatText(program), Crlf("DEFDAT P\nENDDAT"));
}

TEST(MasterDeclarationLines, CollectsMastersInOrder) {
  const std::string positions = Crlf(
      "DECL E6POS XP1={X 1}\ndecl e6pos mp1={x 1}\nDECL E6AXIS XHOME={A1 0}\n"
      "DECL POS MP2={X 2}\nDECL E6POS MP3={X 3}\n");
  EXPECT_EQ(MasterDeclarationLines(positions),
            Crlf("decl e6pos mp1={x 1}\nDECL E6AXIS XHOME={A1 0}\nDECL E6POS MP3={X 3}\n"));
}

}  // namespace
}  // namespace velmora
