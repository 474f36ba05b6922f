// The point transformations that the controller evaluates: the 6-point reference route
// (INV_POS and ":") and the axis shift (INVERSE, FORWARD), against the simulator.
#include <cmath>

#include "base/command_env.h"
#include "base/strings.h"
#include "base/var_access.h"
#include "controller/zintra_vars.h"
#include "geometry/cls_prg_move.h"
#include "geometry/frame.h"
#include "geometry/position_text.h"
#include "geometry/tool_base_tables.h"
#include "it/client_fixture.h"
#include "program/declarations.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"
#include "support/scoped_env.h"

namespace velmora::it {
namespace {

using test::Crlf;

// Two motions in base 1 of the test cell (tool 1): a PTP with a master and a LIN.
const std::string kSrc = Crlf(
    "DEF geo( )\n"
    ";FOLD PTP P1 Vel=100 % PDAT1;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:P1, 3:, "
    "5:100, 7:PDAT1\nPDAT_ACT=PPDAT1\nFDAT_ACT=FP1\nPTP XP1\n;ENDFOLD\n"
    ";FOLD LIN P2 Vel=0.2 m/s CPDAT1;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VLIN,%P 1:LIN, 2:P2, 3:, "
    "5:0.2, 6:CPDAT1\nLDAT_ACT=LCPDAT1\nFDAT_ACT=FP2\nLIN XP2\n;ENDFOLD\n"
    "END\n");
const std::string kDat = Crlf(
    "DEFDAT  GEO\n"
    "DECL E6POS XP1={X 900,Y 250,Z 400,A 20,B 60,C 170,S 2,T 35}\n"
    "DECL FDAT FP1={TOOL_NO 1,BASE_NO 1,IPO_FRAME #BASE}\n"
    "DECL PDAT PPDAT1={VEL 100,ACC 100,APO_DIST 100}\n"
    "DECL E6POS XP2={X 1000,Y 100,Z 350,A 0,B 90,C 180,S 2,T 35,E1 0,E2 0,E3 0,E4 0,E5 0,E6 0}\n"
    "DECL FDAT FP2={TOOL_NO 1,BASE_NO 1,IPO_FRAME #BASE}\n"
    "DECL LDAT LCPDAT1={VEL 0.2,ACC 100,APO_DIST 100}\n"
    "DECL E6POS MP1={X 900,Y 250,Z 400,A 20,B 60,C 170,S 2,T 35}\n"
    "ENDDAT\n");

// BASE_DATA[1] of the test cell.
const Frame kBase1{500, -200, 300, 30, 0, 0};

class GeometryShiftTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    test::SetEnv("XDG_TEMPLATES_DIR", (dir_.path() / "templates").c_str());
    context_.zintra = &client_;
    // XP1 and its master MP1 are where the arm stands at known axis values with tool 1 in base 1.
    ASSERT_TRUE(client_.SetVar("$TOOL", "TOOL_DATA[1]"));
    ASSERT_TRUE(client_.SetVar("$BASE", "BASE_DATA[1]"));
    ASSERT_TRUE(client_.SetVar("$IPO_MODE", "#BASE"));
    std::string reached = Value("FORWARD ({A1 10,A2 -80,A3 100,A4 20,A5 35,A6 -40},0)");
    ASSERT_TRUE(reached.starts_with("{E6POS: ")) << reached;
    std::string dat =
        ReplaceAll(kDat, "={X 900,Y 250,Z 400,A 20,B 60,C 170,S 2,T 35}", "={" + reached.substr(8));
    ASSERT_TRUE(LoadProgramIntoView(program_, view_, context_, dat, kSrc));
    context_.controller = &vars_;
  }
  Frame Point(int record) const { return FrameOfText(program_.Record(record).Point1Decl); }

  CommandEnv context_;
  Program program_;
  ViewState view_;
  ZintraVars vars_{&client_};
};

TEST_F(GeometryShiftTest, SixPointReferenceRouteThroughTheController) {
  const Frame r0{100, 50, 0, 10, 0, 0}, r1{400, -20, 30, 40, 0, 5};
  const Frame before1 = Point(2), before2 = Point(3);
  ClsPrgMove move(program_, context_);
  move.set_reference_shift(ReferenceShift::kSixPoint);
  std::string error;
  ASSERT_TRUE(move.MoveKartWorld(
      2, 3, "{X 100,Y 50,Z 0,A 10,B 0,C 0}|{X 400,Y -20,Z 30,A 40,B 0,C 5}", error))
      << error;
  EXPECT_EQ(error, "");
  // Each world pose B : V is carried by R1 : R0^-1 and put back into B.
  for (auto [record, before] : {std::pair{2, before1}, std::pair{3, before2}}) {
    Frame expected =
        Compose(Inverse(kBase1), Compose(r1, Compose(Inverse(r0), Compose(kBase1, before))));
    EXPECT_TRUE(Equal(Point(record), expected, 2e-3)) << program_.Record(record).Point1Decl;
    // Status, turn and external axes stay as they were.
    EXPECT_TRUE(Contains(ToUpper(program_.Record(record).Point1Decl), ",S ") ||
                Contains(program_.Record(record).Point1Decl, ", S "))
        << program_.Record(record).Point1Decl;
  }
  EXPECT_TRUE(Equal(FrameOfText(program_.Record(2).MasterDecl1), Point(2), 1e-9));
  EXPECT_EQ(context_.messages.lines().size(), 0u);
}

TEST_F(GeometryShiftTest, AxisShiftTurnsThePointAboutTheFirstAxis) {
  const Frame before = Point(2);
  ClsPrgMove move(program_, context_);
  std::string error;
  // A zero offset gives the same pose in the controller's own text form.
  ASSERT_TRUE(move.MoveAxis(2, 2, "{A1 0, A2 0, A3 0, A4 0, A5 0, A6 0}", error)) << error;
  EXPECT_EQ(error, "") << test::ReadBytes(dir_.path() / "templates/VelmoraTemp/axisshift.log");
  EXPECT_TRUE(program_.Record(2).Point1Decl.starts_with("XP1={ X "))
      << program_.Record(2).Point1Decl;
  EXPECT_TRUE(Equal(Point(2), before, 1e-2)) << program_.Record(2).Point1Decl;
  EXPECT_EQ(Value("$IPO_MODE"), "#BASE");

  // A1 turns the arm about the robot's vertical axis through the world origin: the pose in the
  // world turns by 10 degrees about world Z.
  ASSERT_TRUE(move.MoveAxis(2, 2, "{A1 10, A2 0, A3 0, A4 0, A5 0, A6 0}", error)) << error;
  Frame expected =
      Compose(Inverse(kBase1), Compose(Frame{0, 0, 0, 10, 0, 0}, Compose(kBase1, before)));
  EXPECT_TRUE(Equal(Point(2), expected, 1e-2)) << program_.Record(2).Point1Decl;
  EXPECT_NE(program_.DatPositions().find("DECL E6POS " + program_.Record(2).Point1Decl),
            std::string::npos);
}

TEST_F(GeometryShiftTest, ToolAndBaseTablesAndLimits) {
  ClsPrgMove move(program_, context_);
  EXPECT_TRUE(move.ReadToolBaseData(1, 1));
  EXPECT_EQ(move.frame_tables().tool_data[1],
            "TOOL_DATA[1]={FRAME: X 10.0, Y 0.0, Z 150.0, A 0.0, B 0.0, C 0.0}");
  EXPECT_TRUE(Equal(FrameOfText(move.frame_tables().base_data[1]), kBase1, 1e-9));
  EXPECT_FALSE(move.ReadToolBaseData(129, 1));
  ToolBaseLimits limits = ReadToolBaseLimits(&vars_);
  // MAX_TOOL 16 is raised to 32; tool 1 alone is configured in the cell, bases 1 and 2.
  EXPECT_LE(limits.MaxTool, 32);
  EXPECT_GE(limits.MaxBase, 2);
  EXPECT_TRUE(SetControllerToolBase(&vars_, "FP2={TOOL_NO 1,BASE_NO 2,IPO_FRAME #TCP}"));
  EXPECT_EQ(Value("$IPO_MODE"), "#TCP");
}

// Two motions, one per interpolation mode: XP1 #BASE (tool 1 on the flange, base 1 in the
// cell), XP2 #TCP (tool 2 standing in the cell, base 3 the workpiece on the flange) with its
// master MP2.
const std::string kModesSrc = Crlf(
    "DEF modes( )\n"
    ";FOLD PTP P1 Vel=100 % PDAT1;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:P1, 3:, "
    "5:100, 7:PDAT1\nPDAT_ACT=PPDAT1\nFDAT_ACT=FP1\nPTP XP1\n;ENDFOLD\n"
    ";FOLD PTP P2 Vel=100 % PDAT1;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:P2, 3:, "
    "5:100, 7:PDAT1\nPDAT_ACT=PPDAT1\nFDAT_ACT=FP2\nPTP XP2\n;ENDFOLD\n"
    "END\n");
const std::string kModesDat = Crlf(
    "DEFDAT  MODES\n"
    "DECL E6POS XP1=@1\n"
    "DECL FDAT FP1={TOOL_NO 1,BASE_NO 1,IPO_FRAME #BASE}\n"
    "DECL PDAT PPDAT1={VEL 100,ACC 100,APO_DIST 100}\n"
    "DECL E6POS XP2=@2\n"
    "DECL FDAT FP2={TOOL_NO 2,BASE_NO 3,IPO_FRAME #TCP}\n"
    "DECL E6POS MP2=@2\n"
    "ENDDAT\n");

struct ActiveFrames {
  std::string tool, base, mode;
};

// A frame as an offset shifts the world: its rotation about world-parallel axes through
// `pivot`, then its translation.
Transform OffsetAbout(const Frame& offset, const Eigen::Vector3d& pivot) {
  Transform o = ToTransform(offset);
  o.translation() = pivot + o.translation() - o.linear() * pivot;
  return o;
}

class WorldShiftTest : public GeometryShiftTest {
 protected:
  void Use(const ActiveFrames& frames) {
    ASSERT_TRUE(client_.SetVar("$TOOL", frames.tool));
    ASSERT_TRUE(client_.SetVar("$BASE", frames.base));
    ASSERT_TRUE(client_.SetVar("$IPO_MODE", frames.mode));
  }
  // The pose without its "E6POS:" (as a declaration holds it).
  static std::string Declared(const std::string& pose) { return "{" + pose.substr(8); }
  // The flange in the world at these axis values.
  Frame Flange(const std::string& axes) {
    Use(kNull);
    return FrameOfText(Value("FORWARD (" + axes + ",0)"));
  }
  // The axis values at which the robot takes the point with these frames.
  std::string AxesAt(const ActiveFrames& frames, const std::string& point) {
    Use(frames);
    return Value("INVERSE (" + point + ",0)");
  }

  const ActiveFrames kNull{"$NULLFRAME", "$NULLFRAME", "#BASE"};
  const ActiveFrames kCarriedTool{"TOOL_DATA[1]", "BASE_DATA[1]", "#BASE"};
  const ActiveFrames kFixedTool{"TOOL_DATA[2]", "BASE_DATA[3]", "#TCP"};
};

// A WORLD shift by O moves every flange pose F the robot takes to O * F in the world (turned
// about the tool centre point when O turns), whether the robot carries the tool (#BASE) or the
// workpiece past a tool standing in the cell (#TCP); checked through the controller's own
// kinematics.
TEST_F(WorldShiftTest, MovesEveryFlangePoseByTheOffset) {
  const Frame fixed_tool{1500, 300, 800, 0, 90, 0}, tool1{10, 0, 150, 0, 0, 0};
  ASSERT_TRUE(client_.SetVar("TOOL_DATA[2]", "{X 1500,Y 300,Z 800,A 0,B 90,C 0}"));
  ASSERT_TRUE(client_.SetVar("BASE_DATA[3]", "{X 0,Y 0,Z 200,A 0,B 0,C 0}"));
  const std::string q1 = "{A1 10,A2 -80,A3 100,A4 20,A5 35,A6 -40}";
  const std::string q2 = "{A1 -15,A2 -70,A3 95,A4 -30,A5 50,A6 60}";
  Use(kCarriedTool);
  const std::string p1 = Declared(Value("FORWARD (" + q1 + ",0)"));
  Use(kFixedTool);
  const std::string p2 = Declared(Value("FORWARD (" + q2 + ",0)"));
  const Frame f1 = Flange(q1), f2 = Flange(q2);

  for (const Frame& offset : {Frame{10, -20, 15, 0, 0, 0}, Frame{5, 0, -8, 3, -2, 1}}) {
    ASSERT_TRUE(LoadProgramIntoView(program_, view_, context_,
                                    ReplaceAll(ReplaceAll(kModesDat, "@1", p1), "@2", p2),
                                    kModesSrc));
    ClsPrgMove move(program_, context_);
    std::string error;
    ASSERT_TRUE(move.MoveKartWorld(
        2, 3, FormatPosition(offset.x, offset.y, offset.z, offset.a, offset.b, offset.c), error))
        << error;
    EXPECT_EQ(context_.messages.lines().size(), 0u);
    const Transform carried_tcp = ToTransform(f1) * ToTransform(tool1);
    struct Check {
      int record;
      ActiveFrames frames;
      Frame before;
      Eigen::Vector3d tcp;
    } checks[] = {{2, kCarriedTool, f1, carried_tcp.translation()},
                  {3, kFixedTool, f2, ToTransform(fixed_tool).translation()}};
    for (const Check& check : checks) {
      const std::string point = ValueAfterEquals(program_.Record(check.record).Point1Decl);
      const Frame after = Flange(AxesAt(check.frames, point));
      const Frame expected = ToFrame(OffsetAbout(offset, check.tcp) * ToTransform(check.before));
      EXPECT_TRUE(Equal(after, expected, 2e-3))
          << check.frames.mode << " " << program_.Record(check.record).Point1Decl;
    }
    EXPECT_EQ(ValueAfterEquals(program_.Record(3).MasterDecl1),
              ValueAfterEquals(program_.Record(3).Point1Decl));
  }
}

// Wrist-singular poses (A5 = 0) that FORWARD produced go back through INVERSE with their status
// and turn, to the same pose.
TEST_F(GeometryShiftTest, InverseSolvesWristSingularPoses) {
  for (const char* axes :
       {"{A1 10,A2 -80,A3 95,A4 0,A5 0,A6 30}", "{A1 10,A2 -80,A3 95,A4 -30,A5 0,A6 50}",
        "{A1 -20,A2 -60,A3 100,A4 40,A5 0,A6 -70}", "{A1 0,A2 -90,A3 90,A4 0,A5 0,A6 0}"}) {
    const std::string pose = Value(std::string("FORWARD (") + axes + ",0)");
    std::string back;
    ASSERT_TRUE(client_.ShowVar("INVERSE ({" + pose.substr(8) + ",0)", back))
        << axes << ": " << client_.LastErrorText();
    const std::string again = Value("FORWARD (" + AnswerValue(back) + ",0)");
    EXPECT_TRUE(Equal(FrameOfText(again), FrameOfText(pose), 1e-3)) << pose << "\n" << again;
    EXPECT_EQ(ComponentText(again, "S "), ComponentText(pose, "S ")) << axes;
    EXPECT_EQ(ComponentText(again, "T "), ComponentText(pose, "T ")) << axes;
  }
}

// The axis limits: readable and writable switches, FORWARD and INVERSE refuse values beyond
// them, and the axis shift leaves a point that would leave them where it is.
TEST_F(GeometryShiftTest, AxisLimitsHoldForKinematicsAndTheAxisShift) {
  EXPECT_EQ(Value("$SOFTP_END[1]"), "170.0");
  EXPECT_EQ(Value("$SOFTN_END[1]"), "-170.0");
  std::string text;
  EXPECT_FALSE(client_.ShowVar("FORWARD ({A1 192,A2 -80,A3 100,A4 20,A5 35,A6 -40},0)", text));
  EXPECT_TRUE(Contains(client_.LastErrorText(), "AXIS_LIMIT")) << client_.LastErrorText();

  // XP1 stands at A1 10: a switch at 15 lets it be, but not 10 degrees further.
  ASSERT_TRUE(client_.SetVar("$SOFTP_END[1]", "15"));
  EXPECT_EQ(Value("$SOFTP_END[1]"), "15.0");
  const std::string before = program_.Record(2).Point1Decl;
  ClsPrgMove move(program_, context_);
  std::string error;
  move.MoveAxis(2, 2, "{A1 10, A2 0, A3 0, A4 0, A5 0, A6 0}", error);
  EXPECT_EQ(program_.Record(2).Point1Decl, before);
  EXPECT_NE(program_.DatPositions().find(before), std::string::npos);
  EXPECT_TRUE(Contains(error, context_.AssistantText("CantMove"))) << error;
  EXPECT_TRUE(Contains(test::ReadBytes(dir_.path() / "templates/VelmoraTemp/axisshift.log"),
                       "XP1" + context_.AssistantText("ErrForward")));

  // A switch below the point: INVERSE finds no axis values for it.
  ASSERT_TRUE(client_.SetVar("$SOFTP_END[1]", "5"));
  EXPECT_FALSE(client_.ShowVar("INVERSE (" + ValueAfterEquals(before) + ",0)", text));
}

// The axis shift makes each point's tool, base and mode active; afterwards the controller has
// the ones it had before.
TEST_F(GeometryShiftTest, AxisShiftPutsBackToolBaseAndMode) {
  ASSERT_TRUE(client_.SetVar("$TOOL", "$NULLFRAME"));
  ASSERT_TRUE(client_.SetVar("$BASE", "BASE_DATA[2]"));
  ASSERT_TRUE(client_.SetVar("$IPO_MODE", "#TCP"));
  const std::string tool = Value("$TOOL"), base = Value("$BASE");
  ClsPrgMove move(program_, context_);
  std::string error;
  ASSERT_TRUE(move.MoveAxis(2, 3, "{A1 1, A2 0, A3 0, A4 0, A5 0, A6 0}", error)) << error;
  EXPECT_NE(ValueAfterEquals(program_.Record(2).Point1Decl), "");
  EXPECT_EQ(Value("$TOOL"), tool);
  EXPECT_EQ(Value("$BASE"), base);
  EXPECT_EQ(Value("$IPO_MODE"), "#TCP");
}

// The simulator drops the connection at the n-th controller call of a pass.
class DropAt : public VarAccess {
 public:
  DropAt(VarAccess& inner, const SimProcess& sim, int at) : inner_(inner), sim_(sim), at_(at) {}
  bool ShowVar(std::string_view name, std::string& answer) override {
    Count();
    return inner_.ShowVar(name, answer);
  }
  bool SetVar(std::string_view name, const std::string& value) override {
    Count();
    return inner_.SetVar(name, value);
  }
  std::string LinkFailure() const override { return inner_.LinkFailure(); }
  void ClearLinkFailure() override { inner_.ClearLinkFailure(); }

 private:
  void Count() {
    if (++calls_ == at_) {
      EXPECT_EQ(sim_.Ctl({"fault", "drop"}).exit_code, 0);
    }
  }
  VarAccess& inner_;
  const SimProcess& sim_;
  int at_;
  int calls_ = 0;
};

// A controller that stops answering in time, or drops the link, in the middle of a shift that
// needs it: nothing changes, one message says what failed, and the controller's frames are put
// back.
TEST_F(GeometryShiftTest, ControllerShiftsAreAllOrNothingWhenTheLinkFails) {
  const std::string positions = program_.DatPositions();
  const std::string lost = context_.AssistantText("ControllerLinkLost");
  {
    // The link drops once record 2 has been converted in part or whole.
    DropAt dropping(vars_, sim_, 12);
    context_.controller = &dropping;
    ClsPrgMove move(program_, context_);
    std::string error;
    EXPECT_FALSE(move.MoveAxis(2, 3, "{A1 1, A2 0, A3 0, A4 0, A5 0, A6 0}", error));
    EXPECT_EQ(program_.DatPositions(), positions);
    EXPECT_FALSE(program_.Record(2).Modified);
    EXPECT_TRUE(error.starts_with(lost + ": ")) << error;
    EXPECT_TRUE(Contains(error, "closed the connection")) << error;
    int numbered = 0;
    for (const auto& line : context_.messages.lines()) numbered += line.message_no.empty() ? 0 : 1;
    EXPECT_EQ(numbered, 1);                            // the one message that says why
    EXPECT_EQ(Value("$TOOL"), Value("TOOL_DATA[1]"));  // as the fixture set it
  }
  {
    ZintraVars impatient(&client_, 300);
    ASSERT_EQ(sim_.Ctl({"fault", "delay", "1000"}).exit_code, 0);
    context_.controller = &impatient;
    ClsPrgMove move(program_, context_);
    std::string error;
    EXPECT_FALSE(move.MoveKartWorld(2, 3, "{X 10}", error));
    ASSERT_EQ(sim_.Ctl({"fault", "delay", "0"}).exit_code, 0);
    EXPECT_EQ(program_.DatPositions(), positions);
    EXPECT_TRUE(Contains(error, "no answer from the controller within 300 ms")) << error;
    EXPECT_EQ(move.LinkFailure(), "no answer from the controller within 300 ms");
  }
}

}  // namespace
}  // namespace velmora::it
