// velmora-cli shift and mirror, run in-process on the geometry fixture program.
#include <gtest/gtest.h>

#include "base/strings.h"
#include "cli/in_process_cli.h"
#include "geometry/shift_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Fixture on SHIFTFIX; shift and mirror write their pair into out_.
class ShiftMirrorCommand : public test::InProcessCli {
 protected:
  ShiftMirrorCommand() : InProcessCli("SHIFTFIX", test::kShiftSrc, test::kShiftDat) {}
};

TEST_F(ShiftMirrorCommand, ShiftWritesThePairAndListsTheMessages) {
  // The single-record range 2-2 shifts only XP1, from X 100 to 110; XP2 keeps X 200.
  EXPECT_EQ(Run({"shift", src_, "--mode", "base", "--offset", "{X 10,Y 0,Z 0,A 0,B 0,C 0}",
                 "--lines", "2-2", "--out", out_}),
            cli::kExitOk)
      << err_;
  EXPECT_NE(Dat().find("DECL E6POS XP1={X 110,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}\r\n"),
            std::string::npos);
  EXPECT_NE(Dat().find("DECL E6POS XP2={X 200,"), std::string::npos);
  EXPECT_TRUE(fs::exists(fs::path(out_) / "SHIFTFIX.src"));

  // Every record: the E6AXIS and HOME points are listed and skipped; every point that can be
  // shifted was, so the answer is success, with a summary.
  EXPECT_EQ(
      Run({"shift", src_, "--mode", "tcp", "--offset", "{X 0,Y 0,Z 5,A 0,B 0,C 0}", "--out", out_}),
      cli::kExitOk)
      << err_;
  // [222] is the message for skipped points.
  EXPECT_TRUE(Contains(err_, "[222]")) << err_;
  EXPECT_TRUE(Contains(err_,
                       "shift: 4 points shifted, 2 skipped (HOME: 1, axis values: 1), 0 "
                       "failed\n"))
      << err_;
  EXPECT_NE(Dat().find("DECL E6POS XP1={X 100,Y 0,Z 5,"), std::string::npos);
}

TEST_F(ShiftMirrorCommand, LinesTakeOneRecordAndModeIgnoresCase) {
  // Record 4 holds XP2 alone, and "BASE" is accepted like "base".
  EXPECT_EQ(Run({"shift", src_, "--mode", "BASE", "--offset", "{X 10,Y 0,Z 0,A 0,B 0,C 0}",
                 "--lines", "4", "--out", out_}),
            cli::kExitOk)
      << err_;
  EXPECT_NE(Dat().find("DECL E6POS XP1={X 100,"), std::string::npos);
  EXPECT_NE(Dat().find("DECL E6POS XP2={X 210,"), std::string::npos);
  EXPECT_TRUE(Contains(err_, "shift: 1 points shifted, 0 skipped")) << err_;
}

TEST_F(ShiftMirrorCommand, OffsetsNotOfTheDocumentedFormOrRangeAreRefused) {
  const char* offsets[] = {
      "{X 1O,Y 0,Z 0,A 0,B 0,C 0}",     // a letter O for a zero
      "X=10",                           // another form
      "{X 10,5,Z 0,A 0,B 0,C 0}",       // a component without its name
      "{Z 5}",                          // components missing
      "{Y 0,X 1,Z 0,A 0,B 0,C 0}",      // out of order
      "{X 1,Y 0,Z 0,A 0,B 0,C 0} x",    // text after the end
      "{X 1,Y 0,Z 0,A 0,B 0,C 0,S 2}",  // more than six
      "{X 0x10,Y 0,Z 0,A 0,B 0,C 0}",   // not decimal
      "{X nan,Y 0,Z 0,A 0,B 0,C 0}",    // not finite
      "{X inf,Y 0,Z 0,A 0,B 0,C 0}",
      "{X 1E999,Y 0,Z 0,A 0,B 0,C 0}",
      "{X 1E308,Y 0,Z 0,A 0,B 0,C 0}",  // beyond any reach
      "{X 0,Y 0,Z -100001,A 0,B 0,C 0}",
      "{X 0,Y 0,Z 0,A 0,B 361,C 0}",  // more than a turn
  };
  for (const char* offset : offsets) {
    // Each malformed offset is a usage error reported as "shift: --offset", and nothing is
    // written.
    EXPECT_EQ(Run({"shift", src_, "--mode", "base", "--offset", offset, "--out", out_}),
              cli::kExitUsage)
        << offset;
    EXPECT_TRUE(Contains(err_, "shift: --offset")) << offset << "\n" << err_;
    EXPECT_FALSE(fs::exists(fs::path(out_) / "SHIFTFIX.dat")) << offset;
  }
  // The documented form, with spaces around the separators and a sign.
  EXPECT_EQ(Run({"shift", src_, "--mode", "base", "--offset",
                 "{ X -1.5e1 , Y +0,Z 0,A 360,B 0,C -360 }", "--lines", "2", "--out", out_}),
            cli::kExitOk)
      << err_;
  // X -1.5e1 is -15, so XP1 goes from 100 to 85. A 360 and C -360 are at the accepted limit of a
  // full turn.
  EXPECT_NE(Dat().find("DECL E6POS XP1={X 85,"), std::string::npos) << Dat();
}

TEST_F(ShiftMirrorCommand, APointBeyondAnyReachStaysAndFails) {
  // XP2 is set to X 1.7E308, so adding 10 passes any reach.
  dir_.Write("in/SHIFTFIX.dat", ReplaceFirst(test::kShiftDat, "XP2={X 200,", "XP2={X 1.7E308,"));
  EXPECT_EQ(Run({"shift", src_, "--mode", "base", "--offset", "{X 10,Y 0,Z 0,A 0,B 0,C 0}",
                 "--lines", "2-4", "--out", out_}),
            cli::kExitRefused);
  // A point that fails makes the exit a refusal, yet the pair is still written with XP1 shifted
  // and XP2 unchanged.
  EXPECT_TRUE(Contains(err_,
                       "shift: 1 points shifted, 0 skipped (HOME: 0, axis values: 0), 1 "
                       "failed: XP2\n"))
      << err_;
  EXPECT_NE(Dat().find("DECL E6POS XP1={X 110,"), std::string::npos);
  EXPECT_NE(Dat().find("DECL E6POS XP2={X 1.7E308,"), std::string::npos);
}

TEST_F(ShiftMirrorCommand, UsageErrors) {
  // The cases are axis mode, a reversed range, a missing --out, an unknown mode and a mirror range
  // beyond the program, all usage errors, and none writes a pair.
  EXPECT_EQ(Run({"shift", src_, "--mode", "axis", "--offset", "{A1 1,A2 0,A3 0,A4 0,A5 0,A6 0}",
                 "--out", out_}),
            cli::kExitUsage);
  EXPECT_EQ(Run({"shift", src_, "--mode", "base", "--offset", "{X 1,Y 0,Z 0,A 0,B 0,C 0}",
                 "--lines", "5-3", "--out", out_}),
            cli::kExitUsage);
  EXPECT_EQ(Run({"shift", src_, "--mode", "base", "--offset", "{X 1,Y 0,Z 0,A 0,B 0,C 0}"}),
            cli::kExitUsage);
  EXPECT_TRUE(Contains(err_, "--out DIR is required")) << err_;
  EXPECT_EQ(Run({"shift", src_, "--mode", "sideways", "--offset", "{X 1}", "--out", out_}),
            cli::kExitUsage);
  EXPECT_EQ(Run({"mirror", src_, "--lines", "1-99", "--out", out_}), cli::kExitUsage);
  EXPECT_FALSE(fs::exists(fs::path(out_) / "SHIFTFIX.dat"));
}

TEST_F(ShiftMirrorCommand, MirrorTheWholeDataFileOrTheRecordsPoints) {
  // Without --lines every point in the data file is mirrored, including XS3 and MP3: Y 50 becomes
  // -50.
  EXPECT_EQ(Run({"mirror", src_, "--out", out_}), cli::kExitOk) << err_;
  EXPECT_NE(Dat().find("DECL E6POS XS3={X 500,Y -50,Z 0,A 0,B 0,C 0,S 6,T 59}"), std::string::npos);
  EXPECT_NE(Dat().find("DECL E6POS MP3={X 300,Y -50,"), std::string::npos);

  EXPECT_EQ(Run({"mirror", src_, "--lines", "2-4", "--out", out_}), cli::kExitOk) << err_;
  EXPECT_NE(Dat().find("DECL E6POS XP2={X 200,Y -10,"), std::string::npos);
  // XS3 is outside records 2-4 and keeps Y 50.
  EXPECT_NE(Dat().find("DECL E6POS XS3={X 500,Y 50,"), std::string::npos);  // outside the range
}

TEST_F(ShiftMirrorCommand, AFailedMirrorWritesNothing) {
  // XP2 is cut down to X alone, losing Y through C.
  dir_.Write("in/SHIFTFIX.dat",
             ReplaceFirst(test::kShiftDat, "XP2={X 200,Y 10,Z 20,A 90,B 0,C 180,", "XP2={X 200,"));
  // A point that cannot be mirrored refuses the whole run: no pair is written and the error names
  // XP2.
  EXPECT_EQ(Run({"mirror", src_, "--lines", "2-4", "--out", out_}), cli::kExitRefused);
  EXPECT_FALSE(fs::exists(fs::path(out_) / "SHIFTFIX.dat"));
  EXPECT_TRUE(Contains(err_, "XP2")) << err_;
}

}  // namespace
}  // namespace velmora
