// velmora-cli mirror-file, run in-process on the geometry fixture program.
#include <gtest/gtest.h>

#include "base/strings.h"
#include "cli/in_process_cli.h"
#include "geometry/shift_fixture.h"

namespace velmora::mirror_file_command_test {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;

// Fixture on SHIFTFIX. mirror-file writes its new pair beside the source, not into out_.
class MirrorFileCommand : public test::InProcessCli {
 protected:
  MirrorFileCommand() : InProcessCli("SHIFTFIX", test::kShiftSrc, test::kShiftDat) {}
  // A file beside the source.
  std::string In(const std::string& file) const {
    return ReadBytes(fs::path(src_).parent_path() / file);
  }
};

TEST_F(MirrorFileCommand, WritesTheMirroredPairBesideTheSource) {
  // --to names the new program, which renames DEF and DEFDAT. --comment becomes an &COMMENT line
  // ahead of DEF.
  ASSERT_EQ(Run({"mirror-file", src_, "--to", "SHIFTFIX_MIRROR", "--comment", "left cell"}),
            cli::kExitOk)
      << err_;
  EXPECT_TRUE(In("SHIFTFIX_MIRROR.src").starts_with("&COMMENT left cell\r\nDEF SHIFTFIX_MIRROR( )"))
      << In("SHIFTFIX_MIRROR.src");
  const std::string dat = In("SHIFTFIX_MIRROR.dat");
  EXPECT_TRUE(dat.starts_with("DEFDAT SHIFTFIX_MIRROR\r\n")) << dat;
  // Mirroring negates Y: XP2's Y 10 becomes -10 and XP3's Y 50 becomes -50.
  EXPECT_TRUE(Contains(dat, "XP2={X 200,Y -10")) << dat;
  EXPECT_TRUE(Contains(dat, "XP3={X 300,Y -50")) << dat;
}

TEST_F(MirrorFileCommand, LinesMirrorOnlyThosePoints) {
  // Only record 4's points are mirrored; XP3 keeps Y 50 unchanged, yet the new program is still
  // renamed.
  ASSERT_EQ(Run({"mirror-file", src_, "--to", "HALF", "--lines", "4"}), cli::kExitOk) << err_;
  const std::string dat = In("HALF.dat");
  EXPECT_TRUE(Contains(dat, "XP2={X 200,Y -10")) << dat;
  EXPECT_TRUE(Contains(dat, "DECL E6POS XP3={X 300,Y 50,Z 0,A 0,B 0,C 0,S 2,T 35}\r\n")) << dat;
  EXPECT_TRUE(Contains(In("HALF.src"), "DEF HALF( )")) << In("HALF.src");
}

TEST_F(MirrorFileCommand, RefusalsWriteNothing) {
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"--to", std::string(25, 'A')}, cli::kExitRefused},
      {{"--to", "1ABC"}, cli::kExitRefused},
      {{"--to", "AB-C", "--lines", "4"}, cli::kExitRefused},
      {{"--to", "GOOD", "--comment", "a.b"}, cli::kExitUsage},
      {{"--to", "GOOD", "--lines", "99"}, cli::kExitUsage},
  };
  // Sorted listing of the source's folder, so comparisons do not depend on directory iteration
  // order.
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(src_).parent_path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = files();
  for (const auto& c : cases) {
    std::vector<std::string> args = {"mirror-file", src_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), c.code) << c.args[1] << err_;
    // An unchanged listing shows that no file was created by the failed run.
    EXPECT_EQ(files(), before) << c.args[1];
  }
}

TEST_F(MirrorFileCommand, AnExistingProgramIsReplacedOnlyWithReplace) {
  ASSERT_EQ(Run({"mirror-file", src_, "--to", "OTHER"}), cli::kExitOk) << err_;
  const std::string first = In("OTHER.dat");
  // Writing over an existing program without --replace is refused and leaves its data file as it
  // was.
  EXPECT_EQ(Run({"mirror-file", src_, "--to", "OTHER", "--lines", "4"}), cli::kExitRefused);
  EXPECT_EQ(In("OTHER.dat"), first);
  // With --replace it is overwritten. Mirroring only record 4 gives content different from the
  // full mirror.
  EXPECT_EQ(Run({"mirror-file", src_, "--to", "OTHER", "--lines", "4", "--replace"}), cli::kExitOk)
      << err_;
  EXPECT_NE(In("OTHER.dat"), first);
}

}  // namespace
}  // namespace velmora::mirror_file_command_test
