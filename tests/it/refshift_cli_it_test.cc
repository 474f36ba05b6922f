// velmora-cli refshift against the simulator: a reference program generated, selected and taught
// with the simulated robot at the old and the new place of a fixture, then a program shifted
// through the controller by the taught displacement.
#include <gtest/gtest.h>

#include "base/strings.h"
#include "commands/refshift/reference_program.h"
#include "geometry/position_text.h"
#include "it/sim_fixture.h"
#include "program/declarations.h"

namespace velmora::it {
namespace {

using test::Crlf;
using test::ReadBytes;

class RefShiftCliTest : public ::testing::Test {
 protected:
  RefShiftCliTest() : cell_(BuildCell(dir_)), sim_(cell_) {}
  void SetUp() override { ASSERT_FALSE(sim_.address().empty()); }

  ProgramRun Run(const fs::path& binary, std::vector<std::string> args) {
    args.insert(args.begin(), binary.string());
    return RunProgram(
        args, "", std::chrono::seconds(20),
        {"VELMORA_CONTROLLER=" + sim_.address(), "VELMORA_HOME=" + (dir_.path() / "home").string(),
         "XDG_TEMPLATES_DIR=" + (dir_.path() / "templates").string(), "VELMORA_LANG=en"});
  }
  ProgramRun Ctl(std::vector<std::string> args) {
    args.insert(args.begin(), {"ctl", sim_.address()});
    return Run(kSimBinary, args);
  }

  test::TempDir dir_;
  fs::path cell_;
  SimProcess sim_;
};

TEST_F(RefShiftCliTest, ShiftsByThePointsTaughtWithTheSimulator) {
  const fs::path programs = cell_ / "NOXA/R1/PROGRAM";
  dir_.Write("cell/NOXA/R1/PROGRAM/SHIFTME.SRC",
             Crlf("DEF SHIFTME()\n;FOLD PTP P1 Vel=100 % PDAT1;%{PE}%R 3.2.24,%MZEVOTPBASIS,"
                  "%CMOVE,%VPTP,%P 1:PTP, 2:P1, 3:, 5:100, 7:PDAT1\nPDAT_ACT=PPDAT1\n"
                  "FDAT_ACT=FP1\nPTP XP1\n;ENDFOLD\nEND\n"));
  dir_.Write("cell/NOXA/R1/PROGRAM/SHIFTME.DAT",
             Crlf("DEFDAT SHIFTME\nDECL E6POS XP1={X 1500,Y 100,Z 1400,A 0,B 30,C 0,S 2,T 2}\n"
                  "DECL FDAT FP1={TOOL_NO 1,BASE_NO 0,IPO_FRAME #BASE}\n"
                  "DECL PDAT PPDAT1={VEL 100,ACC 100,APO_DIST 100}\nENDDAT\n"));
  dir_.Write("cell/NOXA/R1/PROGRAM/REF_2POINT.SRC",
             BuildReferenceSource(ReferenceVariant::kTwoPoint));
  dir_.Write("cell/NOXA/R1/PROGRAM/REF_2POINT.DAT",
             BuildReferenceData(ReferenceVariant::kTwoPoint));
  ProgramRun run = Run(kCliBinary, {"ctl", "select", "REF_2POINT.src"});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // The robot stands at the fixture's old place; the fixture moved by X 50, Y 20, Z -5.
  ASSERT_EQ(Ctl({"set", "$TOOL", "TOOL_DATA[1]"}).exit_code, 0);
  run = Ctl({"show", "$POS_ACT"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Pose6 old_place = ParseFrameText(ControllerValueToAggregate(Trim(run.out)));
  run = Ctl({"teach", "PTP", "fold", "source base system"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string new_place =
      FormatPosition(old_place[0] + 50, old_place[1] + 20, old_place[2] - 5, old_place[3],
                     old_place[4], old_place[5]);
  run = Ctl({"teach", "PTP", new_place, "fold", "target base system"});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  run = Run(kCliBinary, {"refshift", "SHIFTME.src", "--reference", "REF_2POINT", "--controller"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, "[411]")) << run.err;
  const std::string dat = ReadBytes(programs / "SHIFTME.DAT");
  // The taught values went through the robot's kinematics: equal to well within 1e-3.
  const Pose6 shifted = ParseFrameText(ValueAfterEquals(FindPointDecl(nullptr, dat, "XP1")));
  const Pose6 expected = {1550, 120, 1395, 0, 30, 0};
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(shifted[i], expected[i], 1e-3) << i << dat;
  EXPECT_TRUE(Contains(dat, ",S 2,T 2}")) << dat;
  // The reference program was deselected so that it could be read.
  EXPECT_EQ(Ctl({"show", "$PRO_STATE1"}).out, "#P_FREE\n");
}

}  // namespace
}  // namespace velmora::it
