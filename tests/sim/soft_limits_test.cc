// The software limit switches against the robot's motion: a step past a switch is not made,
// the program stops and the message window says where.
#include "sim/soft_limits.h"

#include <gtest/gtest.h>

#include "base/strings.h"
#include "sim/sim_controller.h"
#include "support/test_support.h"

namespace velmora::sim {
namespace {

TEST(SoftLimitStopTest, OnlyAStepFurtherPastASwitchStops) {
  AxisLimits limits;
  limits.low[0] = -20;
  limits.high[0] = 20;
  struct Case {
    const char* name;
    double from, to;
    bool stops;
  } cases[] = {
      {"within", 0, 19.9, false},
      {"onto the switch", 19, 20, false},
      {"past the positive", 19, 20.5, true},
      {"past the negative", -19, -21, true},
      {"back in from outside", 30, 25, false},
      {"further out", 30, 31, true},
  };
  for (const Case& c : cases) {
    Axes from{}, to{};
    from[0] = c.from;
    to[0] = c.to;
    const auto stop = SoftLimitStop(limits, from, to);
    EXPECT_EQ(stop.has_value(), c.stops) << c.name;
    if (stop) {
      EXPECT_TRUE(Contains(*stop, "A1")) << *stop;
    }
  }
}

class SoftLimitRunTest : public ::testing::Test {
 protected:
  // A cell whose program PROG drives A1 from 0 to 40 through the point XFAR (axis values, or
  // the position FORWARD answers for them).
  void WriteCell(const std::string& far_point) {
    using test::Crlf;
    dir_.Write("cell/NOXA/R1/PROGRAM/PROG.SRC", Crlf("DEF PROG()\nPTP XSTART\nPTP XFAR\nEND\n"));
    dir_.Write("cell/NOXA/R1/PROGRAM/PROG.DAT",
               Crlf("DEFDAT PROG\n"
                    "DECL E6AXIS XSTART={A1 0.0,A2 -80.0,A3 100.0,A4 20.0,A5 35.0,A6 -40.0}\n" +
                    far_point + "\nENDDAT\n"));
    dir_.Write("cell/NOXA/R1/MADA/$MACHINE.DAT",
               Crlf("DEFDAT $MACHINE PUBLIC\nDECL REAL $SOFTP_END[6]\n$SOFTP_END[1]=170.0\n"
                    "$SOFTP_END[2]=45.0\n$SOFTP_END[3]=156.0\n$SOFTP_END[4]=185.0\n"
                    "$SOFTP_END[5]=120.0\n$SOFTP_END[6]=350.0\nENDDAT\n"));
  }
  // Runs PROG for up to `seconds`; the robot level's state at the end.
  std::string RunFor(SimController& sim, int seconds) {
    SimError error;
    EXPECT_TRUE(sim.Select("PROG", "", false, 1, &error)) << error.message;
    EXPECT_TRUE(sim.Run(&error)) << error.message;
    for (int i = 0; i < seconds * 10; ++i) sim.Tick(std::chrono::milliseconds(100));
    return Show(sim, "$PRO_STATE1");
  }
  static std::string Show(SimController& sim, const std::string& name) {
    std::string answer;
    SimError error;
    EXPECT_TRUE(sim.ShowVar(name, &answer, &error)) << name;
    return answer.substr(answer.find('=') + 1);
  }
  test::TempDir dir_;
};

TEST_F(SoftLimitRunTest, ANarrowedSwitchStopsTheMotionWithAMessage) {
  for (bool cartesian : {false, true}) {
    SCOPED_TRACE(cartesian ? "position" : "axis values");
    const std::string axes = "{A1 40.0,A2 -80.0,A3 100.0,A4 20.0,A5 35.0,A6 -40.0}";
    WriteCell("DECL E6AXIS XFAR=" + axes);
    SimController sim(dir_.path() / "cell");
    std::string reason;
    ASSERT_TRUE(sim.Start(&reason)) << reason;
    if (cartesian) {
      const std::string pos = Show(sim, "FORWARD (" + axes + ",0)");
      WriteCell("DECL E6POS XFAR={" + pos.substr(pos.find(':') + 1));
      sim.FilesChanged();
    }
    SimError error;
    ASSERT_TRUE(sim.SetVar("$SOFTP_END[1]", "25", false, &error)) << error.message;
    EXPECT_EQ(RunFor(sim, 5), "#P_STOP");
    ASSERT_EQ(sim.messages().size(), 1u);
    const ServerErrorRecord& message = sim.messages().back();
    const std::string text = message.bstrDBMessage + message.bstrCause;
    EXPECT_TRUE(Contains(text, "A1 +")) << text;
    const std::string actual = Show(sim, "$AXIS_ACT");
    const double a1 = std::stod(actual.substr(actual.find("A1 ") + 3));
    EXPECT_LE(a1, 25.0) << actual;
    EXPECT_GT(a1, 25.0 - 9.0) << actual;  // at most one step of 100 ms short of the switch
    // Widened again, the program goes on to its end.
    ASSERT_TRUE(sim.SetVar("$SOFTP_END[1]", "45", false, &error)) << error.message;
    EXPECT_EQ(RunFor(sim, 5), "#P_END");
  }
}

}  // namespace
}  // namespace velmora::sim
