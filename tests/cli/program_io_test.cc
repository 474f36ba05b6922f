// velmora-cli's load and save through the file commands, the view's record numbers, and the
// top-level usage answers, run in-process on a small upper-case pair.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/strings.h"
#include "cli/in_process_cli.h"
#include "geometry/shift_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class ProgramIo : public test::InProcessCli {
 protected:
  ProgramIo() : InProcessCli("SHIFTFIX", test::kShiftSrc, test::kShiftDat) {}

  // Sorted file names in folder, for comparing whole listings.
  std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The pair's extensions are upper case. After the shift into its own folder only those two names
// exist, so no lower-case copy was written beside them.
TEST_F(ProgramIo, SaveIntoThePairsOwnFolderReplacesItsFilesWhateverTheirCase) {
  const fs::path folder = dir_.path() / "upper";
  const fs::path src =
      dir_.Write("upper/C_CASE.SRC", ReplaceFirst(test::kShiftSrc, "shiftfix", "c_case"));
  dir_.Write("upper/C_CASE.DAT", ReplaceFirst(test::kShiftDat, "SHIFTFIX", "C_CASE"));
  EXPECT_EQ(Run({"shift", src.string(), "--mode", "base", "--offset", "{X 10,Y 0,Z 0,A 0,B 0,C 0}",
                 "--lines", "2", "--out", folder.string()}),
            cli::kExitOk)
      << err_;
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"C_CASE.DAT", "C_CASE.SRC"}));
  // Record 2 holds XP1, shifted from X 100 to X 110.
  EXPECT_TRUE(Contains(test::ReadBytes(folder / "C_CASE.DAT"), "XP1={X 110,"));
}

// The makro source declares no points. Saving it into its own folder leaves the data file byte for
// byte.
TEST_F(ProgramIo, AMakroWithoutDataFileKeepsTheDataFileBesideIt) {
  const fs::path folder = dir_.path() / "makro";
  const fs::path src =
      dir_.Write("makro/MAKRO_TIP.src", "DEF MAKRO_TIP( )\r\nWAIT SEC 1\r\nEND\r\n");
  const std::string dat = "DEFDAT MAKRO_TIP\r\nDECL INT KEEP=1\r\nENDDAT\r\n";
  dir_.Write("makro/MAKRO_TIP.dat", dat);
  EXPECT_EQ(Run({"save", src.string(), "--out", folder.string()}), cli::kExitOk) << err_;
  EXPECT_EQ(test::ReadBytes(folder / "MAKRO_TIP.dat"), dat);
  EXPECT_TRUE(Contains(err_, "[020] Save: saved")) << err_;
}

TEST_F(ProgramIo, ASaveThatCannotWriteExitsNonZero) {
  // A plain file used as --out cannot receive the pair, so the save is refused with "[020] Save:
  // not saved".
  const fs::path not_a_folder = dir_.Write("plain_file", "x");
  EXPECT_EQ(Run({"save", src_, "--out", not_a_folder.string()}), cli::kExitRefused);
  EXPECT_TRUE(Contains(err_, "[020] Save: not saved")) << err_;
}

TEST_F(ProgramIo, ViewNumbersTheRecordsAsLinesTakesThem) {
  ASSERT_EQ(Run({"view", src_}), cli::kExitOk) << err_;
  // Each record is preceded by its number right-aligned in five columns and two spaces, and lines
  // end in CRLF; record 9 is END. --plain drops the numbers.
  EXPECT_TRUE(out_text_.starts_with("    2  1: PTP P1 Vel=100 % PDAT1")) << out_text_;
  EXPECT_TRUE(Contains(out_text_, "\r\n    3  ")) << out_text_;
  EXPECT_TRUE(Contains(out_text_, "\r\n    9  END\r\n")) << out_text_;
  ASSERT_EQ(Run({"view", "--plain", src_}), cli::kExitOk) << err_;
  EXPECT_TRUE(out_text_.starts_with("1: PTP P1 Vel=100 % PDAT1")) << out_text_;
}

TEST_F(ProgramIo, VersionUnknownSubcommandAndMissingOut) {
  EXPECT_EQ(Run({"--version"}), cli::kExitOk);
  EXPECT_TRUE(out_text_.starts_with("velmora-cli ")) << out_text_;
  // An unknown subcommand is a usage error even when --controller comes before it.
  for (std::vector<std::string> args : {std::vector<std::string>{"frobnicate", src_},
                                        {"--controller", "127.0.0.1:1", "frobnicate"}}) {
    EXPECT_EQ(Run(args), cli::kExitUsage) << args.back();
    EXPECT_TRUE(Contains(err_, "unknown subcommand \"frobnicate\"")) << err_;
  }
  // Each of these writes a pair and refuses to run without --out.
  for (const char* sub : {"save", "clean", "clean-master", "mirror"}) {
    EXPECT_EQ(Run({sub, src_}), cli::kExitUsage) << sub;
    EXPECT_TRUE(Contains(err_, "--out DIR is required")) << sub << "\n" << err_;
  }
}

}  // namespace
}  // namespace velmora
