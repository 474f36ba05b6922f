// velmora-cli backups and restore: saves into the pair's own folder keep the pairs they
// replace; restore writes one back (keeping the pair it replaces in turn).
#include <gtest/gtest.h>

#include "base/strings.h"
#include "cli/in_process_cli.h"
#include "geometry/shift_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Fixture on SHIFTFIX whose saves go into the pair's own in/ folder, the case in which the
// replaced pair is kept as a backup.
class BackupsCommand : public test::InProcessCli {
 protected:
  BackupsCommand() : InProcessCli("SHIFTFIX", test::kShiftSrc, test::kShiftDat) {}

  // Shifts X of the pair in its own folder by `x`.
  void ShiftInPlace(int x) {
    // --out names the source's own folder, which makes the shift replace the pair there and so
    // create a backup.
    const std::string folder = fs::path(src_).parent_path().string();
    ASSERT_EQ(Run({"shift", src_, "--mode", "base", "--offset",
                   "{X " + std::to_string(x) + ",Y 0,Z 0,A 0,B 0,C 0}", "--out", folder}),
              cli::kExitOk)
        << err_;
  }
  // Reads the in/ copy of the data file, which in-place shifts and restores change.
  std::string InDat() const {
    return test::ReadBytes(fs::path(src_).parent_path() / (name_ + ".dat"));
  }
  // Splits on '\n' only. A final line without a newline is kept, and a trailing newline adds no
  // empty line because the loop stops once rest is empty: "a\nb\n" gives {"a", "b"}.
  std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string_view rest = text; !rest.empty();) {
      const size_t end = rest.find('\n');
      lines.emplace_back(rest.substr(0, end));
      // At npos the whole remainder is consumed, which ends the loop.
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return lines;
  }
};

TEST_F(BackupsCommand, ListsRotatesAndRestores) {
  // user.ini under VELMORA_HOME sets Keep=2, so only two backups of the pair survive.
  dir_.Write("home/user.ini", "[Backup]\r\nKeep=2\r\n");
  const std::string original = InDat();
  // Three in-place shifts replace the original, the first shifted pair and the second. With Keep=2
  // the oldest, the original, is rotated out.
  ShiftInPlace(10);
  const std::string once = InDat();
  ShiftInPlace(10);
  ShiftInPlace(10);

  // The lower-case name still finds SHIFTFIX's backups.
  ASSERT_EQ(Run({"backups", "shiftfix"}), cli::kExitOk) << err_;
  const std::vector<std::string> listed = Lines(out_text_);
  ASSERT_EQ(listed.size(), 2u) << out_text_;
  // Entries are numbered from 1, followed by two spaces, and each ends with the data and source
  // file names.
  EXPECT_TRUE(listed[0].starts_with("1  ")) << listed[0];
  EXPECT_TRUE(listed[1].starts_with("2  ")) << listed[1];
  EXPECT_TRUE(listed[0].ends_with("SHIFTFIX.dat  SHIFTFIX.src")) << listed[0];

  // Version 2 is the pair after the first shift (the original went with the rotation).
  ASSERT_EQ(Run({"restore", "SHIFTFIX", "--version", "2", "--out", out_}), cli::kExitOk) << err_;
  // The pair restored to out_ is the state after the first shift.
  EXPECT_EQ(Dat(), once);
  EXPECT_NE(once, original);
  // restore reports through the same [020] Save message as a save.
  EXPECT_TRUE(Contains(err_, "[020] Save: saved")) << err_;

  // Into the pair's own folder: what it replaces becomes backup 1.
  const std::string before_restore = InDat();
  // With no --version, restore takes backup 1, and the pair it replaces in its own folder becomes
  // the new backup 1.
  ASSERT_EQ(Run({"restore", "SHIFTFIX", "--out", fs::path(src_).parent_path().string()}),
            cli::kExitOk)
      << err_;
  ASSERT_EQ(Run({"backups", "SHIFTFIX"}), cli::kExitOk);
  // Backup 1 is now the pair that the previous restore replaced, so restoring it reproduces
  // before_restore.
  ASSERT_EQ(Run({"restore", "SHIFTFIX", "--out", out_}), cli::kExitOk) << err_;
  EXPECT_EQ(Dat(), before_restore);
}

TEST_F(BackupsCommand, RefusesWhatItCannotDo) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // The cases cover no backups yet, a name that is a path, a restore with zero backups, version 0
  // (versions start at 1) and a missing --out.
  const Case cases[] = {
      {{"backups", "SHIFTFIX"}, cli::kExitRefused, "no backups of SHIFTFIX"},
      {{"backups", "../SHIFTFIX"}, cli::kExitUsage, "NAME must be a program's name"},
      {{"restore", "SHIFTFIX", "--out", "OUT"}, cli::kExitRefused, "has 0 backup(s)"},
      {{"restore", "SHIFTFIX", "--version", "0", "--out", "OUT"}, cli::kExitUsage, "--version"},
      {{"restore", "SHIFTFIX"}, cli::kExitUsage, "--out DIR is required"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // "OUT" is a placeholder for the fixture's empty out_ folder.
    for (std::string& a : args)
      if (a == "OUT") a = out_;
    // The trace shows at most the first three arguments.
    SCOPED_TRACE(args[0] + " " + args[1] + (args.size() > 2 ? " " + args[2] : ""));
    EXPECT_EQ(Run(args), c.code);
    EXPECT_TRUE(Contains(err_, c.says)) << err_;
  }
  // A single in-place shift gives exactly one backup, so version 2 is refused and out_ stays
  // empty.
  ShiftInPlace(5);
  EXPECT_EQ(Run({"restore", "SHIFTFIX", "--version", "2", "--out", out_}), cli::kExitRefused);
  EXPECT_TRUE(fs::is_empty(out_));
}

}  // namespace
}  // namespace velmora
