// velmora-cli against the simulator: the ctl subcommands, and load and save through the
// controller with --controller.
#include <gtest/gtest.h>

#include <memory>

#include "base/strings.h"
#include "controller/line_connection.h"
#include "it/sim_fixture.h"

namespace velmora::it {
namespace {

using test::Crlf;
using test::ReadBytes;

// Builds a cell in a temporary folder and starts the simulator on it; the members are declared as
// dir_, cell_, sim_, so the constructor's use of each one follows the order they are built in.
class CliControllerTest : public ::testing::Test {
 protected:
  CliControllerTest() : cell_(BuildCell(dir_)), sim_(cell_) {}
  // An empty address means the simulator did not start.
  void SetUp() override { ASSERT_FALSE(sim_.address().empty()); }

  // velmora-cli with the controller taken from VELMORA_CONTROLLER.
  ProgramRun Cli(std::vector<std::string> args, const std::string& input = "") {
    // Each run gets the simulator's address, a home and templates folder inside the temporary
    // folder, English messages and a 20 second limit.
    args.insert(args.begin(), kCliBinary.string());
    return RunProgram(
        args, input, std::chrono::seconds(20),
        {"VELMORA_CONTROLLER=" + sim_.address(), "VELMORA_HOME=" + (dir_.path() / "home").string(),
         "XDG_TEMPLATES_DIR=" + (dir_.path() / "templates").string(), "VELMORA_LANG=en"});
  }

  test::TempDir dir_;
  fs::path cell_;
  SimProcess sim_;
};

TEST_F(CliControllerTest, CtlSubcommands) {
  // show prints just the value and a newline.
  ProgramRun run = Cli({"ctl", "show", "$PRO_STATE1"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "#P_FREE\n");

  run = Cli({"ctl", "set", "$NUMSTATE", "TRUE"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Cli({"ctl", "show", "$NUMSTATE"}).out, "TRUE\n");

  // dir prints paths relative to the folder asked for, with backslashes; the System folder is not
  // listed.
  run = Cli({"ctl", "dir", "\\R1\\"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.out.starts_with("PROGRAM\\MAKRO7.SRC\n")) << run.out;
  EXPECT_FALSE(Contains(run.out, "System\\")) << run.out;

  run = Cli({"ctl", "get", "prog1.src"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, ReadBytes(cell_ / "NOXA/R1/PROGRAM/PROG1.SRC"));

  // put takes the file from standard input and stores it with its CR LF ends intact.
  const std::string text = Crlf("DEF NEW5()\n\nEND\n");
  run = Cli({"ctl", "put", "NEW5.SRC"}, text);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadBytes(cell_ / "NOXA/R1/PROGRAM/NEW5.SRC"), text);  // byte for byte

  // select prints the full controller path and leaves the interpreter in #P_RESET; cancel returns
  // it to #P_FREE.
  run = Cli({"ctl", "select", "NEW5.SRC"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "NOXA:\\R1\\PROGRAM\\NEW5.SRC\n");
  EXPECT_EQ(Cli({"ctl", "show", "$PRO_STATE1"}).out, "#P_RESET\n");
  EXPECT_EQ(Cli({"ctl", "cancel"}).exit_code, 0);
  EXPECT_EQ(Cli({"ctl", "show", "$PRO_STATE1"}).out, "#P_FREE\n");
}

TEST_F(CliControllerTest, CtlRefusalsAndUsage) {
  // Exit code 1 marks a refusal by the controller or a failed operation, 2 a usage error.
  ProgramRun run = Cli({"ctl", "show", "NOPE"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(
      run.err.starts_with("velmora-cli ctl show: Error: bDBCause=False , "
                          "bstrCause=VAR_UNKNOWN"))
      << run.err;
  run = Cli({"ctl", "get", "NONE.SRC"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "velmora-cli ctl get: NONE.SRC: no such file on the controller\n");
  EXPECT_EQ(Cli({"ctl"}).exit_code, 2);
  EXPECT_EQ(Cli({"ctl", "set", "ONLYNAME"}).exit_code, 2);
  // A name without .src is refused before the controller is asked; with .src the controller's own
  // MODULE_NOT_FOUND comes back.
  run = Cli({"ctl", "select", "weld_seam"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err,
            "velmora-cli ctl select: \"weld_seam\" is not a program file name (NAME.src)\n");
  run = Cli({"ctl", "select", "weld_seam.src"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, "MODULE_NOT_FOUND")) << run.err;
}

// A controller that cannot be reached says why: nothing listening, an address that is none, a
// controller with no room for another connection.
TEST_F(CliControllerTest, ConnectionFailuresSayWhy) {
  // Declared outside the loop so the 64 connections stay open for both runs of the last case.
  std::vector<std::unique_ptr<LineConnection>> holders;
  struct Case {
    std::string address;
    std::string err;
  } cases[] = {
      {"127.0.0.1:1",
       "velmora-cli: no link to the controller: cannot connect to 127.0.0.1:1: Connection "
       "refused\n"},
      {"nonsense",
       "velmora-cli: no link to the controller: malformed controller address \"nonsense\" "
       "(expected host:port)\n"},
      {sim_.address(),
       "velmora-cli: no link to the controller: the controller refused the connection: the "
       "controller serves at most 64 connections (TOO_MANY_CONNECTIONS)\n"},
  };
  for (const Case& c : cases) {
    if (c.address == sim_.address()) {
      // 64 clients that hold a service fill the controller's table.
      for (int i = 0; i < 64; ++i) {
        holders.push_back(std::make_unique<LineConnection>());
        std::string reason;
        ASSERT_TRUE(holders.back()->Connect(sim_.address(), std::chrono::seconds(5), &reason));
        ASSERT_TRUE(holders.back()
                        ->Call({{"service", "var"}, {"op", "create"}, {"args", {{"client", "t"}}}},
                               std::chrono::seconds(5), &reason)
                        .has_value())
            << reason;
      }
    }
    // Each address is tried through a ctl command and through a view with --controller, and both
    // must print the same error line.
    for (const char* verb : {"--controller", "ctl"}) {
      ProgramRun run = std::string(verb) == "ctl"
                           ? Cli({"--controller", c.address, "ctl", "show", "$PRO_STATE1"})
                           : Cli({"--controller", c.address, "view", "PROG1.src"});
      EXPECT_EQ(run.exit_code, 1) << c.address;
      EXPECT_EQ(run.err, c.err) << verb;
    }
  }
}

TEST_F(CliControllerTest, LoadAndSaveThroughTheController) {
  const fs::path dat = cell_ / "NOXA/R1/PROGRAM/PROG1.DAT";
  const fs::path src = cell_ / "NOXA/R1/PROGRAM/PROG1.SRC";
  const std::string dat_before = ReadBytes(dat);
  ProgramRun run = Cli({"--controller", "view", "PROG1.src"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The load report goes to standard error, the program text to standard output.
  EXPECT_EQ(run.err, "[010] Load: OK\n");
  EXPECT_TRUE(Contains(run.out, "XP1")) << run.out;

  // The controller's program is selected: save deselects it, writes, and restarts the control
  // level; the --out folder is not used.
  ASSERT_EQ(sim_.Ctl({"set", "$PRO_STATE1", "#P_FREE"}).exit_code, 0);
  // Here the address follows --controller explicitly.
  run = Cli({"save", "PROG1.src", "--out", (dir_.path() / "out").string(), "--controller",
             sim_.address()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, "[020] Save: saved")) << run.err;
  EXPECT_FALSE(fs::exists(dir_.path() / "out"));
  EXPECT_EQ(ReadBytes(dat), dat_before);  // loaded and saved without edits: unchanged
  EXPECT_EQ(ReadBytes(src), Crlf("DEF PROG1()\nPTP XP1\nEND\n"));
  // The simulator's state lists SPS.SUB again once the control level restarts.
  EXPECT_TRUE(Contains(sim_.Ctl({"state"}).out, "SPS.SUB")) << "control level restarted";
  EXPECT_TRUE(Contains(run.err, "--out is not used: the pair goes back to the controller"))
      << run.err;

  // Through the controller no --out is needed; the save's status decides the exit code.
  run = Cli({"--controller", "shift", "PROG1.src", "--mode", "Base", "--offset",
             "{X 10,Y 0,Z 0,A 0,B 0,C 0}"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, "shift: 0 points shifted")) << run.err;  // no motion fold
  EXPECT_TRUE(Contains(run.err, "[020] Save: saved")) << run.err;

  run = Cli({"--controller", "view", "NONE.src"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, "No source file (.src) found NONE.src")) << run.err;
  // USERPROG.SRC has no data file in the cell, which view refuses; MAKRO7.SRC is accepted without
  // one.
  run = Cli({"--controller", "view", "USERPROG.SRC"});  // a source without data file
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, "No data file (.dat) found")) << run.err;
  run = Cli({"--controller", "view", "MAKRO7.SRC"});  // a macro needs no data file
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // ... and gets none written when it is saved.
  const std::string makro_dat = "DEFDAT MAKRO7\r\nDECL INT KEEP=1\r\nENDDAT\r\n";
  // The data file is written in a temporary folder and copied into the cell, so MAKRO7 has a data
  // file when it is saved.
  test::TempDir extra;
  std::filesystem::copy_file(extra.Write("MAKRO7.DAT", makro_dat),
                             cell_ / "NOXA/R1/PROGRAM/MAKRO7.DAT");
  run = Cli({"--controller", "save", "MAKRO7.SRC"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Saving the macro leaves its data file byte for byte.
  EXPECT_EQ(ReadBytes(cell_ / "NOXA/R1/PROGRAM/MAKRO7.DAT"), makro_dat);
}

}  // namespace
}  // namespace velmora::it

namespace velmora::it {
namespace {

// diff with one side on the controller: ctl:NAME reads the controller's copy, a path the disk.
TEST_F(CliControllerTest, DiffComparesTheControllersCopyWithADiskCopy) {
  // Both sides name the same controller file in different spellings, so no difference is found and
  // the exit code is 0.
  ProgramRun run = Cli({"--controller", "diff", "ctl:PROG1", "ctl:prog1.src"});
  EXPECT_EQ(run.exit_code, 0) << run.err;

  test::TempDir disk;
  // The disk copy differs only in XP1's X, 1500.0 against 1510.0, which diff reports as dX 10.000
  // with exit code 1.
  const std::string dat = ReplaceFirst(ReadBytes(cell_ / "NOXA/R1/PROGRAM/PROG1.DAT"),
                                       "XP1={X 1500.0,", "XP1={X 1510.0,");
  disk.Write("PROG1.dat", dat);
  const fs::path src = disk.Write("PROG1.src", ReadBytes(cell_ / "NOXA/R1/PROGRAM/PROG1.SRC"));
  run = Cli({"--controller", "diff", "ctl:PROG1", src.string()});
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_TRUE(run.out.starts_with("changed XP1 (E6POS): dX 10.000 dY 0.000 dZ 0.000")) << run.out;

  // Without --controller a controller side is a usage error.
  run = Cli({"diff", "ctl:PROG1", src.string()});
  // Without --controller a ctl: side is a usage error, exit code 2.
  EXPECT_EQ(run.exit_code, 2) << run.err;
}

}  // namespace
}  // namespace velmora::it
