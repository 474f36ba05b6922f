// velmora-cli blockchange, run in-process on the TP_BASIS fixture program.
#include <gtest/gtest.h>

#include "base/strings.h"
#include "cli/in_process_cli.h"
#include "commands/edit/edit_fixtures.h"

namespace velmora::blockchange_cli_test {
namespace {

namespace fs = std::filesystem;

// Fixture on the BASIS_PATH program, whose changed pair is written to out_.
class BlockChangeCommand : public test::InProcessCli {
 protected:
  BlockChangeCommand() : InProcessCli("BASIS_PATH", test::kBasisSrc, test::kBasisDat) {}
  std::string Src() const { return test::ReadBytes(fs::path(out_) / "BASIS_PATH.src"); }
};

TEST_F(BlockChangeCommand, ChangesTheRecordsAndWritesAPairThatReloads) {
  // --lines counts records as the view numbers them; 3-7 covers four motions.
  EXPECT_EQ(
      Run({"blockchange", src_, "--lines", "3-7", "--vel", "50", "--acc", "30", "--out", out_}),
      cli::kExitOk)
      << err_;
  EXPECT_TRUE(Contains(err_, "blockchange: 4 motions changed, 0 left unchanged")) << err_;
  EXPECT_TRUE(Contains(Src(), "PTP P1 CONT Vel=50 % PDAT1")) << Src();
  // VEL 50 is a percentage only a PTP takes, so the LIN keeps 0.2 m/s in its fold and its LDAT,
  // while ACC 30 reaches both.
  EXPECT_TRUE(Contains(Src(), "LIN P2 Vel=0.2 m/s")) << Src();  // a PTP velocity is no LIN's
  EXPECT_TRUE(Contains(Dat(), "DECL PDAT PPDAT1={VEL 50,ACC 30,APO_DIST 100.0}")) << Dat();
  EXPECT_TRUE(Contains(Dat(), "DECL LDAT LCPDAT3={VEL 0.2,ACC 30,APO_DIST 100.0}")) << Dat();
  // The written pair must load again and keep its records intact.
  test::Loaded reloaded(Dat(), Src());
  test::ExpectReloadsIntact(reloaded.program);
}

TEST_F(BlockChangeCommand, ApproximationAndToolOfOneRecord) {
  EXPECT_EQ(
      Run({"blockchange", src_, "--lines", "4", "--cont", "false", "--tool", "3", "--out", out_}),
      cli::kExitOk)
      << err_;
  // --cont false drops CONT from the fold text and the motion line becomes plain "PTP XP1". --tool
  // 3 goes both into the fold's Tool[3] and into the FDAT's TOOL_NO.
  EXPECT_TRUE(Contains(Src(), ";FOLD PTP P1 Vel=100 % PDAT1 Tool[3] Base[2];")) << Src();
  EXPECT_TRUE(Contains(Src(), "PTP XP1\r\n")) << Src();
  EXPECT_TRUE(Contains(Dat(), "DECL FDAT FP1={TOOL_NO 3,BASE_NO 2,IPO_FRAME #BASE}")) << Dat();
}

TEST_F(BlockChangeCommand, RefusesBadValuesAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--lines", "4", "--vel", "150"}, "--vel \"150\" refused"},
      {{"--lines", "5", "--vel", "3"}, "--vel \"3\" refused"},
      {{"--tool", "17"}, "--tool \"17\" refused"},
      {{"--cont", "maybe"}, "--cont \"maybe\" refused"},
      {{"--lines", "4"}, "give at least one of"},
      {{"--lines", "99", "--acc", "5"}, "--lines must be"},
  };
  for (const Case& c : cases) {
    // Every case shares the subcommand, the source and --out, followed by its own options.
    std::vector<std::string> args = {"blockchange", src_, "--out", out_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), cli::kExitUsage) << c.says;
    EXPECT_TRUE(Contains(err_, c.says)) << err_;
    // A usage refusal writes no pair.
    EXPECT_FALSE(fs::exists(fs::path(out_) / "BASIS_PATH.dat")) << c.says;
  }
  // Records 2-3 hold no motion, which is a refusal rather than a usage error.
  EXPECT_EQ(Run({"blockchange", src_, "--lines", "2-3", "--acc", "5", "--out", out_}),
            cli::kExitRefused);
  EXPECT_TRUE(Contains(err_, "hold no motion")) << err_;
}

}  // namespace
}  // namespace velmora::blockchange_cli_test
