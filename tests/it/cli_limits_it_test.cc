// velmora-cli limits against the simulator: the axis range of a running program recorded,
// the switches set from it and reset to the saved ones.
#include <gtest/gtest.h>

#include <sstream>

#include "base/numbers.h"
#include "base/strings.h"
#include "it/sim_fixture.h"

namespace velmora::it {
namespace {

class CliLimitsTest : public ::testing::Test {
 protected:
  CliLimitsTest() : cell_(CellWithTour(dir_)), sim_(cell_) {}

  // The cell of the simulator tests with a program that goes to XHOME (A5 at 30).
  static fs::path CellWithTour(const test::TempDir& dir) {
    fs::path cell = BuildCell(dir);
    const fs::path programs = cell / "NOXA/R1/PROGRAM";
    dir.Write("cell/NOXA/R1/PROGRAM/TOUR.SRC", test::Crlf("DEF TOUR()\nPTP XHOME\nEND\n"));
    std::string dat = test::ReadBytes(programs / "PROG1.DAT");
    dat.replace(dat.find("DEFDAT PROG1"), 12, "DEFDAT TOUR");
    dir.Write("cell/NOXA/R1/PROGRAM/TOUR.DAT", dat);
    return cell;
  }
  void SetUp() override { ASSERT_FALSE(sim_.address().empty()); }

  ProgramRun Cli(std::vector<std::string> args) {
    args.insert(args.begin(), kCliBinary.string());
    args.push_back("--controller");
    return RunProgram(
        args, "", std::chrono::seconds(20),
        {"VELMORA_CONTROLLER=" + sim_.address(), "VELMORA_HOME=" + (dir_.path() / "home").string(),
         "XDG_TEMPLATES_DIR=" + (dir_.path() / "templates").string(), "VELMORA_LANG=en"});
  }
  std::string Show(const std::string& name) {
    const ProgramRun run = Cli({"ctl", "show", name});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out.substr(0, run.out.find('\n'));
  }

  test::TempDir dir_;
  fs::path cell_;
  SimProcess sim_;
};

TEST_F(CliLimitsTest, RecordSetAndReset) {
  ASSERT_EQ(Cli({"ctl", "select", "TOUR.SRC"}).exit_code, 0);
  ASSERT_EQ(sim_.Ctl({"run"}).exit_code, 0);
  const ProgramRun set = Cli({"limits", "set", "--seconds", "2", "--axes", "1,5"});
  ASSERT_EQ(set.exit_code, 0) << set.err;
  // One line per axis: "A5 MIN MAX".
  std::istringstream lines(set.out);
  std::string axis;
  double minimum[6], maximum[6];
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(lines >> axis >> minimum[i] >> maximum[i]) << set.out;
    EXPECT_EQ(axis, "A" + std::to_string(i + 1));
    EXPECT_LE(minimum[i], maximum[i]);
  }
  EXPECT_GE(maximum[4], 30.0) << set.out;  // the program ends at XHOME with A5 at 30
  EXPECT_DOUBLE_EQ(ReadNumber(Show("$SOFTP_END[5]")), maximum[4] + 5);
  EXPECT_DOUBLE_EQ(ReadNumber(Show("$SOFTN_END[1]")), minimum[0] - 5);
  EXPECT_EQ(Show("$SOFTN_END[2]"), "-190.0");  // not chosen
  EXPECT_TRUE(Contains(test::ReadBytes(dir_.path() / "home/softend.ini"),
                       "$SOFTP_END[5]=120.0\r\n$SOFTP_END[6]=350.0\r\n"));

  const ProgramRun reset = Cli({"limits", "reset"});
  ASSERT_EQ(reset.exit_code, 0) << reset.err;
  EXPECT_DOUBLE_EQ(ReadNumber(Show("$SOFTP_END[5]")), 120);
  EXPECT_DOUBLE_EQ(ReadNumber(Show("$SOFTN_END[1]")), -170);

  const ProgramRun offline = RunProgram({kCliBinary.string(), "limits", "record"});
  EXPECT_EQ(offline.exit_code, 2);
  EXPECT_TRUE(Contains(offline.err, "needs --controller")) << offline.err;
}

}  // namespace
}  // namespace velmora::it
