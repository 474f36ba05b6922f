/*
 * Tests for the functions that read motions from program text. They check how a line is classed as
 * a motion type, and how point and data names are read from basis fold lines and user fold bodies.
 * They also check how frame and motion declarations are found in the motion section, and how call
 * arguments become parameter lines. The last two tests run ParseMotionRecord on records of a
 * Program whose position and motion sections LoadedSections has filled, so they cover the whole
 * path from record text to the record's name, declaration and data fields.
 */
#include "program/motion.h"

#include <gtest/gtest.h>

#include "base/command_env.h"
#include "program/basis_motion.h"
#include "program/program.h"
#include "program/user_motion.h"
#include "support/test_support.h"

namespace velmora {
namespace {

using test::Crlf;

// Motion section shared by several tests; the expected results below join its declarations with
// "\r\n".
const std::string kMotion = Crlf(
    "DECL FDAT FP1={TOOL_NO 1,BASE_NO 2,IPO_FRAME #BASE}\n"
    "DECL PDAT PPDAT1={VEL 100,ACC 100,APO_DIST 100}\n"
    "DECL FDAT FP2={TOOL_NO 1,BASE_NO 2,IPO_FRAME #BASE}\n"
    "DECL LDAT LCPDAT1={VEL 2,ACC 100,APO_DIST 100}\n"
    "DECL FDAT FP3={TOOL_NO 3,BASE_NO 2,IPO_FRAME #TCP}\n"
    "DECL LDAT LCPDAT2={VEL 0.2,ACC 100,APO_DIST 5}\n"
    "DECL FDAT FS1={TOOL_NO 2,BASE_NO 1,IPO_FRAME #BASE}\n"
    "DECL LDAT SLD1={VEL 0.01,ACC 100,APO_DIST 2}");

// Keywords match case-sensitively and only as whole words, so "ptp xp1" and "PTPX" give kNoMotion.
// A line holding both LIN and PTP gives kPtp, so the order in which the types are tried decides,
// not the keyword's place in the text.
TEST(MotionTypeOf, FirstMatchWins) {
  CommandEnv context;
  Program program;
  // Registering the name in index 14 rather than 0 shows the user command lookup scans the whole
  // table, not only its first entry.
  program.UserMotionCommands[14].CommandName = "UMOVE";
  struct Case {
    std::string text;
    int16_t type;
  } cases[] = {
      {"PTP XP1", kPtp},      {"x.PTP", kPtp},           {"BAS(#MOVE_PTP)", kPtp},
      {"LIN XP2", kLin},      {"CIRC XP2, XP3", kCirc},  {"a.CIRC", kCirc},
      {"LIN and PTP ", kPtp}, {"UMOVE(1)", kUserMotion}, {"ptp xp1", kNoMotion},
      {"PTPX", kNoMotion},    {"", kNoMotion},
  };
  for (const Case& c : cases) EXPECT_EQ(MotionTypeOf(program, c.text), c.type) << c.text;
}

// The point name is "X" plus parameter 2 (parameter 3 for CIRC, whose parameter 2 is the auxiliary
// point). The data name is parameter 7 for PTP, 6 for LIN and 8 for CIRC. A value ends at the next
// comma and is trimmed, while the last parameter takes the untrimmed rest of the line. Without
// "1:" nothing is read.
TEST(BasisPointName, ReadsParametersOfTheFoldLine) {
  struct Case {
    std::string line;
    int type;
    std::string point, data, aux;
  } cases[] = {
      {";FOLD PTP P1;%{PE}%MZEVOTPBASIS,%P 1:PTP, 2:P1, 3:C_PTP, 5:100, 7:PDAT1", kPtp, "XP1",
       "PDAT1", ""},
      {";FOLD LIN P2;%{PE}%P 1:LIN, 2:P2, 3:, 5:2, 6:CPDAT1", kLin, "XP2", "CPDAT1", ""},
      {";FOLD CIRC P2 P3;%{PE}%P 1:CIRC, 2:P2, 3:P3, 4:C_DIS, 6:0.2, 8:CPDAT2", kCirc, "XP3",
       "CPDAT2", "XP2"},
      {";FOLD PTP P4;%{PE}%P 1:PTP, 2: P4 , 7: PDAT4 ,", kPtp, "XP4", "PDAT4", ""},
      {";FOLD PTP P5;%P 1:PTP, 7: PDAT5 , 2:P5", kPtp, "XP5", "PDAT5", ""},    // last: rest of line
      {";FOLD PTP P6;%P 1:PTP, 2:P6, 7: PDAT6 ", kPtp, "XP6", " PDAT6 ", ""},  // untrimmed rest
      {";FOLD PTP P7;%P 2:P7", kPtp, "", "", ""},                              // no "1:"
      {";FOLD CIRC;%P 1:CIRC, 2:P8", kCirc, "", "", "XP8"},                    // no "3:"
      {"PTP XP1", kPtp, "", "", ""},
  };
  for (const Case& c : cases) {
    // Seeded with "stale" so the cases expecting "" prove the out parameter is overwritten even
    // when no data name is found.
    std::string data = "stale";
    // The appended line carries "1:" and "2:" of its own; the plain "PTP XP1" case still yields
    // "", which shows only the first line is read.
    EXPECT_EQ(BasisPointName(c.line + "\r\nPTP XP1 1:x, 2:y\r\n", c.type, &data), c.point)
        << c.line;
    EXPECT_EQ(data, c.data) << c.line;
    EXPECT_EQ(BasisAuxPointName(c.line, c.type), c.aux) << c.line;
  }
}

// The frame declaration is "F" plus the point name without its leading X (XP1 gives FP1). The data
// declaration has a one-letter prefix before the data name (PDAT1 gives PPDAT1, CPDAT1 gives
// LCPDAT1). Both are returned without "DECL <type> " and joined by "\r\n".
TEST(BasisMotionData, FrameDataThenMotionData) {
  EXPECT_EQ(BasisMotionData(kMotion, "XP1", "PDAT1"),
            "FP1={TOOL_NO 1,BASE_NO 2,IPO_FRAME #BASE}\r\nPPDAT1={VEL 100,ACC 100,APO_DIST 100}");
  EXPECT_EQ(BasisMotionData(kMotion, "XP2", "CPDAT1"),
            "FP2={TOOL_NO 1,BASE_NO 2,IPO_FRAME #BASE}\r\nLCPDAT1={VEL 2,ACC 100,APO_DIST 100}");
  EXPECT_EQ(BasisMotionData(kMotion, "XP3", ""), "FP3={TOOL_NO 3,BASE_NO 2,IPO_FRAME #TCP}");
  // With no FP9 the separator still leads the result; only when neither declaration is found is
  // the result empty.
  EXPECT_EQ(BasisMotionData(kMotion, "XP9", "CPDAT2"), "\r\nLCPDAT2={VEL 0.2,ACC 100,APO_DIST 5}");
  EXPECT_EQ(BasisMotionData(kMotion, "XP9", "NONE"), "");
}

// Index 1 asks for the first point and 2 for the second; a single-point motion returns the same
// name for both. Names keep their case, and a CIRC's second point ends at a comma, space or tab.
TEST(UserPointName, ReadsTheBody) {
  struct Case {
    std::string body;
    std::string first, second;
  } cases[] = {
      {"PTP XS1 C_PTP", "XS1", "XS1"},
      {"ptp  xs1", "xs1", "xs1"},
      {"LIN XS2", "XS2", "XS2"},
      {"CIRC XS3, XS4 CA 90", "XS3", "XS4"},
      {"CIRC XS3 ,  XS4", "XS3", "XS4"},
      {"CIRC XS3, XS4, CA 90", "XS3", "XS4"},  // the comma before further parameters
      {"CIRC XS3,XS4,CA 90", "XS3", "XS4"},
      {"CIRC XS3, XS4\tC_DIS", "XS3", "XS4"},
      {"CIRC XS3", "XS3", ""},
      {"CIRC XS3\r\nA=1,2", "XS3", ""},  // the points stand on the CIRC line
      {"WAIT SEC 1", "", ""},
  };
  for (const Case& c : cases) {
    // The fold title names LIN on every case, so results that follow the body show the title line
    // is not the source.
    std::string text = ";FOLD LIN title on the first line\r\n" + c.body + "\r\n;ENDFOLD\r\n";
    EXPECT_EQ(UserPointName(text, 1), c.first) << c.body;
    EXPECT_EQ(UserPointName(text, 2), c.second) << c.body;
  }
}

// UserMotionDataName takes the right side of the LDAT_ACT or PDAT_ACT line, trimmed and
// upper-cased ("ldat_act = sld1 " gives "SLD1"). The text functions return the named declaration
// without "DECL <type> ".
TEST(UserMotionData, ByAssignedNames) {
  DeclSearch motion(kMotion);
  const std::string text =
      Crlf(";FOLD LIN S1;%MZEVOTPUSER\nldat_act = sld1 \nFDAT_ACT=FS1\nLIN XS1\n");
  EXPECT_EQ(UserMotionDataName(text), "SLD1");
  EXPECT_EQ(UserPdatText("SLD1", motion), "SLD1={VEL 0.01,ACC 100,APO_DIST 2}");
  EXPECT_EQ(UserPdatText("PPDAT1", motion), "PPDAT1={VEL 100,ACC 100,APO_DIST 100}");
  EXPECT_EQ(UserFdatText(text, motion), "FS1={TOOL_NO 2,BASE_NO 1,IPO_FRAME #BASE}");
  EXPECT_EQ(UserMotionDataName("PDAT_ACT\r\nLDAT_ACT=X"), "");  // PDAT_ACT without "=" wins
  EXPECT_EQ(UserFdatText("no assignment", motion), "");
}

// The k-th argument runs from after the previous separator to the next comma or ")", keeping
// leading spaces. Without a terminator the result is "". Nested parentheses are not tracked, so
// "a(1,(2,3)" gives "(2" for k=2.
TEST(CallArgument, KthArgumentUntrimmed) {
  struct Case {
    int k;
    std::string text, argument;
  } cases[] = {
      {1, "UMOVE(6, 0.3, 2)", "6"},
      {2, "UMOVE(6, 0.3, 2)", " 0.3"},
      {3, "UMOVE(6, 0.3, 2)", " 2"},
      {4, "UMOVE(6, 0.3, 2)", ""},
      {1, "X7,8", "7"},
      {1, "UMOVE(6", ""},
      {2, "a(1,(2,3)", "(2"},
  };
  for (const Case& c : cases) EXPECT_EQ(CallArgument(c.k, c.text), c.argument) << c.k << c.text;
}

// Each key is written as "KEY " plus the untrimmed argument at its position. TOOL_NO at position 3
// takes " 2" and so shows two spaces, while POINT at position 1 takes "6" and shows one.
TEST(UserCallParams, BuildsParaLinesFromTheCommandsPositions) {
  CommandEnv context;
  Program program;
  UserMotionCommand& command = program.UserMotionCommands[1];
  command.CommandName = "UMOVE";
  command.PointNoParam = 1;
  command.VelParam = 2;
  command.ToolNoParam = 3;
  command.BaseNoParam = 4;
  command.ApoDistParam = 5;
  command.MoveTypeParam = 6;
  EXPECT_EQ(
      UserCallParams(program, "; FOLD first line\r\nUMOVE(6, 0.3, 2, 1, 10, #LIN)\r\n"),
      "Para1={TOOL_NO  2,BASE_NO  1,POINT 6}\r\nPara2={VEL  0.3,APO_DIST  10,MOVE_TYPE  #LIN}\r\n");
  EXPECT_EQ(UserCallParams(program, "UMOVE(6, 0.3)\r\n"), "");  // the first line is not read
  // With those three positions at 0, Para1 is still written, but empty.
  command.ToolNoParam = command.BaseNoParam = command.PointNoParam = 0;
  EXPECT_EQ(UserCallParams(program, "x\r\nUMOVE(6, 0.3, 2, 1, 10, #LIN)"),
            "Para1={}\r\nPara2={VEL  0.3,APO_DIST  10,MOVE_TYPE  #LIN}\r\n");
}

// Fills the position and motion sections that ParseMotionRecord searches for point and data
// declarations.
Program& LoadedSections(Program& program) {
  program.ReplaceSection(
      DatSection::kPositions,
      Crlf("DECL E6POS XP1={X 1,Y 2,Z 3,A 4,B 5,C 6}\nDECL E6POS XP2={X 7}\nDECL E6POS XP3={X 8}\n"
           "DECL E6POS XS1={X 9}\n"));
  program.ReplaceSection(DatSection::kMotion, kMotion);
  return program;
}

// Three empty records are inserted so record 2 exists to hold the fold.
TEST(ParseMotionRecord, BasisFoldReadsPointsAndData) {
  CommandEnv context;
  Program program;
  LoadedSections(program);
  program.InsertRecords(0, std::vector<LineRecord>(3));
  program.EditRecord(2).Text = Crlf(
      ";FOLD CIRC P2 P3;%{PE}%MZEVOTPBASIS,%P 1:CIRC, 2:P2, 3:P3, 4:C_DIS, 6:0.2, 8:CPDAT2\n"
      "CIRC XP2, XP3\n;ENDFOLD\n");
  ParseMotionRecord(program, 2, nullptr);
  const LineRecord& r = program.Record(2);
  EXPECT_TRUE(r.Parsed);
  EXPECT_EQ(r.Syntax, 2);
  // For CIRC, Point1 is the end point (parameter 3) and Point2 the auxiliary point. MotionData2
  // holds the auxiliary point's frame.
  EXPECT_EQ(r.Point1Name, "XP3");
  EXPECT_EQ(r.Point2Name, "XP2");
  EXPECT_EQ(r.Point1Decl, "XP3={X 8}");
  EXPECT_EQ(r.Point2Decl, "XP2={X 7}");
  EXPECT_EQ(r.MotionData,
            "FP3={TOOL_NO 3,BASE_NO 2,IPO_FRAME #TCP}\r\nLCPDAT2={VEL 0.2,ACC 100,APO_DIST 5}");
  EXPECT_EQ(r.MotionData2, "FP2={TOOL_NO 1,BASE_NO 2,IPO_FRAME #BASE}");

  // Parsed keeps the fields until a command clears it; a re-parse starts from empty fields.
  program.EditRecord(2).Text = "a=1\r\n";
  // Parsed is still true, so this call leaves the old fields in place.
  ParseMotionRecord(program, 2, nullptr);
  EXPECT_EQ(r.Point1Name, "XP3");
  program.EditRecord(2).Parsed = false;
  ParseMotionRecord(program, 2, nullptr);
  EXPECT_EQ(r.Point1Name, "");
  EXPECT_EQ(r.MotionData, "");
}

// Record 2 is a user fold read through its LDAT_ACT and FDAT_ACT lines; record 3 is a call of the
// registered UMOVE.
TEST(ParseMotionRecord, UserFoldAndUserCall) {
  CommandEnv context;
  Program program;
  LoadedSections(program);
  program.UserMotionCommands[0].CommandName = "UMOVE";
  program.UserMotionCommands[0].VelParam = 2;
  program.InsertRecords(0, std::vector<LineRecord>(3));
  program.EditRecord(2).Text = Crlf(
      ";FOLD LIN S1;%{PE}%MZEVOTPUSER,%P 1:LIN\nLDAT_ACT=SLD1\nFDAT_ACT=FS1\nLIN XS1\n;ENDFOLD\n");
  program.EditRecord(3).Text = Crlf("; FOLD UMOVE;%MZEVOTPUSER\nUMOVE(7, 0.5)\n;ENDFOLD\n");
  ParseMotionRecord(program, 2, nullptr);
  ParseMotionRecord(program, 3, nullptr);
  const LineRecord& fold = program.Record(2);
  EXPECT_EQ(fold.Syntax, 1);
  EXPECT_EQ(fold.Point1Name, "XS1");
  EXPECT_EQ(fold.Point1Decl, "XS1={X 9}");
  EXPECT_EQ(fold.MotionDataName, "SLD1");
  // The data declaration comes first and the frame declaration second, joined by "\r\n".
  EXPECT_EQ(fold.MotionData,
            "SLD1={VEL 0.01,ACC 100,APO_DIST 2}\r\nFS1={TOOL_NO 2,BASE_NO 1,IPO_FRAME #BASE}");
  const LineRecord& call = program.Record(3);
  EXPECT_EQ(call.Syntax, 1);
  // No point position is set for UMOVE, so no point name is read and Para1 stays empty.
  EXPECT_EQ(call.Point1Name, "");
  EXPECT_EQ(call.MotionData, "Para1={}\r\nPara2={VEL  0.5}\r\n");
}

}  // namespace
}  // namespace velmora
