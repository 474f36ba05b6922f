// velmora-cli refshift, run in-process on the geometry fixture program (without a controller).
#include <gtest/gtest.h>

#include "cli/in_process_cli.h"
#include "geometry/shift_fixture.h"

namespace velmora::refshift_command_test {
namespace {

namespace fs = std::filesystem;

// Fixture on SHIFTFIX with no controller, so refshift can only write to out_.
class RefShiftCommand : public test::InProcessCli {
 protected:
  RefShiftCommand() : InProcessCli("SHIFTFIX", test::kShiftSrc, test::kShiftDat) {}
};

TEST_F(RefShiftCommand, RefusalsWriteNothing) {
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"--reference", "REF_3POINT", "--out", out_}, cli::kExitUsage},
      {{"--reference", "REF_2POINT"}, cli::kExitUsage},  // neither --out nor --controller
      {{"--reference", "REF_2POINT", "--lines", "99", "--out", out_}, cli::kExitUsage},
      {{"--reference", "ref_2point", "--out", out_}, cli::kExitRefused},  // none taught
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"refshift", src_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), c.code) << c.args[1] << err_;
    // out_ stays empty after every refusal.
    EXPECT_TRUE(fs::is_empty(out_)) << c.args[1];
  }
  // Only the last run's standard error, the refusal, is checked for a [300] message.
  EXPECT_NE(err_.find("[300]"), std::string::npos) << err_;
}

}  // namespace
}  // namespace velmora::refshift_command_test
