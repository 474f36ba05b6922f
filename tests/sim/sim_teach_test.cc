// Jogging and teaching on the simulated controller itself: the robot moved to axis values or to
// a Cartesian pose, a motion taught at its pose into the selected program, and the refusals.
#include <gtest/gtest.h>

#include "base/strings.h"
#include "sim/sim_controller.h"
#include "support/test_support.h"

namespace velmora::sim {
namespace {

using test::Crlf;
using test::ReadBytes;

class SimTeachTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("cell/NOXA/R1/PROGRAM/P.SRC", Crlf("DEF P()\nEND\n"));
    dir_.Write("cell/NOXA/R1/PROGRAM/P.DAT", Crlf("DEFDAT P\nENDDAT\n"));
    dir_.Write("cell/NOXA/R1/System/$CONFIG.DAT",
               Crlf("DEFDAT $CONFIG PUBLIC\nDECL GLOBAL FRAME TOOL_DATA[16]\n"
                    "TOOL_DATA[1]={X 0.0,Y 0.0,Z 100.0,A 0.0,B 0.0,C 0.0}\nENDDAT\n"));
    controller_ = std::make_unique<SimController>(dir_.path() / "cell");
    std::string reason;
    ASSERT_TRUE(controller_->Start(&reason)) << reason;
  }
  std::string Show(const std::string& name) {
    std::string answer;
    SimError error;
    EXPECT_TRUE(controller_->ShowVar(name, &answer, &error)) << name;
    return answer;
  }

  test::TempDir dir_;
  std::unique_ptr<SimController> controller_;
};

TEST_F(SimTeachTest, TheRobotMovesAndTeachesWhereItStands) {
  SimError error;
  ASSERT_TRUE(controller_->Move("{A1 10,A2 -80,A3 80,A4 0,A5 30,A6 0}", &error)) << error.message;
  EXPECT_TRUE(Contains(Show("$AXIS_ACT"), "A1 10")) << Show("$AXIS_ACT");
  const std::string axes = Show("$AXIS_ACT");

  // Out of reach: refused, the robot stays.
  EXPECT_FALSE(controller_->Move("{X 99999,Y 0,Z 0,A 0,B 0,C 0}", &error));
  EXPECT_EQ(error.cause, "UNREACHABLE");
  EXPECT_EQ(Show("$AXIS_ACT"), axes);

  // Nothing selected: nothing to teach into.
  EXPECT_FALSE(controller_->Teach({"PTP", "", 1, 0}, "", {}, &error));
  EXPECT_EQ(error.cause, "NOT_SELECTED");

  ASSERT_TRUE(controller_->Select("P.SRC", "", false, 1, &error)) << error.message;
  ASSERT_TRUE(controller_->Teach({"PTP", "", 1, 0}, "", {}, &error)) << error.message;
  const std::string src = ReadBytes(dir_.path() / "cell/NOXA/R1/PROGRAM/P.SRC");
  EXPECT_TRUE(src.starts_with("DEF P()\r\n;FOLD PTP P1 Vel=100 % PDAT1 Tool[1] Base[0];")) << src;
  EXPECT_TRUE(src.ends_with("PTP XP1\r\n;ENDFOLD\r\nEND\r\n")) << src;
  // The taught point is where the robot stands with tool 1 in base 0.
  const std::string dat = ReadBytes(dir_.path() / "cell/NOXA/R1/PROGRAM/P.DAT");
  const std::string pos = Show("$POS_ACT");
  const std::string x = pos.substr(pos.find("X "), pos.find(',', pos.find("X ")) - pos.find("X "));
  EXPECT_TRUE(Contains(dat, "DECL E6POS XP1={" + x)) << dat << pos;
  EXPECT_TRUE(Contains(dat, "DECL FDAT FP1={TOOL_NO 1,BASE_NO 0,IPO_FRAME #BASE}")) << dat;
  // The module's data list answers the new point at once.
  ASSERT_TRUE(controller_->SetVar("$DATAPATH[]", "\"/R1/P.SRC\"", false, &error));
  EXPECT_TRUE(Contains(Show("XP1"), x)) << Show("XP1");

  // An unknown tool and an unknown kind are refused.
  EXPECT_FALSE(controller_->Teach({"PTP", "", 9, 0}, "", {}, &error));
  EXPECT_FALSE(controller_->Teach({"SPLINE", "", 1, 0}, "", {}, &error));
  EXPECT_EQ(ReadBytes(dir_.path() / "cell/NOXA/R1/PROGRAM/P.DAT"), dat);
}

}  // namespace
}  // namespace velmora::sim
