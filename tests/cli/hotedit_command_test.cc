// velmora-cli hotedit without a controller: the correction goes into the pair written to --out,
// within the limits of hotedit.ini.
#include <gtest/gtest.h>

#include "base/strings.h"
#include "cli/in_process_cli.h"
#include "commands/edit/edit_fixtures.h"

namespace velmora {
namespace {

class HotEditCommand : public test::InProcessCli {
 protected:
  // hotedit.ini is written under VELMORA_HOME. The tests expect a maximum X of 2 in base mode and
  // 1 in TTS mode, the *ToleranceTmp values of each section. registry.ini is present but empty.
  HotEditCommand() : InProcessCli("BASIS_PATH", test::kBasisSrc, test::kBasisDat) {
    dir_.Write("home/hotedit.ini",
               test::Crlf("[HOTEDIT]\nXTolerance=50\nXToleranceTmp=2\nYToleranceTmp=2\n"
                          "ZToleranceTmp=2\nAToleranceTmp=2\nBToleranceTmp=2\nCToleranceTmp=2\n"
                          "[HOTEDIT_TTS]\nXToleranceTmp=1\nYToleranceTmp=1\nZToleranceTmp=1\n"));
    dir_.Write("home/registry.ini", "");
  }
  // True when a data file was written to out_.
  bool Written() const {
    return std::filesystem::exists(std::filesystem::path(out_) / "BASIS_PATH.dat");
  }
};

TEST_F(HotEditCommand, CorrectsWithinTheLimitsOrWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string in_dat;   // "" when nothing is written
    std::string message;  // on standard error
  } cases[] = {
      {{"--mode", "base", "--offset", "{X 1.5,Y 0,Z 0,A 0,B 0,C 0}", "--lines", "4"},
       cli::kExitOk,
       "DECL E6POS XP1={X 101.5,Y 200,Z 300,",
       "[300] HotEdit: Point XP1 shifted"},
      {{"--mode", "BASE", "--offset", "{X 3,Y 0,Z 0,A 0,B 0,C 0}", "--lines", "4"},
       cli::kExitRefused,
       "",
       "[340] HotEdit: Maximum X value is 2"},
      {{"--mode", "base", "--offset", "{X 1,Y 0,Z 0,A 0,B 0,C 0}", "--lines", "3-4"},
       cli::kExitRefused,
       "",
       "[400] HotEdit: HOME-P: change not possible"},
  };
  for (const Case& c : cases) {
    // out_ is emptied before each case so that Written reflects only that run.
    std::filesystem::remove_all(out_);
    std::filesystem::create_directories(out_);
    std::vector<std::string> args = {"hotedit", src_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--out", out_});
    EXPECT_EQ(Run(args), c.code) << err_;
    EXPECT_TRUE(Contains(err_, c.message)) << err_;
    if (c.in_dat.empty()) {
      EXPECT_FALSE(Written()) << c.args[1];
    } else {
      EXPECT_TRUE(Contains(Dat(), c.in_dat)) << Dat();
      // The new position is also printed on standard output; only the first case writes.
      EXPECT_TRUE(Contains(out_text_, "XP1 new {X 101.5,Y 200,Z 300,")) << out_text_;
    }
  }
}

TEST_F(HotEditCommand, TtsClampsAndGoesOn) {
  std::string src = test::kBasisSrc;
  // In LIN P2's fold the first %CMOVE after the fold is replaced by %CARC_ON, and TTS mode is run
  // on that altered record.
  src.replace(src.find("%CMOVE", src.find(";FOLD LIN P2")), 6, "%CARC_ON");
  dir_.Write("in/BASIS_PATH.src", src);
  // X 3 is over the TTS limit of 1, so the exit is a refusal.
  EXPECT_EQ(Run({"hotedit", src_, "--mode", "tts", "--offset", "{X 3,Y 0,Z 0,A 0,B 0,C 0}",
                 "--lines", "5", "--out", out_}),
            cli::kExitRefused)
      << err_;
  // Even so, the limit is reported, XP2 is still shifted and a pair is written.
  EXPECT_TRUE(Contains(err_, "[342] HotEdit: Maximum X value is 1")) << err_;
  EXPECT_TRUE(Contains(err_, "Point XP2 shifted")) << err_;
  EXPECT_TRUE(Written());
  // The written XP2 is not the value "X 110.0,Y 200.0".
  EXPECT_FALSE(Contains(Dat(), "DECL E6POS XP2={X 110.0,Y 200.0,")) << Dat();
}

}  // namespace
}  // namespace velmora
