/*
 * Tests starting, applying and cancelling the manual shift of program points. Fixture loads the
 * basis program pair and drives StartManualShift, ApplyManualShift and CancelManualShift the way
 * the window does. The shared ManualShiftState carries the active flag and the first..last record
 * range from start to apply, and both apply and cancel leave it inactive. The fake Controller
 * records every variable request and write, and answers the kinematic requests the axis shift
 * sends. All tests run under a decimal-comma locale, set in SetUp and cleared in TearDown.
 */
#include "commands/manualshift/manual_shift.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "base/numbers.h"
#include "base/strings.h"
#include "base/var_access.h"
#include "commands/edit/edit_fixtures.h"
#include "program/declarations.h"
#include "support/scoped_env.h"

namespace velmora {
namespace {

using test::kBasisDat;
using test::kBasisSrc;

// Answers the variables it holds and, for the axis shift, the kinematics of a robot whose
// axis values are the point's X, Y and Z: INVERSE gives A1..A3 = X, Y, Z; FORWARD gives them back.
class Controller : public VarAccess {
 public:
  // Every requested name is recorded, so tests can check the order and the content of the
  // requests. Each answer starts with the request text followed by "=".
  bool ShowVar(std::string_view name, std::string& answer) override {
    requests.emplace_back(name);
    const std::string text(name);
    if (text.starts_with("INVERSE (")) {
      // "INVERSE (" and "FORWARD (" are both 9 characters long, so substr(9) leaves the argument
      // text from which the components are read.
      const std::string value = text.substr(9);
      answer = text + "={E6AXIS: A1 " + FormatAxis(ComponentValue(value, "X ")) + ", A2 " +
               FormatAxis(ComponentValue(value, "Y ")) + ", A3 " +
               FormatAxis(ComponentValue(value, "Z ")) +
               ", A4 0, A5 0, A6 0, E1 0, E2 0, E3 0, E4 0, E5 0, E6 0}";
      // The answer text is filled in even when fail_inverse is set. Only the false return tells
      // the caller there was no answer.
      return !fail_inverse;
    }
    if (text.starts_with("FORWARD (")) {
      // Upper-casing lets the A1/A2/A3 lookup work whatever case the request uses.
      const std::string axes = ToUpper(text.substr(9));
      answer = text + "={E6POS: X " + FormatAxis(ComponentValue(axes, "A1 ")) + ", Y " +
               FormatAxis(ComponentValue(axes, "A2 ")) + ", Z " +
               FormatAxis(ComponentValue(axes, "A3 ")) + ", A 0, B 0, C 0, S 2, T 35}";
      return true;
    }
    return false;
  }
  // Writes only record "name=value", for example "$NUMSTATE=TRUE", and always report success.
  bool SetVar(std::string_view name, const std::string& value) override {
    sets.push_back(std::string(name) + "=" + value);
    return true;
  }
  // std::to_string prints six decimals, and the first 8 characters are kept, so 111.5 becomes
  // "111.5000" and -10 becomes "-10.0000".
  static std::string FormatAxis(double v) { return std::to_string(v).substr(0, 8); }

  std::vector<std::string> requests;
  std::vector<std::string> sets;
  bool fail_inverse = false;
};

// The trace and logs of the shifts go into a fresh folder.
struct Fixture {
  // The members are built before this body runs, so the folder exists by the time its path is set.
  Fixture() { test::SetEnv("XDG_TEMPLATES_DIR", folder.path().c_str()); }
  test::TempDir folder;
  test::Loaded loaded{kBasisDat, kBasisSrc};
  // These references are bound after loaded is constructed, because loaded is declared before
  // them.
  Program& program = loaded.program;
  ViewState& view = loaded.view;
  ManualShiftState state;
  Controller controller;

  // The steps as the window takes them, with `with` as the environment's controller.
  ManualShiftFrame Start(ShiftMode mode, bool block_marked, VarAccess* with) {
    // The controller is set on every call because only the axis mode needs one, and the other
    // tests pass nullptr.
    loaded.context.controller = with;
    // This flag decides whether Selection() reports the marked block or only the current line.
    view.BlockMarked = block_marked;
    ManualShiftFrame frame;
    // A refused start is reported as a failure here, but the frame is still returned.
    EXPECT_TRUE(StartManualShift(program, view.Selection(), mode, state, loaded.context, &frame));
    return frame;
  }
  ManualShiftResult Apply(const InputBoxes& boxes, VarAccess* with) {
    loaded.context.controller = with;
    ManualShiftResult result;
    // The change ApplyManualShift reports is passed to UpdateView, so the view shows its effects,
    // such as the cleared block.
    UpdateView(program, view, ApplyManualShift(program, state, boxes, loaded.context, &result));
    return result;
  }
  void Cancel() { UpdateView(program, view, CancelManualShift(state)); }
};

// Under the comma locale only X carries 1.5, which gives the offset "{X 1.5, Y 0, Z 0, A 0, B 0, C
// 0}".
const InputBoxes kXOnePointFive = {"1,5", "0,0000", "0,0000", "0,0000", "0,0000", "0,0000"};

class Locale : public ::testing::Test {
 protected:
  void SetUp() override { SetLocaleDecimalSeparator(","); }
  void TearDown() override { SetLocaleDecimalSeparator(std::nullopt); }
};

using StartManualShiftTest = Locale;
using ApplyManualShiftTest = Locale;

// For each mode, the frame's state is the mode's integer value, the caption and units follow the
// mode, and every box starts at 0,0000. The start writes $NUMSTATE=TRUE and adds an "On" message
// that carries the mode's number.
TEST_F(StartManualShiftTest, OpensTheFrameForEachMode) {
  struct Case {
    ShiftMode mode;
    const char* caption;
    const char* number;
    const char* first_label;
    const char* last_unit;
  } cases[] = {
      {ShiftMode::kBase, "<MovePrgBase>", "211", "X=", "[deg.]"},
      {ShiftMode::kWorld, "<MovePrgWorld>", "213", "X=", "[deg.]"},
      {ShiftMode::kTcp, "<MovePrgTcp>", "212", "X=", "[deg.]"},
      {ShiftMode::kAxis, "<MovePrgAxis>", "214", "A1=", "[deg.]"},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case keeps the sets and messages limited to this one start.
    Fixture f;
    f.view.CurrentLine = 5;
    const ManualShiftFrame frame = f.Start(c.mode, false, &f.controller);
    EXPECT_TRUE(f.state.active);
    EXPECT_EQ(frame.input_frame_state, static_cast<int>(c.mode));
    EXPECT_EQ(frame.caption, c.caption);
    EXPECT_EQ(frame.labels[0], c.first_label);
    EXPECT_EQ(frame.units[5], c.last_unit);
    EXPECT_EQ(frame.units[0], c.mode == ShiftMode::kAxis ? "[deg.]" : "[mm]");
    for (const std::string& box : frame.boxes) EXPECT_EQ(box, "0,0000");
    // Without a marked block, the range is the current line alone.
    EXPECT_EQ(f.state.first, 5);
    EXPECT_EQ(f.state.last, 5);
    EXPECT_EQ(f.controller.sets, std::vector<std::string>{"$NUMSTATE=TRUE"});
    EXPECT_EQ(f.loaded.Messages().back(), std::string(c.number) + " " + c.caption + "|<On>");
  }
}

TEST_F(StartManualShiftTest, TheMarkedBlockInOrderIsTheRange) {
  Fixture f;
  // The block is marked backwards, and the start orders it, so 7..4 becomes 4..7.
  f.view.BlockStart = 7, f.view.BlockEnd = 4;
  f.Start(ShiftMode::kBase, true, nullptr);
  EXPECT_EQ(f.state.first, 4);
  EXPECT_EQ(f.state.last, 7);
}

TEST_F(ApplyManualShiftTest, ReportsWhatWasShifted) {
  struct Case {
    const char* name;
    ShiftMode mode;
    bool block_marked;
    int first, last;
    bool shifted;
    std::string report;
  } cases[] = {
      {"one record", ShiftMode::kBase, false, 4, 4, true, "<Point> XP1 <shifted>"},
      {"a block", ShiftMode::kTcp, true, 4, 7, true, "<Point> XP1 <To> XP5 <shifted>"},
      {"a block starting at HOME", ShiftMode::kWorld, true, 3, 4, false,
       "<mnuManEnt> HOME-P: <ChangeNotPossible>"},
      {"nothing current", ShiftMode::kBase, false, 0, 0, false, "<not_OK>"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.view.CurrentLine = c.first;
    f.view.BlockStart = c.first, f.view.BlockEnd = c.last;
    // No controller is given, since these cases never use the axis mode.
    f.Start(c.mode, c.block_marked, nullptr);
    const ManualShiftResult result = f.Apply(kXOnePointFive, nullptr);
    EXPECT_EQ(result.offset, "{X 1.5, Y 0, Z 0, A 0, B 0, C 0}") << c.name;
    EXPECT_EQ(result.shifted, c.shifted) << c.name;
    EXPECT_EQ(result.report, c.report) << c.name;
    EXPECT_EQ(f.loaded.Messages().back(), "300 <Manualshift>|" + c.report) << c.name;
    // Whatever the outcome, the shift ends inactive and the marked block is cleared.
    EXPECT_FALSE(f.state.active) << c.name;
    EXPECT_EQ(f.view.BlockStart, 0) << c.name;
    test::ExpectReloadsIntact(f.program);
  }
}

// Adding X 1.5 moves XP1 from X 100 to 101.5 and its master MP1 from 99 to 100.5, and marks the
// record as modified.
TEST_F(ApplyManualShiftTest, BaseShiftMovesThePointAndItsMaster) {
  Fixture f;
  f.view.CurrentLine = 4;
  f.Start(ShiftMode::kBase, false, nullptr);
  f.Apply(kXOnePointFive, nullptr);
  EXPECT_NEAR(ComponentValue(FindPointDecl(nullptr, f.program.DatPositions(), "XP1"), "X "), 101.5,
              1e-9);
  EXPECT_NEAR(ComponentValue(FindPointDecl(nullptr, f.program.DatPositions(), "MP1"), "X "), 100.5,
              1e-9);
  EXPECT_TRUE(f.program.Record(4).Modified);
}

TEST_F(ApplyManualShiftTest, UserCircleWithFurtherParametersShiftsBothPoints) {
  std::string src = test::kUserSrc;
  // 15 is the length of "CIRC XS3, XS4\r\n", so the whole line is replaced by one with a further
  // parameter.
  src.replace(src.find("CIRC XS3, XS4\r\n"), 15, "CIRC XS3, XS4, CA 90\r\n");
  test::TempDir logs;
  test::SetEnv("XDG_TEMPLATES_DIR", logs.path().c_str());
  test::Loaded loaded(test::kUserDat, src);
  Program& p = loaded.program;
  // This confirms the extra parameter does not stop the record from naming XS4 as its second
  // point.
  ASSERT_EQ(p.Record(4).Point2Name, "XS4");
  ManualShiftState state;
  loaded.view.CurrentLine = 4;
  ManualShiftFrame frame;
  // The call is made without the fixture's UpdateView, using the environment's own controller.
  StartManualShift(p, loaded.view.Selection(), ShiftMode::kBase, state, loaded.context, &frame);
  ManualShiftResult result;
  ApplyManualShift(p, state, kXOnePointFive, loaded.context, &result);
  EXPECT_NEAR(ComponentValue(FindPointDecl(nullptr, p.DatPositions(), "XS3"), "X "), 701.5, 1e-9);
  EXPECT_NEAR(ComponentValue(FindPointDecl(nullptr, p.DatPositions(), "XS4"), "X "), 746.5, 1e-9);
}

// With the fake kinematics, A1..A3 equal X, Y and Z, so the offset A1 1.5 and A3 -10 moves XP2
// from X 110 to 111.5 and from Z 300 to 290.
TEST_F(ApplyManualShiftTest, AxisModeGoesThroughTheController) {
  Fixture f;
  f.view.CurrentLine = 5;  // LIN P2 {X 110,Y 200,Z 300,...}
  f.Start(ShiftMode::kAxis, false, &f.controller);
  const ManualShiftResult result = f.Apply({"1,5", "0", "-10", "0", "0", "0"}, &f.controller);
  EXPECT_EQ(result.offset, "{A1 1.5, A2 0, A3 -10, A4 0, A5 0, A6 0}");
  EXPECT_TRUE(result.shifted);
  EXPECT_EQ(result.report, "<Point> XP2 <shifted>");
  // The first kinematic request carries the offset (the shift reads the active frames first).
  auto inverse = std::find_if(f.controller.requests.begin(), f.controller.requests.end(),
                              [](const std::string& r) { return r.starts_with("INVERSE ("); });
  ASSERT_NE(inverse, f.controller.requests.end());
  EXPECT_TRUE(Contains(*inverse, "{A1 1.5, A2 0, A3 -10, A4 0, A5 0, A6 0}"));
  const std::string moved = FindPointDecl(nullptr, f.program.DatPositions(), "XP2");
  EXPECT_NEAR(ComponentValue(moved, "X "), 111.5, 1e-9) << moved;
  EXPECT_NEAR(ComponentValue(moved, "Z "), 290.0, 1e-9) << moved;
  test::ExpectReloadsIntact(f.program);
}

TEST_F(ApplyManualShiftTest, AxisModeWithoutAnswerKeepsThePoint) {
  Fixture f;
  // INVERSE then returns no answer, so the axis shift cannot compute a new point.
  f.controller.fail_inverse = true;
  f.view.CurrentLine = 5;
  const std::string before = FindPointDecl(nullptr, f.program.DatPositions(), "XP2");
  f.Start(ShiftMode::kAxis, false, &f.controller);
  const ManualShiftResult result = f.Apply(kXOnePointFive, &f.controller);
  EXPECT_EQ(FindPointDecl(nullptr, f.program.DatPositions(), "XP2"), before);
  EXPECT_FALSE(f.state.active);
  // A message is still logged, and the point and the inactive state show that nothing was applied.
  EXPECT_TRUE(Contains(f.loaded.Messages().back(), "300 <Manualshift>|")) << result.report;
}

TEST_F(ApplyManualShiftTest, NothingWhileInactiveAndCancelChangesNothing) {
  Fixture f;
  const std::string positions = f.program.DatPositions();
  // The state is not active yet, so this apply changes nothing and logs nothing.
  f.Apply(kXOnePointFive, nullptr);
  f.Start(ShiftMode::kBase, false, nullptr);
  // Cancelling ends the shift without touching the points, so the apply that follows finds it
  // inactive.
  f.Cancel();
  EXPECT_FALSE(f.state.active);
  f.Apply(kXOnePointFive, nullptr);
  EXPECT_EQ(f.program.DatPositions(), positions);
  EXPECT_EQ(f.loaded.Messages().size(), 1u);  // the "On" line alone
}

}  // namespace
}  // namespace velmora
