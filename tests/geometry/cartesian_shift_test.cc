/*
 * Tests ClsPrgMove's cartesian shifts in base, tool (TCP) and world axes on the ShiftFixture
 * program: each moves the points of a record range and their master copies by an offset frame and
 * rewrites their declarations in the positions section in canonical form. Points that cannot move
 * are reported as messages with a code and the menu name, in shift.log and in the trace. World
 * shifts read each point's base and tool frames from the fake controller and keep them in
 * frame_tables. A link that breaks during a world shift writes nothing. In a reference shift the
 * controller's INV_POS and ":" arithmetic is used.
 */
#include <gtest/gtest.h>

#include "base/strings.h"
#include "geometry/cls_prg_move.h"
#include "geometry/frame.h"
#include "geometry/position_text.h"
#include "geometry/shift_fixture.h"

namespace velmora {
namespace {

using test::ShiftFixture;

// The declaration text of a name in the positions section ("" when missing).
std::string Decl(const Program& program, const std::string& name) {
  // The leading blank and the "={" keep "P1" from matching "XP1" or "MP1"; the text runs from the
  // name to the CRLF.
  std::string key = " " + name + "={";
  size_t at = program.DatPositions().find(key);
  if (at == std::string::npos) return "";
  return program.DatPositions().substr(at + 1, program.DatPositions().find("\r\n", at) - at - 1);
}

// A base shift of X 10 adds 10 to the X of every cartesian point and master in records 2 to 8; the
// axis declaration XP6 keeps its values.
TEST(CartesianShiftTest, BaseShiftOfTheFixture) {
  ShiftFixture f;
  ASSERT_TRUE(f.ok);
  ClsPrgMove move(f.program, f.context);
  std::string error = "passed";
  // The call returns false here, with points 1, 5 and 6 reported.
  EXPECT_FALSE(move.MoveKartBase(2, 8, "{X 10, Y 0, Z 0, A 0, B 0, C 0}", error));

  EXPECT_EQ(Decl(f.program, "XP1"), "XP1={X 110,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(Decl(f.program, "MP1"), "MP1={X 110,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(Decl(f.program, "XP2"),
            "XP2={X 210,Y 10,Z 20,A 90,B 0,C 180,S 2,T 35,E1 5,E2 0,E3 0,E4 0,E5 0,E6 0}");
  EXPECT_EQ(Decl(f.program, "XP3"), "XP3={X 310,Y 50,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(Decl(f.program, "XP4"), "XP4={X 410,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(Decl(f.program, "MP3"), "MP3={X 310,Y 50,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(Decl(f.program, "MP4"), "MP4={X 410,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(Decl(f.program, "XS3"), "XS3={X 510,Y 50,Z 0,A 0,B 0,C 0,S 6,T 18}");
  EXPECT_EQ(Decl(f.program, "XS4"), "XS4={X 610,Y 0,Z 0,A 0,B 0,C 0,S 6,T 18}");
  EXPECT_EQ(Decl(f.program, "XP6"),
            "XP6={A1 35,A2 -80,A3 100,A4 0,A5 30,A6 -35,E1 0,E2 0,E3 0,E4 0,E5 0,E6 0}");

  // Records keep the new texts and are marked.
  const LineRecord& circ = f.program.Record(5);
  // Record 5 is the CIRC: its first point is XP4, its second XP3 with the master MP3.
  EXPECT_EQ(circ.Point1Decl, "XP4={X 410,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(circ.Point2Decl, "XP3={X 310,Y 50,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(circ.MasterDecl2, "MP3={X 310,Y 50,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_TRUE(circ.Modified);
  EXPECT_FALSE(f.program.Record(3).Modified);
  EXPECT_FALSE(f.program.Record(7).Modified);

  const std::string base = f.T("mnuCartBase");
  // Code 300 "no cartesian" comes for points 5 and 6, then code 221 CantMove for points 1, 5 and
  // 6, each under the base menu name.
  EXPECT_EQ(f.Messages(), "300|" + base + "|" + f.PointMessage(5, "no cartesian") + "\n" + "300|" +
                              base + "|" + f.PointMessage(6, "no cartesian") + "\n" + "221|" +
                              base + "|" + f.PointMessage(1, "CantMove") + "\n" + "221|" + base +
                              "|" + f.PointMessage(5, "CantMove") + "\n" + "221|" + base + "|" +
                              f.PointMessage(6, "CantMove") + "\n");
  // error holds the message of the last failed point.
  EXPECT_EQ(error, f.PointMessage(6, "CantMove"));
  // shift.log holds one line for each point that failed, each with an empty text after the colon.
  EXPECT_EQ(f.Log("shift.log"), "P0: \r\nP5: \r\nP6: \r\n");

  std::string trace = f.Trace();
  // The trace starts with the call's range and offset, ended by a blank line.
  EXPECT_EQ(trace.substr(0, trace.find("\r\n\r\n")),
            "MoveKartBase: Start=2 Ende=8 Offset={X 10, Y 0, Z 0, A 0, B 0, C 0}");
  for (const char* entry :
       {"\r\nVorher: XP1={X 100,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}\r\n"
        "Nachher: XP1={X 110,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}\r\n"
        "Vorher(MP): MP1={X 100,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}\r\n"
        "Nachher(MP): MP1={X 110,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}\r\n",
        "\r\nVorher: XP4=", "\r\nVorher(MP): MP4=", "\r\nVorher: XP3=", "\r\nVorher(MP): MP3=",
        "\r\nFehler:\r\nFehler:\r\nFehler:\r\nP0: \r\nP5: \r\nP6: \r\n"})
    EXPECT_NE(trace.find(entry), std::string::npos) << entry;
}

// When every point of the range moves, the call returns true, leaves error as it was and sends no
// message.
TEST(CartesianShiftTest, AllShiftedRangeIsTrueAndLeavesTheErrorText) {
  ShiftFixture f;
  ClsPrgMove move(f.program, f.context);
  std::string error = "passed";
  EXPECT_TRUE(move.MoveKartBase(4, 4, "{X 0,Y 0,Z 0,A 0,B 0,C 0}", error));
  EXPECT_EQ(error, "passed");
  EXPECT_EQ(f.Messages(), "");
}

TEST(CartesianShiftTest, OffsetWithoutBraceRewritesInCanonicalForm) {
  ShiftFixture f;
  // The declaration as written by hand, with blanks and trailing zeros.
  f.program.ReplaceSection(
      DatSection::kPositions,
      ReplaceFirst(f.program.DatPositions(), "XP2={X 200,Y 10,Z 20,A 90,B 0,C 180",
                   "XP2={X 200.0, Y 10.00, Z 20, A 90, B 0, C 180"));
  // Clearing Parsed and Point1Decl makes the record be read again from the edited positions text.
  f.program.EditRecord(4).Parsed = false;
  f.program.EditRecord(4).Point1Decl.clear();
  ClsPrgMove move(f.program, f.context);
  std::string error;
  // The offset has no brace and X stays 200, yet the declaration comes back without blanks and
  // trailing zeros.
  EXPECT_TRUE(move.MoveKartBase(4, 4, "X 10", error));
  EXPECT_EQ(Decl(f.program, "XP2"),
            "XP2={X 200,Y 10,Z 20,A 90,B 0,C 180,S 2,T 35,E1 5,E2 0,E3 0,E4 0,E5 0,E6 0}");
}

TEST(CartesianShiftTest, TcpShiftMovesPointsAlongTheirTool) {
  ShiftFixture f;
  ClsPrgMove move(f.program, f.context);
  std::string error;
  EXPECT_TRUE(move.MoveKartTcp(2, 2, "{X 0,Y 0,Z 10,A 0,B 0,C 0}", error));
  EXPECT_TRUE(move.MoveKartTcp(4, 4, "{X 0,Y 0,Z 10,A 0,B 0,C 0}", error));
  EXPECT_EQ(Decl(f.program, "XP1"), "XP1={X 100,Y 0,Z 10,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(Decl(f.program, "MP1"), "MP1={X 100,Y 0,Z 10,A 0,B 0,C 0,S 2,T 35}");
  // A 90, C 180: the tool z axis points down, so the point goes 10 mm down.
  EXPECT_EQ(Decl(f.program, "XP2"),
            "XP2={X 200,Y 10,Z 10,A 90,B 0,C 180,S 2,T 35,E1 5,E2 0,E3 0,E4 0,E5 0,E6 0}");
  // Record 3 is a comment: the only message is CantMove with the TCP code 222, and shift.log stays
  // empty.
  EXPECT_TRUE(move.MoveKartTcp(3, 3, "{X 1}", error));  // the comment: only CantMove
  EXPECT_EQ(error, f.PointMessage(0, "CantMove"));
  EXPECT_EQ(f.Messages(), "222|" + f.T("mnuCartTCP") + "|" + f.PointMessage(0, "CantMove") + "\n");
  EXPECT_EQ(f.Log("shift.log"), "");
}

// Base 2 is turned 90 degrees about Z and base 0 is the null frame; every tool is 100 mm along its
// Z.
TEST(CartesianShiftTest, WorldShiftUsesEachPointsBase) {
  ShiftFixture f;
  f.controller.vars["BASE_DATA[2]"] = "{FRAME: X 1000, Y 0, Z 0, A 90, B 0, C 0}";
  f.controller.vars["BASE_TYPE[2]"] = "#BASE";
  f.controller.vars["BASE_DATA[0]"] = "{FRAME: X 0, Y 0, Z 0, A 0, B 0, C 0}";
  f.controller.vars["BASE_TYPE[0]"] = "#NONE";
  for (const char* tool : {"TOOL_DATA[1]", "TOOL_TYPE[1]", "TOOL_DATA[2]", "TOOL_TYPE[2]"})
    f.controller.vars[tool] = "{FRAME: X 0, Y 0, Z 100, A 0, B 0, C 0}";
  ClsPrgMove move(f.program, f.context);
  std::string error = "passed";
  // Two calls share one error text; neither changes it, since every point moves.
  EXPECT_TRUE(move.MoveKartWorld(2, 2, "{X 10,Y 0,Z 0,A 0,B 0,C 0}", error));
  EXPECT_TRUE(move.MoveKartWorld(4, 6, "{X 10,Y 0,Z 0,A 0,B 0,C 0}", error));
  EXPECT_EQ(error, "passed");
  // Base 2 is turned 90 degrees about Z: world +X is base -Y. The master moves with its point.
  EXPECT_EQ(Decl(f.program, "XP1"), "XP1={X 100,Y -10,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(Decl(f.program, "MP1"), "MP1={X 100,Y -10,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(Decl(f.program, "XP3"), "XP3={X 300,Y 40,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(Decl(f.program, "XP4"), "XP4={X 400,Y -10,Z 0,A 0,B 0,C 0,S 2,T 35}");
  // Base 0 is the null frame.
  EXPECT_EQ(Decl(f.program, "XP2").substr(0, 17), "XP2={X 210,Y 10,Z");
  EXPECT_EQ(Decl(f.program, "XS3").substr(0, 17), "XS3={X 510,Y 50,Z");
  // frame_tables keeps base 0 with 0.0 values and base 2 as the controller wrote it.
  EXPECT_EQ(move.frame_tables().base_data[0],
            "BASE_DATA[0]={FRAME: X 0.0, Y 0.0, Z 0.0, A 0.0, B 0.0, C 0.0}");
  EXPECT_EQ(move.frame_tables().base_data[2],
            "BASE_DATA[2]={FRAME: X 1000, Y 0, Z 0, A 90, B 0, C 0}");
  EXPECT_EQ(f.Messages(), "");
  EXPECT_EQ(f.Log("shift.log"), "");
}

// The controller's frames of the fixture for a WORLD shift: base 2 turned 90 degrees about Z,
// tool 1 a fixed tool standing at X 1000 turned 90 degrees as well.
void SetWorldFrames(test::FakeController& controller) {
  // Sets the base and tool tables that the world-shift tests below share.
  controller.vars["BASE_DATA[2]"] = "{FRAME: X 1000, Y 0, Z 0, A 90, B 0, C 0}";
  controller.vars["BASE_TYPE[2]"] = "#BASE";
  controller.vars["BASE_DATA[0]"] = "{FRAME: X 0, Y 0, Z 0, A 0, B 0, C 0}";
  controller.vars["BASE_TYPE[0]"] = "#NONE";
  controller.vars["TOOL_DATA[1]"] = "{FRAME: X 1000, Y 0, Z 0, A 90, B 0, C 0}";
  controller.vars["TOOL_DATA[2]"] = "{FRAME: X 0, Y 0, Z 100, A 0, B 0, C 0}";
  controller.vars["TOOL_TYPE[1]"] = controller.vars["TOOL_TYPE[2]"] = "#NONE";
}

// A master copy gets exactly the transformation of its point in every mode, also where point
// and master are turned (a shift in the base's axes would move them apart).
TEST(CartesianShiftTest, MastersMoveExactlyAsTheirPoints) {
  struct Row {
    const char* name;
    const char* ipo;
    // A pointer to a member, so the same check runs through base, TCP and world shifts.
    bool (ClsPrgMove::*move)(int32_t, int32_t, const std::string&, std::string&);
  } rows[] = {{"base", "#BASE", &ClsPrgMove::MoveKartBase},
              {"tcp", "#BASE", &ClsPrgMove::MoveKartTcp},
              {"world", "#BASE", &ClsPrgMove::MoveKartWorld},
              {"world, fixed tool", "#TCP", &ClsPrgMove::MoveKartWorld}};
  for (const Row& row : rows) {
    ShiftFixture f;
    SetWorldFrames(f.controller);
    // A pose turned on all three angles, so a master shifted in the wrong axes would drift away
    // from its point.
    const std::string turned = "={X 100,Y 20,Z 30,A 90,B 10,C 180,S 2,T 35}";
    std::string dat =
        ReplaceAll(test::kShiftDat, "P1={X 100,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}", "P1" + turned);
    // Only the first motion record's IPO_FRAME is set to the row's mode.
    dat = ReplaceFirst(dat, "BASE_NO 2,IPO_FRAME #BASE}",
                       std::string("BASE_NO 2,IPO_FRAME ") + row.ipo + "}");
    ASSERT_TRUE(LoadProgramIntoView(f.program, f.view, f.context, dat, test::kShiftSrc));
    ClsPrgMove move(f.program, f.context);
    std::string error;
    EXPECT_TRUE((move.*row.move)(2, 2, "{X 10,Y -5,Z 3,A 5,B -2,C 1}", error)) << row.name;
    const std::string point = Decl(f.program, "XP1");
    EXPECT_NE(point, "XP1" + turned) << row.name;
    // "M" plus the point's text from its second character turns "XP1={...}" into "MP1={...}", so
    // the master must equal its point exactly.
    EXPECT_EQ(Decl(f.program, "MP1"), "M" + point.substr(1)) << row.name;
  }
}

// #TCP: the tool stands in the cell and the workpiece rides on the flange, so a WORLD shift
// moves the workpiece in world axes relative to the fixed tool (tool 1), whatever base 2 is.
TEST(CartesianShiftTest, WorldShiftOfFixedToolPointsUsesTheTool) {
  ShiftFixture f;
  SetWorldFrames(f.controller);
  // Base 2 is moved away to show that a fixed-tool point ignores its base.
  f.controller.vars["BASE_DATA[2]"] = "{FRAME: X 500, Y 0, Z 0, A 0, B 0, C 0}";
  f.program.ReplaceSection(
      DatSection::kMotion,
      ReplaceFirst(f.program.DatMotion(), "FP1={TOOL_NO 1,BASE_NO 2,IPO_FRAME #BASE}",
                   "FP1={TOOL_NO 1,BASE_NO 2,IPO_FRAME #TCP}"));
  // Parsed false makes record 2 read its edited motion data again.
  f.program.EditRecord(2).Parsed = false;
  ClsPrgMove move(f.program, f.context);
  std::string error;
  EXPECT_TRUE(move.MoveKartWorld(2, 2, "{X 10}", error));
  // The workpiece goes 10 mm along world X; the tool's y axis points along world -X, so the
  // fixed tool lies 10 mm further along the tool's y axis, seen from the workpiece.
  EXPECT_EQ(Decl(f.program, "XP1"), "XP1={X 100,Y 10,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(Decl(f.program, "MP1"), "MP1={X 100,Y 10,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(f.Messages(), "");

  // A tool no table holds leaves the point where it is.
  f.program.ReplaceSection(
      DatSection::kMotion,
      ReplaceFirst(f.program.DatMotion(), "FP1={TOOL_NO 1,", "FP1={TOOL_NO 140,"));
  f.program.EditRecord(2).Parsed = false;
  const std::string before = f.program.DatPositions();
  EXPECT_TRUE(move.MoveKartWorld(2, 2, "{X 10}", error));
  EXPECT_EQ(f.program.DatPositions(), before);
}

// A link that breaks in the middle of a WORLD shift: nothing changes, one message names the
// failure, and no further call waits for the controller.
TEST(CartesianShiftTest, WorldShiftIsAllOrNothingWhenTheLinkBreaks) {
  ShiftFixture f;
  SetWorldFrames(f.controller);
  // Record 2 reads its four frames with requests 1 to 4; record 4 fails on its second, request 6.
  f.controller.break_link_at = 6;  // record 2 reads its four frames, record 4 fails on its second
  const std::string positions = f.program.DatPositions();
  ClsPrgMove move(f.program, f.context);
  std::string error;
  EXPECT_FALSE(move.MoveKartWorld(2, 6, "{X 10}", error));
  EXPECT_EQ(f.program.DatPositions(), positions);
  // Record 2 was converted before the break, yet neither it nor any other record is marked.
  for (int record = 2; record <= 6; ++record) EXPECT_FALSE(f.program.Record(record).Modified);
  const std::string result =
      f.T("ControllerLinkLost") + ": no answer from the controller within 3000 ms";
  EXPECT_EQ(f.Messages(), "221|" + f.T("mnuCartWorld") + "|" + result + "\n");
  EXPECT_EQ(error, result);
  EXPECT_EQ(move.LinkFailure(), "no answer from the controller within 3000 ms");
  // Exactly six requests: after the break no further call waits for the controller.
  EXPECT_EQ(f.controller.requests.size(), 6u);

  // The next shift asks again.
  f.controller.ClearLinkFailure();
  EXPECT_TRUE(move.MoveKartWorld(2, 2, "{X 10}", error));
  EXPECT_EQ(move.LinkFailure(), "");
  EXPECT_EQ(Decl(f.program, "XP1"), "XP1={X 100,Y -10,Z 0,A 0,B 0,C 0,S 2,T 35}");
}

TEST(CartesianShiftTest, WorldShiftReportsFrameNumbersOutOfRange) {
  ShiftFixture f;
  // Tool 129 is above the table's range and base 130 as well.
  f.program.ReplaceSection(DatSection::kMotion,
                           ReplaceFirst(f.program.DatMotion(), "FP2={TOOL_NO 1,BASE_NO 0",
                                        "FP2={TOOL_NO 129,BASE_NO 0"));
  f.program.ReplaceSection(DatSection::kMotion,
                           ReplaceFirst(f.program.DatMotion(), "FP1={TOOL_NO 1,BASE_NO 2",
                                        "FP1={TOOL_NO 1,BASE_NO 130"));
  f.program.EditRecord(2).Parsed = f.program.EditRecord(4).Parsed = false;
  ClsPrgMove move(f.program, f.context);
  std::string error = "passed";
  EXPECT_TRUE(move.MoveKartWorld(4, 4, "{X 10}", error));
  const std::string world = f.T("mnuCartWorld"), cant = f.T("CantReadTool") + ": ";
  // Tool 129 gives two code 300 messages, CantReadTool with an empty text and "Tool-No. > max",
  // while XP2 with base 0 still moves.
  EXPECT_EQ(f.Messages(), "300|" + world + "|" + cant + "\n300|" + world + "|Tool-No. > max\n");
  // error holds the first message, CantReadTool.
  EXPECT_EQ(error, cant);
  EXPECT_EQ(Decl(f.program, "XP2").substr(0, 11), "XP2={X 210,");
  // No TOOL_DATA[129] request is ever sent, so the number is rejected before the controller is
  // asked.
  for (const std::string& request : f.controller.requests)
    EXPECT_EQ(request.find("TOOL_DATA[129]"), std::string::npos);

  // A base no table holds leaves the point where it is.
  error.clear();
  EXPECT_TRUE(move.MoveKartWorld(2, 2, "{X 10}", error));
  EXPECT_EQ(Decl(f.program, "XP1"), "XP1={X 100,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}");
  // With base 130 XP1 stays and is reported as point 0 with CantMove.
  EXPECT_EQ(error, f.PointMessage(0, "CantMove"));
}

TEST(CartesianShiftTest, WorldShiftWithoutBaseFrameLeavesThePoint) {
  ShiftFixture f;
  f.context.controller = nullptr;  // no controller: base 2 was never read
  ClsPrgMove move(f.program, f.context);
  std::string error;
  EXPECT_TRUE(move.MoveKartWorld(2, 4, "{X 10}", error));
  EXPECT_EQ(Decl(f.program, "XP1"), "XP1={X 100,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}");
  // Base 0 needs no controller: it is the null frame, so XP2 still moves.
  EXPECT_EQ(Decl(f.program, "XP2").substr(0, 11), "XP2={X 210,");  // base 0: the null frame
  const std::string world = f.T("mnuCartWorld");
  EXPECT_EQ(f.Messages(), "221|" + world + "|" + f.PointMessage(0, "CantMove") + "\n" + "221|" +
                              world + "|" + f.PointMessage(1, "CantMove") + "\n");
  // The trace names the frame that could not be read, for point 1.
  EXPECT_NE(f.Trace().find("P1: BASE_DATA[2]: " + f.T("CantReadTool")), std::string::npos);
}

// Record 3 is the comment, so each row yields one CantMove, named after the reference shift that
// is set.
TEST(CartesianShiftTest, WorldShiftDuringAReferenceShiftNamesItInCantMove) {
  struct Row {
    ReferenceShift shift;
    std::string key;
  } rows[] = {{ReferenceShift::kNone, "mnuCartWorld"},
              {ReferenceShift::kTwoPoint, "mnu2PointShift"},
              {ReferenceShift::kSixPoint, "mnu6PointShift"}};
  for (const Row& row : rows) {
    ShiftFixture f;
    ClsPrgMove move(f.program, f.context);
    move.set_reference_shift(row.shift);
    std::string error;
    move.MoveKartWorld(3, 3, "{X 10}", error);
    EXPECT_EQ(f.Messages(), "221|" + f.T(row.key) + "|" + f.PointMessage(0, "CantMove") + "\n");
  }
}

// The controller's frame arithmetic for the reference route: INV_POS(frame) and a:b.
std::optional<std::string> Evaluate(const std::string& expression) {
  // Writes a frame back as the controller would answer, with an E6POS prefix.
  auto text = [](const Frame& f) {
    return "{E6POS: X " + FormatNumber(f.x) + ", Y " + FormatNumber(f.y) + ", Z " +
           FormatNumber(f.z) + ", A " + FormatNumber(f.a) + ", B " + FormatNumber(f.b) + ", C " +
           FormatNumber(f.c) + "}";
  };
  auto read = [](const std::string& t) { return FrameOfText(t); };
  // "INV_POS(" is eight characters; substr(8, size-9) also drops the closing parenthesis.
  if (expression.rfind("INV_POS(", 0) == 0 && expression.back() == ')')
    return text(Inverse(read(expression.substr(8, expression.size() - 9))));
  // Splits at the first ':' outside braces, so the colon in "{E6POS: ...}" does not split;
  // anything else gets no answer.
  int depth = 0;
  for (size_t i = 0; i < expression.size(); ++i) {
    if (expression[i] == '{') ++depth;
    if (expression[i] == '}') --depth;
    if (expression[i] == ':' && depth == 0)
      return text(Compose(read(expression.substr(0, i)), read(expression.substr(i + 1))));
  }
  return std::nullopt;
}

TEST(CartesianShiftTest, SixPointReferenceRouteAsksTheController) {
  ShiftFixture f;
  f.controller.vars["BASE_DATA[2]"] = "{FRAME: X 1000, Y 0, Z 0, A 90, B 0, C 0}";
  f.controller.vars["BASE_TYPE[2]"] = "#BASE";
  f.controller.vars["TOOL_DATA[1]"] = "{FRAME: X 0, Y 0, Z 0, A 0, B 0, C 0}";
  f.controller.vars["TOOL_TYPE[1]"] = "#NONE";
  f.controller.evaluate = Evaluate;
  ClsPrgMove move(f.program, f.context);
  move.set_reference_shift(ReferenceShift::kSixPoint);
  std::string error;
  // The reference frame moved 100 mm along world X and turned 90 degrees about its Z.
  EXPECT_TRUE(
      move.MoveKartWorld(2, 2, "{X 0,Y 0,Z 0,A 0,B 0,C 0}|{X 100,Y 0,Z 0,A 90,B 0,C 0}", error));
  // Each world pose B : V is carried by R1 : R0^-1 and put back into its base B.
  Frame base{1000, 0, 0, 90, 0, 0};
  // R0 is the null frame, so R0^-1 drops out: B^-1 : (R1 : (B : V)) with V at X 100.
  Frame expected = Compose(
      Inverse(base), Compose(Frame{100, 0, 0, 90, 0, 0}, Compose(base, Frame{100, 0, 0, 0, 0, 0})));
  Frame got = FrameOfText(Decl(f.program, "XP1"));
  EXPECT_TRUE(Equal(got, expected, 1e-6)) << Decl(f.program, "XP1");
  EXPECT_NE(Decl(f.program, "XP1").find(",S 2,T 35}"), std::string::npos);
  // The fifth request inverts R0, after the four requests for the point's frames.
  EXPECT_EQ(f.controller.requests[4], "INV_POS({X 0,Y 0,Z 0,A 0,B 0,C 0})");
  EXPECT_EQ(f.Messages(), "");

  // A controller that cannot evaluate leaves the points and reports them.
  f.controller.evaluate = nullptr;
  std::string before = f.program.DatPositions();
  // With no evaluation the reference route fails and the point keeps its text.
  EXPECT_TRUE(move.MoveKartWorld(4, 4, "{X 0,Y 0,Z 0,A 0,B 0,C 0}|{X 100}", error));
  EXPECT_EQ(f.program.DatPositions(), before);
  EXPECT_EQ(error, f.PointMessage(0, "CantMove"));
}

TEST(CartesianShiftTest, MasterWithoutOwnNameStays) {
  ShiftFixture f;
  LineRecord& record = f.program.EditRecord(2);
  ASSERT_EQ(record.MasterName1, "MP1");
  // Without a master name the master's declaration is left, though MP1 is in the positions
  // section.
  record.MasterName1.clear();
  ClsPrgMove move(f.program, f.context);
  std::string error;
  EXPECT_TRUE(move.MoveKartBase(2, 2, "{X 10}", error));
  EXPECT_EQ(Decl(f.program, "XP1"), "XP1={X 110,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}");
  EXPECT_EQ(Decl(f.program, "MP1"), "MP1={X 100,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}");
}

TEST(CartesianShiftTest, RangesOutsideTheTableAreSkipped) {
  ShiftFixture f;
  ClsPrgMove move(f.program, f.context);
  std::string error;
  // Ranges below the table, beyond it or reversed move nothing, send no message and return true.
  EXPECT_TRUE(move.MoveKartBase(-5, 0, "{X 10}", error));
  EXPECT_TRUE(move.MoveKartBase(5000, 5001, "{X 10}", error));
  EXPECT_TRUE(move.MoveKartBase(4, 2, "{X 10}", error));
  EXPECT_EQ(f.Messages(), "");
}

}  // namespace
}  // namespace velmora
