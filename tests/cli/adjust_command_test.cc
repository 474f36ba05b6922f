// velmora-cli adjust over a cell folder on disk, run in-process.
#include <gtest/gtest.h>

#include "base/strings.h"
#include "cli/in_process_cli.h"
#include "commands/adjust/adjust_cell.h"

namespace velmora {
namespace {

// Fixture for a cell folder. The base fixture writes PROG1's pair under in/, and the constructor
// adds $CONFIG.DAT and a lower-case prog2 pair beside it, so adjust finds two programs and a
// config in one folder.
class AdjustCommand : public test::InProcessCli {
 protected:
  AdjustCommand() : InProcessCli("PROG1", test::kProg1Src, test::kProg1Dat) {
    // adjust takes the in/ folder itself as its directory argument, not a single source file.
    cell_ = (dir_.path() / "in").string();
    dir_.Write("in/$CONFIG.DAT", test::kConfig);
    dir_.Write("in/prog2.src", test::kProg2Src);
    dir_.Write("in/prog2.dat", test::kProg2Dat);
  }
  // adjust writes in place, so its results are read back from the cell folder and not from out_.
  std::string File(const std::string& name) const {
    return test::ReadBytes(dir_.path() / "in" / name);
  }
  std::string cell_;
};

TEST_F(AdjustCommand, MovesThePointsOfEveryProgramAndWritesTheFrame) {
  ASSERT_EQ(
      Run({"adjust", cell_, "--tool", "1", "--to", "1", "--frame", "{X 0,Y 0,Z 260,A 0,B 0,C 0}"}),
      cli::kExitOk)
      << err_;
  // Both programs are reported, PROG2 in upper case though its files are lower-case. With --tool
  // only points change, so no motion is renumbered.
  EXPECT_EQ(out_text_,
            "PROG1: 5 points changed, 0 motions renumbered\n"
            "PROG2: 2 points changed, 0 motions renumbered\n");
  EXPECT_TRUE(Contains(File("PROG1.dat"), "DECL E6POS XP1={X 100,Y 0,Z 40,")) << File("PROG1.dat");
  // The --frame value lands in TOOL_DATA[1] of $CONFIG.DAT, ending in CRLF.
  EXPECT_TRUE(Contains(File("$CONFIG.DAT"), "TOOL_DATA[1]={X 0,Y 0,Z 260,A 0,B 0,C 0}\r\n"));
}

TEST_F(AdjustCommand, ProgramsAndTheTargetsCurrentFrame) {
  // Base 2 to base 1 with base 1's frame, in PROG2 only.
  ASSERT_EQ(Run({"adjust", cell_, "--base", "2", "--to", "1", "--programs", "pro?2"}), cli::kExitOk)
      << err_;
  // The --programs glob "pro?2" selects only PROG2. No --frame is given, so base 1's frame as it
  // stands is used, and the config stays byte-identical.
  EXPECT_EQ(out_text_, "PROG2: 1 points changed, 1 motions renumbered\n");
  EXPECT_EQ(File("PROG1.dat"), test::kProg1Dat);
  EXPECT_TRUE(Contains(File("prog2.src"), ";FOLD SPOT, Q1, TOOLNO=1, BASENO=1,"));
  // Base 2 at Y 500 to base 1 at X 800: the point stands where it stood in the cell.
  EXPECT_TRUE(Contains(File("prog2.dat"), "DECL E6POS XQ1={X -790,Y 520,Z 30,"))
      << File("prog2.dat");
  EXPECT_EQ(File("$CONFIG.DAT"), test::kConfig);
}

TEST_F(AdjustCommand, UsageAndRefusals) {
  // Each case expects a usage error for a missing --tool/--base, both given, target 5, or no
  // folder. It expects a refusal for a malformed --frame or an unreadable --config.
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"adjust", "DIR", "--to", "1"}, cli::kExitUsage},
      {{"adjust", "DIR", "--tool", "1", "--base", "1", "--to", "1"}, cli::kExitUsage},
      {{"adjust", "DIR", "--tool", "1", "--to", "5"}, cli::kExitUsage},
      {{"adjust", "--tool", "1", "--to", "1"}, cli::kExitUsage},
      {{"adjust", "DIR", "--tool", "1", "--to", "1", "--frame", "{X 1}"}, cli::kExitRefused},
      {{"adjust", "DIR", "--tool", "1", "--to", "1", "--config", "/nonexistent/$CONFIG.DAT"},
       cli::kExitRefused},
  };
  for (Case& c : cases) {
    // "DIR" is a placeholder swapped for the fixture's cell folder.
    for (std::string& arg : c.args)
      if (arg == "DIR") arg = cell_;
    EXPECT_EQ(Run(c.args), c.code) << c.args.back() << err_;
  }
  // None of the failed runs touched the program or the config.
  EXPECT_EQ(File("PROG1.dat"), test::kProg1Dat);
  EXPECT_EQ(File("$CONFIG.DAT"), test::kConfig);
}

}  // namespace
}  // namespace velmora
