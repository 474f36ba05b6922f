/*
 * Tests AddAxisOffset, which adds a six-value axis offset to an E6AXIS text, and
 * ClsPrgMove::MoveAxis, which takes each point of a record range to axis values with the
 * controller's INVERSE, adds the offset, and takes the sum back with FORWARD before writing point
 * and master declarations. The ShiftFixture controller records every request and variable set and
 * can fail sets or break the link after a given number of requests. The tests check the written
 * declarations, the messages, axisshift.log, and that tool, base and mode are put back. A run
 * either writes every converted point or, when the link breaks, none.
 */
#include <gtest/gtest.h>

#include "base/numbers.h"
#include "base/strings.h"
#include "geometry/axis_offset.h"
#include "geometry/cls_prg_move.h"
#include "geometry/robotmath/aggregate_parser.h"
#include "geometry/shift_fixture.h"

namespace velmora {
namespace {

using test::ShiftFixture;

// Only A1 is offset, by 1: with kAxes' A1 10.5 the sum is 11.5, which Kinematics' FORWARD puts
// into X, hence the X 11.5 seen in the results.
const std::string kOffset = "{A1 1, A2 0, A3 0, A4 0, A5 0, A6 0}";
const std::string kAxes =
    "{E6AXIS: A1 10.5, A2 -90, A3 90, A4 0, A5 0, A6 0, E1 0, E2 0, E3 0, E4 0, E5 0, E6 0}";

// INVERSE answers kAxes; FORWARD answers a position whose X is the A1 it was given.
std::optional<std::string> Kinematics(const std::string& expression) {
  // rfind with position 0 matches only at the start, so this is a prefix test.
  if (expression.rfind("INVERSE (", 0) == 0) return kAxes;
  if (expression.rfind("FORWARD (", 0) == 0) {
    AggregateParser sum;
    std::string a1;
    // The whole expression goes to the parser; an unparsable one or one without A1 gets no answer,
    // as the controller would give none.
    if (!sum.Parse(expression) || !sum.GetValue("A1", &a1)) return std::nullopt;
    return "{E6POS: X " + a1 + ", Y 2, Z 3, A 0, B 0, C 0, S 2, T 35, E1 0}";
  }
  return std::nullopt;
}

TEST(AddAxisOffsetTest, SumsInSinglePrecision) {
  // The E6AXIS prefix is dropped; A1 and E1 keep one blank before the value, the other axes get
  // two.
  EXPECT_EQ(
      AddAxisOffset(kAxes, kOffset),
      "{A1 11.5, A2  -90, A3  90, A4  0, A5  0, A6  0, E1 0, E2  0, E3  0, E4  0, E5  0, E6  0}");
  // The sum is made in float: 10.1 as a float prints as 10.1000003814697. An offset whose A6 has
  // no number is still accepted.
  EXPECT_EQ(AddAxisOffset("{E6AXIS: A1 10.1, A2 0, A3 0, A4 0, A5 0, A6 0, E1 0, E2 0, E3 0, E4 0, "
                          "E5 0, E6 7.25}",
                          "{A1 0, A2 0, A3 0, A4 0, A5 0, A6 }")
                .substr(0, 20),
            "{A1 10.1000003814697");
  // A comma as the locale's decimal separator does not change the output: A1 still reads 11.5, and
  // the comma after it is the list separator.
  SetLocaleDecimalSeparator(",");
  EXPECT_EQ(AddAxisOffset(kAxes, kOffset).substr(0, 9), "{A1 11.5,");
  // With an apostrophe as separator the sums come out as 0, e.g. A1 0 and A2 0.
  SetLocaleDecimalSeparator("'");
  EXPECT_EQ(AddAxisOffset(kAxes, kOffset).substr(0, 13), "{A1 0, A2  0,");
  // Resets the separator so that the following checks and tests see the default again.
  SetLocaleDecimalSeparator(std::nullopt);
  // Each failure gives "": no E1 to E6 in the axes, no A values in the offset, or an axis that is
  // not a number.
  EXPECT_EQ(AddAxisOffset("{E6AXIS: A1 1, A2 2}", kOffset), "");  // no external axes
  EXPECT_EQ(AddAxisOffset(kAxes, "{X 1}"), "");
  EXPECT_EQ(AddAxisOffset(ReplaceAll(kAxes, "A3 90", "A3 x"), kOffset), "");
}

// Records 2 to 8 hold CIRC and PTP points; the call returns false here while points 1 and 6 are
// reported with CantMove.
TEST(MoveAxisTest, ConvertsEveryPointThroughTheController) {
  ShiftFixture f;
  f.controller.evaluate = Kinematics;
  ClsPrgMove move(f.program, f.context);
  std::string error = "passed";
  // error starts as "passed" to show that the call overwrites it.
  EXPECT_FALSE(move.MoveAxis(2, 8, kOffset, error));  // XHOME is not processed

  // The controller's own form, blank after the brace included.
  EXPECT_EQ(f.program.Record(2).Point1Decl,
            "XP1={ X 11.5, Y 2, Z 3, A 0, B 0, C 0, S 2, T 35, E1 0}");
  EXPECT_NE(f.program.DatPositions().find("DECL E6POS XP1={ X 11.5, Y 2,"), std::string::npos);
  EXPECT_NE(f.program.DatPositions().find("DECL E6POS MP1={ X 11.5, Y 2,"), std::string::npos);
  EXPECT_NE(f.program.DatPositions().find("DECL E6POS XP3={ X 11.5"), std::string::npos);
  EXPECT_NE(f.program.DatPositions().find("DECL E6POS MP3={ X 11.5"), std::string::npos);
  // Point 1 with the offset after ", ", point 2 after ",".
  EXPECT_NE(std::find(f.controller.requests.begin(), f.controller.requests.end(),
                      "INVERSE ({X 400,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}, " + kOffset + ",0)"),
            f.controller.requests.end());
  EXPECT_NE(std::find(f.controller.requests.begin(), f.controller.requests.end(),
                      "INVERSE ({X 300,Y 50,Z 0,A 0,B 0,C 0,S 2,T 35}," + kOffset + ",0)"),
            f.controller.requests.end());
  // The tool, base and mode of each point were made active first.
  EXPECT_EQ(f.controller.sets[0], "$IPO_MODE=#BASE");
  EXPECT_EQ(f.controller.sets[1], "$TOOL=TOOL_DATA[1]");
  EXPECT_EQ(f.controller.sets[2], "$BASE=BASE_DATA[2]");

  const std::string joint = f.T("mnuJoint");
  EXPECT_EQ(f.Messages(), "221|" + joint + "|" + f.PointMessage(1, "CantMove") + "\n" + "221|" +
                              joint + "|" + f.PointMessage(6, "CantMove") + "\n");
  // error ends up holding the message of the last point that failed, point 6.
  EXPECT_EQ(error, f.PointMessage(6, "CantMove"));
  std::string log = f.Log("axisshift.log");
  // The log's first line, up to the first CRLF, names the range and the offset; the German labels
  // are literal log text.
  EXPECT_EQ(log.substr(0, log.find("\r\n")), "MoveAxis: Start=2 Ende=8 Offset=" + kOffset);
  for (const std::string& entry : std::vector<std::string>{
           "Vorher: XP1={X 100,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}\r\n", "Vorher(MP): MP1=",
           "Achsspez.: XP1=" + kAxes + "\r\n", std::string("mit Offset: XP1={A1 11.5, A2  -90,"),
           std::string(
               "kartes.: XP1={E6POS: X 11.5, Y 2, Z 3, A 0, B 0, C 0, S 2, T 35, E1 0}\r\n")})
    EXPECT_NE(log.find(entry), std::string::npos) << entry;
}

// Each row breaks a different step for record 2: no answer to INVERSE, an answer without axis
// values, an empty FORWARD result, or a failed tool set; the log then names XP1 with the step's
// text.
TEST(MoveAxisTest, FailuresLeaveThePointAndNameTheStep) {
  struct Row {
    const char* name;
    std::function<std::optional<std::string>(const std::string&)> evaluate;
    bool fail_sets;
    std::string reason_key;
  } rows[] = {
      {"no inverse", nullptr, false, "ErrInverse"},
      {"no axis value", [](const std::string&) { return std::optional<std::string>("{X 1}"); },
       false, "ErrAddAxisOffset"},
      {"empty forward",
       [](const std::string& e) {
         return std::optional<std::string>(e.rfind("INVERSE", 0) == 0 ? kAxes : "{E6POS:}");
       },
       false, "ErrForward"},
      {"no tool", Kinematics, true, "NoSetTool"},
  };
  for (const Row& row : rows) {
    ShiftFixture f;
    f.controller.evaluate = row.evaluate;
    f.controller.fail_sets = row.fail_sets;
    ClsPrgMove move(f.program, f.context);
    const std::string before = f.program.DatPositions();
    std::string error;
    // A failed point alone does not make MoveAxis return false; the positions stay as they were
    // and error holds CantMove.
    EXPECT_TRUE(move.MoveAxis(2, 2, kOffset, error)) << row.name;
    EXPECT_EQ(f.program.DatPositions(), before) << row.name;
    EXPECT_EQ(error, f.PointMessage(0, "CantMove")) << row.name;
    EXPECT_NE(f.Log("axisshift.log").find("XP1" + f.T(row.reason_key)), std::string::npos)
        << row.name;
  }
}

// Record 5 is a CIRC whose first point XP4 (X 400) gets no INVERSE answer: XP4 keeps its text and
// the second point XP3 is still converted.
TEST(MoveAxisTest, CircWhoseFirstPointFailsStillConvertsItsSecond) {
  ShiftFixture f;
  f.controller.evaluate = [](const std::string& e) -> std::optional<std::string> {
    if (e.find("X 400") != std::string::npos) return std::nullopt;  // the target XP4
    return Kinematics(e);
  };
  ClsPrgMove move(f.program, f.context);
  std::string error;
  EXPECT_TRUE(move.MoveAxis(5, 5, kOffset, error));
  EXPECT_NE(f.program.DatPositions().find("DECL E6POS XP4={X 400,"), std::string::npos);
  EXPECT_NE(f.program.DatPositions().find("DECL E6POS XP3={ X 11.5"), std::string::npos);
  EXPECT_EQ(error, f.PointMessage(0, "CantMove"));
}

// The shift makes each point's tool, base and mode active on the controller; afterwards the
// controller has the ones it had before: after a shift, after failed points, after a link break.
TEST(MoveAxisTest, PutsBackToolBaseAndModeAndIsAllOrNothingWhenTheLinkBreaks) {
  // break_link_at 0 means the link never breaks; 14 lets record 2 convert before the break hits
  // record 4.
  struct Row {
    const char* name;
    bool kinematics;
    size_t break_link_at;
  } rows[] = {{"shifted", true, 0}, {"inverse fails", false, 0}, {"link breaks", true, 14}};
  for (const Row& row : rows) {
    ShiftFixture f;
    f.controller.vars["$TOOL"] = "{FRAME: X 1, Y 2, Z 3, A 0, B 0, C 0}";
    f.controller.vars["$BASE"] = "{FRAME: X 4, Y 5, Z 6, A 0, B 0, C 0}";
    f.controller.vars["$IPO_MODE"] = "#TCP";
    // A copy of the controller's variables before the shift, compared after it.
    const auto active = f.controller.vars;
    if (row.kinematics) f.controller.evaluate = Kinematics;
    f.controller.break_link_at = row.break_link_at;
    const std::string positions = f.program.DatPositions();
    ClsPrgMove move(f.program, f.context);
    std::string error;
    const bool shifted = move.MoveAxis(2, 5, kOffset, error);
    EXPECT_EQ(f.controller.vars, active) << row.name;
    // The last set made is always the mode put back, here #TCP.
    EXPECT_EQ(f.controller.sets.back(), "$IPO_MODE=#TCP") << row.name;
    if (row.break_link_at == 0) {
      EXPECT_TRUE(shifted) << row.name;
      EXPECT_EQ(move.LinkFailure(), "");
      continue;
    }
    // Record 2 was converted before the link broke on record 4: still nothing is written.
    EXPECT_FALSE(shifted);
    EXPECT_EQ(f.program.DatPositions(), positions);
    EXPECT_FALSE(f.program.Record(2).Modified);
    const std::string result =
        f.T("ControllerLinkLost") + ": no answer from the controller within 3000 ms";
    EXPECT_EQ(f.Messages(), "221|" + f.T("mnuJoint") + "|" + result + "\n");
    EXPECT_EQ(error, result);
    EXPECT_EQ(move.LinkFailure(), "no answer from the controller within 3000 ms");
  }
}

// Without a controller no tool can be made active, so each point is logged with NoSetTool and the
// call still returns true.
TEST(MoveAxisTest, WithoutControllerEveryPointReportsNoSetTool) {
  ShiftFixture f;
  f.context.controller = nullptr;
  ClsPrgMove move(f.program, f.context);
  std::string error;
  EXPECT_TRUE(move.MoveAxis(2, 2, kOffset, error));
  EXPECT_NE(f.Log("axisshift.log").find("XP1" + f.T("NoSetTool")), std::string::npos);
}

}  // namespace
}  // namespace velmora
