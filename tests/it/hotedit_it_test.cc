// Hot edit against the simulator running the program: a point corrected while the program runs
// is reached from its next motion on, and a link that breaks during enabling leaves controller
// and document agreeing point by point.
#include <nlohmann/json.hpp>

#include "base/command_env.h"
#include "base/strings.h"
#include "commands/hotedit/hotedit.h"
#include "controller/zintra_vars.h"
#include "it/client_fixture.h"
#include "program/declarations.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"
#include "support/scoped_env.h"

namespace velmora::it {
namespace {

using test::Crlf;

// HOME, P1, P2, P3, HOME, each in its fold.
const std::string kHotSrc = Crlf(
    "DEF HOTP( )\n"
    ";FOLD PTP HOME;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:HOME\nPTP XHOME\n"
    ";ENDFOLD\n"
    ";FOLD PTP P1;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:P1\nPTP XP1\n;ENDFOLD\n"
    ";FOLD LIN P2;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VLIN,%P 1:LIN, 2:P2\nLIN XP2\n;ENDFOLD\n"
    ";FOLD LIN P3;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VLIN,%P 1:LIN, 2:P3\nLIN XP3\n;ENDFOLD\n"
    ";FOLD PTP HOME;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:HOME\nPTP XHOME\n"
    ";ENDFOLD\n"
    "END\n");

// The points: poses the simulated arm takes at these axis values.
const char* const kHotAxes[] = {"{A1 10,A2 -80,A3 100,A4 20,A5 35,A6 -40}",
                                "{A1 5,A2 -80,A3 100,A4 20,A5 35,A6 -40}",
                                "{A1 2,A2 -75,A3 95,A4 20,A5 35,A6 -40}"};

// Fixture that writes a HOTP program into the simulator's cell and loads it into a document; its
// three E6POS points are poses the controller itself computes with FORWARD, so the simulated arm
// can reach each of them.
class HotEditOnline : public ClientTest {
 protected:
  void SetUp() override {
    // The base fixture runs first because the Value calls below already need the connected client.
    ClientTest::SetUp();
    std::string dat =
        "DEFDAT HOTP\r\n"
        "DECL E6AXIS XHOME={A1 0.0,A2 -90.0,A3 90.0,A4 0.0,A5 30.0,A6 0.0}\r\n";
    for (int i = 0; i < 3; ++i) {
      // FORWARD answers "{E6POS: ...}"; dropping its first 8 characters and putting back "{" turns
      // the answer into a declaration value.
      const std::string pose =
          "{" + Value(std::string("FORWARD (") + kHotAxes[i] + ",0)").substr(8);
      dat += "DECL E6POS XP" + std::to_string(i + 1) + "=" + pose + "\r\n";
      // Only XP3 gets the master MP3, and its X is kept so that each later check can expect
      // exactly p3_x_ + 2.5 or the file value.
      if (i == 2) dat += "DECL E6POS MP3=" + pose + "\r\n";
      if (i == 2) p3_x_ = ComponentValue(pose, "X ");
    }
    dat += "ENDDAT\r\n";
    dir_.Write("cell/NOXA/R1/PROGRAM/HOTP.SRC", kHotSrc);
    dir_.Write("cell/NOXA/R1/PROGRAM/HOTP.DAT", dat);
    test::SetEnv("VELMORA_HOME", (dir_.path() / "home").c_str());
    test::SetEnv("XDG_TEMPLATES_DIR", (dir_.path() / "templates").c_str());
    dir_.Write("home/registry.ini", "");
    // The hot edit settings and their tolerance section are read from this file.
    session_.settings.file = dir_.Write(
        "home/hotedit.ini", Crlf("[HOT_ONLINE_BASE_WORLD]\nXTolerance=20\nYTolerance=20\n"
                                 "ZTolerance=20\nATolerance=2\nBTolerance=2\nCTolerance=2\n"
                                 "XToleranceTmp=5\nYToleranceTmp=5\nZToleranceTmp=5\n"
                                 "AToleranceTmp=1\nBToleranceTmp=1\nCToleranceTmp=1\n"));
    session_.settings.only_tts = true;
    // The document is loaded from the same SRC and DAT text the cell holds, so the two start out
    // equal point by point.
    ASSERT_TRUE(LoadProgramIntoView(program_, view_, env_, dat, kHotSrc));
    program_.ProgramBaseName = "HOTP";
    program_.SrcFileName = "HOTP.SRC";
    // The controller is attached only after loading.
    env_.controller = &vars_;
  }

  // A BASE correction of `line` by X, enabled and confirmed.
  Outcome CorrectX(int line, const std::string& x) {
    // Runs the four hot edit steps in order (open, calculate, enable, confirm); each step works on
    // the session the previous one filled. Only X carries an offset; a text such as "2,5" ends up
    // as +2.5 on XP3, as the test below expects.
    HotEditFrame frame;
    EXPECT_TRUE(OpenHotEdit(program_, {line, line}, HotEditMode::kBase, session_, env_, &frame));
    HotEditCalculation calculation;
    EXPECT_TRUE(
        CalculateHotEdit(program_, session_, {x, "0", "0", "0", "0", "0"}, 0, env_, &calculation));
    EnableHotEditChanges(program_, session_, env_);
    return ConfirmHotEdit(program_, session_, env_, {});
  }

  // The simulator's trace is JSON whose "motions" array lists each motion the run has started,
  // with its target, value, reached position and done flag.
  nlohmann::json Trace() { return nlohmann::json::parse(sim_.Ctl({"trace"}).out); }

  CommandEnv env_;
  Program program_;
  ViewState view_;
  ZintraVars vars_{&client_};
  HotEditSession session_;
  double p3_x_ = 0;
};

// The program is stopped after at least two motions, HOME and XP1, and before the fourth, which
// goes to XP3, so the correction lands before that motion reads the point.
TEST_F(HotEditOnline, APointCorrectedWhileTheProgramRunsIsReachedOnItsNextMotion) {
  std::string name = "HOTP.SRC";
  ASSERT_TRUE(client_.SelectModul(name)) << client_.LastErrorText();
  ASSERT_EQ(sim_.Ctl({"run"}).exit_code, 0);
  ASSERT_TRUE(WaitFor([&] { return Trace()["motions"].size() >= 2; }));
  // Held during the correction so that the motion to P3 has not started yet.
  ASSERT_TRUE(client_.RobotLevelStop());
  ASSERT_LT(Trace()["motions"].size(), 4u);
  // Record 5 is the motion whose correction shows up in XP3 and MP3 below.
  ASSERT_TRUE(CorrectX(5, "2,5").ok()) << env_.messages.lines().back().result;
  ASSERT_EQ(sim_.Ctl({"run"}).exit_code, 0);
  ASSERT_TRUE(WaitFor([&] { return Value("$PRO_STATE1") == "#P_END"; }, std::chrono::seconds(20)));

  const nlohmann::json motions = Trace()["motions"];
  ASSERT_EQ(motions.size(), 5u) << motions.dump();
  std::vector<std::string> targets;
  for (const auto& motion : motions) targets.push_back(motion["target"]);
  EXPECT_EQ(targets, (std::vector<std::string>{"XHOME", "XP1", "XP2", "XP3", "XHOME"}));
  // Index 3 is the fourth motion, XP3: "value" is the point as the motion took it and
  // "reached_pos" where the arm arrived, so the check on the arm's position is looser.
  const nlohmann::json& p3 = motions[3];
  EXPECT_TRUE(p3["done"].get<bool>());
  EXPECT_NEAR(ComponentValue(p3["value"].get<std::string>(), "X "), p3_x_ + 2.5, 1e-6);
  EXPECT_NEAR(ComponentValue(p3["reached_pos"].get<std::string>(), "X "), p3_x_ + 2.5, 1e-3);
  // The data list, the master and the document agree.
  EXPECT_NEAR(ComponentValue(Value("XP3"), "X "), p3_x_ + 2.5, 1e-6);
  EXPECT_NEAR(ComponentValue(FindPointDecl(nullptr, program_.DatPositions(), "MP3"), "X "),
              p3_x_ + 2.5, 1e-6);
  // The session counts one correction made while online.
  EXPECT_EQ(session_.settings.online_corrections, 1);
}

// The simulator is stopped between calculating and enabling, so every write of the enabling step
// fails.
TEST_F(HotEditOnline, AControllerThatDiedBeforeEnablingKeepsTheDocumentAsTheCellHoldsIt) {
  HotEditFrame frame;
  ASSERT_TRUE(OpenHotEdit(program_, {3, 5}, HotEditMode::kBase, session_, env_, &frame));
  HotEditCalculation calculation;
  ASSERT_TRUE(
      CalculateHotEdit(program_, session_, {"1", "0", "0", "0", "0", "0"}, 0, env_, &calculation));
  sim_.Stop();
  EXPECT_FALSE(EnableHotEditChanges(program_, session_, env_).ok());
  EXPECT_TRUE(session_.run.error);
  int listed = 0;
  for (const MessageLine& line : env_.messages.lines())
    listed += Contains(line.result, "Failed_to_Update_Position") ? 1 : 0;
  EXPECT_EQ(listed, 4);  // XP1, XP2, XP3, MP3
  // What the cell's data list holds is what the document holds, point by point.
  const std::string cell_dat = test::ReadBytes(Cell("NOXA/R1/PROGRAM/HOTP.DAT"));
  // Since no write reached the controller, no point may be marked as holding its new value, and
  // the cell file must still match the document.
  for (const HotEditPoint& point : session_.run.points) {
    EXPECT_FALSE(point.at_new) << point.name;
    EXPECT_EQ(ComponentValue(FindPointDecl(nullptr, cell_dat, point.name), "X "),
              ComponentValue(FindPointDecl(nullptr, program_.DatPositions(), point.name), "X "))
        << point.name;
  }
  // Confirming after a failed enable reports failure and tells the user the points were not
  // changed.
  EXPECT_EQ(ConfirmHotEdit(program_, session_, env_, {}).status, Status::kFailed);
  EXPECT_TRUE(Contains(env_.messages.lines().back().result, " not "))
      << env_.messages.lines().back().result;
}

// Runs the command line twice against the simulator, once keeping the correction and once
// restoring, and reads the result back from the controller.
TEST_F(HotEditOnline, TheCommandLineKeepsOrRestoresOnTheController) {
  int line = 0;
  // Finds the record whose first point is XP3; the scan starts at record 2.
  for (int k = 2; k <= program_.LineCount(); ++k)
    if (program_.Record(k).Point1Name == "XP3") line = k;
  ASSERT_GT(line, 0);
  const std::vector<std::string> env = {"VELMORA_HOME=" + (dir_.path() / "home").string(),
                                        "XDG_TEMPLATES_DIR=" + (dir_.path() / "tpl").string()};
  auto run = [&](bool restore) {
    std::vector<std::string> args = {kCliBinary.string(),
                                     "--controller",
                                     sim_.address(),
                                     "hotedit",
                                     "HOTP.src",
                                     "--mode",
                                     "base",
                                     "--offset",
                                     "{X 0,Y 0,Z 1.5,A 0,B 0,C 0}",
                                     "--lines",
                                     std::to_string(line)};
    if (restore) args.push_back("--restore");
    return RunProgram(args, "", std::chrono::seconds(20), env);
  };
  // Value("XP3") is read only after $DATAPATH[] points at the program, so the reads below see the
  // data list of HOTP.
  ASSERT_TRUE(client_.SetVar("$DATAPATH[]", "\"/R1/HOTP.SRC\""));
  const double z = ComponentValue(Value("XP3"), "Z ");
  ProgramRun kept = run(false);
  ASSERT_EQ(kept.exit_code, 0) << kept.err;
  EXPECT_NEAR(ComponentValue(Value("XP3"), "Z "), z + 1.5, 1e-6);
  EXPECT_NEAR(ComponentValue(Value("MP3"), "Z "), z + 1.5, 1e-6);
  EXPECT_TRUE(Contains(kept.out, "XP3 new {")) << kept.out;
  // The second run moves Z from z+1.5 to z+3 and then puts back its own old value, z+1.5, so the
  // first run's change stays.
  ProgramRun restored = run(true);
  ASSERT_EQ(restored.exit_code, 0) << restored.err;
  // The second run started from the kept value and took its own correction back.
  EXPECT_NEAR(ComponentValue(Value("XP3"), "Z "), z + 1.5, 1e-6);
  EXPECT_TRUE(Contains(restored.out, "XP3 old {")) << restored.out;
  EXPECT_TRUE(Contains(restored.err, "Old values restored")) << restored.err;
}

}  // namespace
}  // namespace velmora::it
