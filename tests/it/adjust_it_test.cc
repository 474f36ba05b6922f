// TCP and base adjustment through the simulator: the interpreters stand still while the cell's
// programs are rewritten and run again afterwards, and the robot takes every adjusted point with
// the same axis values as before.
#include <gtest/gtest.h>

#include <map>

#include "base/command_env.h"
#include "base/strings.h"
#include "commands/adjust/adjust_files.h"
#include "commands/adjust/adjust_scan.h"
#include "commands/adjust/execute_adjust.h"
#include "commands/adjust/interpreter_pause.h"
#include "controller/controller_link.h"
#include "geometry/tool_base_tables.h"
#include "it/client_fixture.h"

namespace velmora::it {
namespace {

class AdjustTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ASSERT_TRUE(AttachController(env_, client_, &owner_));
    ASSERT_TRUE(client_.SetVar("TOOL_DATA[2]", "{X 0,Y 50,Z 200,A 0,B 0,C 0}"));
    // Points on tool 1 taught at known axis values: two programs on base 1 and 2, one on
    // tool 2, and A20 (never adjusted).
    const char* axes[] = {"{A1 10,A2 -80,A3 100,A4 20,A5 35,A6 -40}",
                          "{A1 -15,A2 -70,A3 95,A4 -30,A5 50,A6 60}",
                          "{A1 30,A2 -95,A3 110,A4 5,A5 -40,A6 10}"};
    struct Program {
      const char* name;
      int tool, base;
    } programs[] = {{"CELLA", 1, 1}, {"CELLB", 1, 2}, {"CELLC", 2, 1}, {"A20", 1, 1}};
    for (const Program& p : programs) {
      std::string src = "DEF " + std::string(p.name) + "( )\r\n";
      std::string dat = "DEFDAT " + std::string(p.name) + "\r\n";
      for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        Use(p.tool, p.base);
        const std::string pose = Value("FORWARD (" + std::string(axes[i]) + ",0)");
        dat += "DECL E6POS XP" + n + "={" + pose.substr(pose.find(':') + 2) + "\r\n";
        dat += "DECL FDAT FP" + n + "={TOOL_NO " + std::to_string(p.tool) + ",BASE_NO " +
               std::to_string(p.base) + ",IPO_FRAME #BASE}\r\n";
        src += ";FOLD PTP P" + n + ";%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:P" + n +
               "\r\nFDAT_ACT=FP" + n + "\r\nPTP XP" + n + "\r\n;ENDFOLD\r\n";
      }
      dir_.Write("cell/NOXA/R1/PROGRAM/" + std::string(p.name) + ".SRC", src + "END\r\n");
      dir_.Write("cell/NOXA/R1/PROGRAM/" + std::string(p.name) + ".DAT", dat + "ENDDAT\r\n");
    }
    // The control level runs; PROG1 is selected on the robot level.
    std::string name = "PROG1.SRC";
    ASSERT_TRUE(client_.SelectModul(name));
  }

  void Use(int tool, int base) {
    ASSERT_TRUE(client_.SetVar(
        "$TOOL", tool ? "TOOL_DATA[" + std::to_string(tool) + "]" : std::string("$NULLFRAME")));
    ASSERT_TRUE(client_.SetVar(
        "$BASE", base ? "BASE_DATA[" + std::to_string(base) + "]" : std::string("$NULLFRAME")));
    ASSERT_TRUE(client_.SetVar("$IPO_MODE", "#BASE"));
  }

  // The axis values of every point of the cell's programs, as the robot would take them.
  std::map<std::string, std::vector<double>> AxesOfEveryPoint() {
    std::map<std::string, std::vector<double>> axes;
    for (const char* program : {"CELLA", "CELLB", "CELLC", "A20"}) {
      const std::string dat =
          test::ReadBytes(ProgramFolder(cell_) / (std::string(program) + ".DAT"));
      const std::string src =
          test::ReadBytes(ProgramFolder(cell_) / (std::string(program) + ".SRC"));
      for (const AdjustPoint& point : CollectPoints(program, src, dat)) {
        Use(point.tool, point.base);
        const std::string value = point.declaration.substr(point.declaration.find('{'));
        const std::string answer = Value("INVERSE (" + value + ",0)");
        std::vector<double> a;
        for (const char* key : {"A1 ", "A2 ", "A3 ", "A4 ", "A5 ", "A6 "})
          a.push_back(std::stod(answer.substr(answer.find(key) + 3)));
        axes[std::string(program) + " " + point.name] = a;
      }
    }
    return axes;
  }

  void ExpectSameAxes(const std::map<std::string, std::vector<double>>& before,
                      const std::map<std::string, std::vector<double>>& after) {
    ASSERT_EQ(before.size(), 12u);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [point, axes] : before) {
      if (point.starts_with("A20 ")) continue;  // never adjusted (its file is checked apart)
      for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(after.at(point)[i], axes[i], 1e-4) << point << " A" << i + 1;
    }
  }

  void ExpectInterpretersAsBefore() {
    EXPECT_EQ(Value("$PRO_STATE0"), "#P_ACTIVE");
    EXPECT_EQ(Value("$PRO_NAME1[]"), "\"PROG1\"");
  }

  CommandEnv env_;
};

TEST_F(AdjustTest, ReMeasuredToolAndBaseKeepEveryAxisValue) {
  struct Case {
    AdjustMode mode;
    int number;
    const char* frame;
    const char* programs;  // the programs the scan offers for the number
  } cases[] = {
      {AdjustMode::kTcp, 1, "{X 12.5,Y -3,Z 162,A 4,B -2,C 1}", "CELLA CELLB PROG1"},
      {AdjustMode::kBase, 1, "{X 510,Y -190,Z 305,A 28,B 1,C -1}", "CELLA CELLC PROG1"},
  };
  for (const Case& c : cases) {
    const auto before = AxesOfEveryPoint();
    const std::string a20 = test::ReadBytes(ProgramFolder(cell_) / "A20.DAT");
    AdjustFiles files(env_, {});
    {
      InterpreterPause pause(env_);
      ASSERT_TRUE(pause.Stop());
      EXPECT_EQ(Value("$PRO_STATE0"), "#P_FREE");
      EXPECT_EQ(Value("$PRO_STATE1"), "#P_FREE");
      AdjustScan scan;
      ASSERT_TRUE(ScanCell(c.mode, files, env_, {}, scan).ok());
      std::vector<std::string> programs = ProgramsUsing(scan, c.number);
      std::sort(programs.begin(), programs.end());
      std::string names;
      for (const std::string& name : programs) names += (names.empty() ? "" : " ") + name;
      EXPECT_EQ(names, c.programs);
      const Outcome outcome =
          ExecuteTcpBaseAdjust({c.mode, c.number, c.number, c.frame, programs}, files, env_, {});
      ASSERT_TRUE(outcome.ok()) << outcome.messages.back().result;
      ASSERT_TRUE(pause.Restore());
    }
    ExpectInterpretersAsBefore();
    // The controller now holds the new frame, and the robot takes every point as before.
    const Frame table = FrameOfText(Value(std::string(TablePrefix(c.mode)) + "1]"));
    EXPECT_NEAR(table.x, FrameOfText(c.frame).x, 1e-9);
    ExpectSameAxes(before, AxesOfEveryPoint());
    EXPECT_EQ(test::ReadBytes(ProgramFolder(cell_) / "A20.DAT"), a20);
  }
}

// A cancel during the scan, and a link that breaks in the middle, give the interpreters back.
TEST_F(AdjustTest, TheInterpretersRunAgainOnEveryPath) {
  AdjustFiles files(env_, {});
  {
    InterpreterPause pause(env_);
    ASSERT_TRUE(pause.Stop());
    AdjustDialog dialog;
    dialog.stop_requested = [] { return true; };
    AdjustScan scan;
    EXPECT_EQ(ScanCell(AdjustMode::kTcp, files, env_, dialog, scan).status, Status::kCancelled);
  }
  ExpectInterpretersAsBefore();
  {
    InterpreterPause pause(env_);
    ASSERT_TRUE(pause.Stop());
    ASSERT_EQ(sim_.Ctl({"fault", "drop"}).exit_code, 0);
    AdjustScan scan;
    ScanCell(AdjustMode::kTcp, files, env_, {}, scan);
  }
  ExpectInterpretersAsBefore();
}

// velmora-cli adjust --controller: the same pass from the command line, the interpreters given
// back afterwards.
TEST_F(AdjustTest, CommandLineAdjustsThroughTheController) {
  const ProgramRun run =
      RunProgram({kCliBinary.string(), "--controller", sim_.address(), "adjust", "--tool", "1",
                  "--to", "1", "--frame", "{X 10,Y 0,Z 160,A 0,B 0,C 0}"},
                 "", std::chrono::seconds(20),
                 {"VELMORA_HOME=" + (dir_.path() / "home").string(),
                  "XDG_TEMPLATES_DIR=" + (dir_.path() / "templates").string(), "VELMORA_LANG=en"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "PROG1: 1 points changed, 0 motions renumbered\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "CELLA: 3 points changed")) << run.out;
  EXPECT_FALSE(Contains(run.out, "A20")) << run.out;
  EXPECT_TRUE(Contains(test::ReadBytes(Cell("NOXA/R1/System/$CONFIG.DAT")),
                       "TOOL_DATA[1]={X 10,Y 0,Z 160,A 0,B 0,C 0}\r\n"));
  ExpectInterpretersAsBefore();
}

}  // namespace
}  // namespace velmora::it
