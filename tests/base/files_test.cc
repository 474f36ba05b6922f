/*
 * Tests the base file helpers, each in its own TempDir: ini profile reads and writes, the
 * text-file writers and their line rules, unit writes of several files through an injected replace
 * step, read-only and mode handling, removal of copies left by killed writes, lookups that ignore
 * case, and folder settings read from REGISTRY.INI. The ProgramFolderTest fixture points
 * VELMORA_HOME and XDG_TEMPLATES_DIR at a temporary home for the tests that read settings.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <chrono>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/paths.h"
#include "base/profile.h"
#include "base/textfile.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

namespace velmora {
namespace {

using test::ReadBytes;
using test::TempDir;

// Sixty x's come back as 49, the fifty-character buffer less one. Section and key match regardless
// of case and blanks around the value are trimmed. An empty value reads as false, just like a
// missing key or a missing file.
TEST(Profile, ReadsThroughFiftyCharacterBuffer) {
  TempDir dir;
  const std::string sixty(60, 'x');
  auto ini = dir.Write("a.ini", "[Sec]\r\nlong=" + sixty + "\r\nshort =  v 1 \r\nempty=\r\n");
  std::string value;
  EXPECT_TRUE(ReadProfileString(ini, "sec", "LONG", &value));
  EXPECT_EQ(value, std::string(49, 'x'));
  EXPECT_TRUE(ReadProfileString(ini, "Sec", "short", &value));
  EXPECT_EQ(value, "v 1");
  EXPECT_FALSE(ReadProfileString(ini, "Sec", "empty", &value));
  EXPECT_FALSE(ReadProfileString(ini, "Sec", "missing", &value));
  EXPECT_FALSE(ReadProfileString(dir.path() / "none.ini", "Sec", "long", &value));
}

// An existing key is rewritten in place with the case it is written with ("K"). A new key goes at
// the end of its section, before the blank line, and a new section goes at the end of the file. A
// file whose folder does not exist cannot be written.
TEST(Profile, WriteKeepsOtherLinesAndSections) {
  TempDir dir;
  auto ini = dir.Write("b.ini", "; note\r\n[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n");
  EXPECT_TRUE(WriteProfileString(ini, "a", "K", "3"));
  EXPECT_TRUE(WriteProfileString(ini, "A", "new", "4"));
  EXPECT_TRUE(WriteProfileString(ini, "C", "x", "5"));
  EXPECT_EQ(ReadBytes(ini), "; note\r\n[A]\r\nK=3\r\nnew=4\r\n\r\n[B]\r\nk=2\r\n[C]\r\nx=5\r\n");
  EXPECT_FALSE(WriteProfileString(dir.path() / "no" / "such" / "c.ini", "A", "k", "v"));
}

// WriteTextFile ends the text with a line end of its own, so text already ending in CR LF gains an
// empty line. WriteTextFileByLines drops empty lines and ends the last one. Reading a missing file
// gives "".
TEST(TextFile, WritersAndTheirLineRules) {
  TempDir dir;
  auto file = dir.path() / "t.txt";
  EXPECT_TRUE(WriteTextFile(file, "a\r\nb\r\n"));
  EXPECT_EQ(ReadBytes(file), "a\r\nb\r\n\r\n");  // ends with an empty line
  EXPECT_TRUE(WriteTextFileByLines(file, "a\r\n\r\n\r\nb\r\nc"));
  EXPECT_EQ(ReadBytes(file), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(ReadTextFile(file), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(ReadTextFile(dir.path() / "missing"), "");
}

TEST(TextFile, FailedWriteLeavesOldFileWhole) {
  TempDir dir;
  auto target = dir.path() / "busy";
  // A folder with content stands where the file should go, so the final rename fails.
  std::filesystem::create_directories(target / "inside");  // rename over a full folder fails
  EXPECT_FALSE(WriteTextFile(target, "new"));
  EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
  // The folder's only entry is the target, so a failed write leaves no temporary copy behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each call of the replace step counts up. The call numbered failing_step returns false without
// renaming, and afterwards every target must hold either all new or all old contents, with a
// missing second file staying missing.
TEST(TextFile, UnitWriteReplacesEveryFileOrNone) {
  struct Case {
    const char* name;
    bool second_exists;
    int failing_step;  // 0: none
  } cases[] = {
      {"all written", true, 0},
      {"first replacement fails", true, 1},
      {"second replacement fails: the first goes back", true, 2},
      {"second is new and fails: the first goes back", false, 2},
      {"second is new and is written", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto dat = dir.Write("p.dat", "old dat");
    const auto src = c.second_exists ? dir.Write("p.src", "old src") : dir.path() / "p.src";
    int step = 0;
    const ReplaceFileStep replace = [&](const std::filesystem::path& from,
                                        const std::filesystem::path& to) {
      // The count goes up even on the failing call; && then skips the rename.
      return ++step != c.failing_step && std::rename(from.c_str(), to.c_str()) == 0;
    };
    const FileReplacement files[] = {{dat, "new dat"}, {src, "new src"}};
    const bool written = WriteFilesAsUnit(files, replace);
    EXPECT_EQ(written, c.failing_step == 0);
    EXPECT_EQ(ReadBytes(dat), written ? "new dat" : "old dat");
    EXPECT_EQ(ReadBytes(src), written ? "new src" : c.second_exists ? "old src" : "");
    // Nothing is left behind: no new files beside the targets, no kept old ones.
    const std::vector<std::string> both = {"p.dat", "p.src"}, dat_only = {"p.dat"};
    EXPECT_EQ(Names(dir.path()), written || c.second_exists ? both : dat_only);
  }
}

// Both files are made two hours old; a failure at the second step must still put both old versions
// back and leave no extra names.
TEST(TextFile, UnitWritePutsBackOldFilesOfAnyAge) {
  // The second name of an old file shares its times; it is no copy left over by a killed write.
  TempDir dir;
  const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  const auto dat = dir.Write("p.dat", "old dat");
  const auto src = dir.Write("p.src", "old src");
  std::filesystem::last_write_time(dat, old_time);
  std::filesystem::last_write_time(src, old_time);
  int step = 0;
  const ReplaceFileStep replace = [&](const std::filesystem::path& from,
                                      const std::filesystem::path& to) {
    return ++step != 2 && std::rename(from.c_str(), to.c_str()) == 0;
  };
  const FileReplacement files[] = {{dat, "new dat"}, {src, "new src"}};
  EXPECT_FALSE(WriteFilesAsUnit(files, replace));
  EXPECT_EQ(ReadBytes(dat), "old dat");
  EXPECT_EQ(ReadBytes(src), "old src");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"p.dat", "p.src"}));
}

TEST(TextFile, ReadOnlyFilesAreRefusedAndReplacedFilesKeepTheirMode) {
  namespace fs = std::filesystem;
  TempDir dir;
  const auto dat = dir.Write("p.dat", "old dat");
  const auto src = dir.Write("p.src", "old src");
  fs::permissions(dat, fs::perms::owner_read | fs::perms::group_read);
  // src is listed before the read-only dat, yet it stays old as well, so the unit write refuses
  // before replacing anything.
  const FileReplacement files[] = {{src, "new src"}, {dat, "new dat"}};
  EXPECT_TRUE(IsReadOnlyFile(dat));
  EXPECT_FALSE(IsReadOnlyFile(src));
  // A missing file is not read-only.
  EXPECT_FALSE(IsReadOnlyFile(dir.path() / "missing"));
  EXPECT_FALSE(WriteFilesAsUnit(files));
  EXPECT_FALSE(WriteTextFile(dat, "new"));
  EXPECT_EQ(ReadBytes(dat), "old dat");
  EXPECT_EQ(ReadBytes(src), "old src");
  EXPECT_EQ(fs::status(dat).permissions(), fs::perms::owner_read | fs::perms::group_read);

  // A group-writable mode must survive the replacement, since the new file takes the place of the
  // old one.
  const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::group_write;
  fs::permissions(src, shared);
  EXPECT_TRUE(WriteTextFileByLines(src, "a\r\n\r\nb"));
  EXPECT_EQ(ReadBytes(src), "a\r\nb\r\n");
  EXPECT_EQ(fs::status(src).permissions(), shared);
}

// A write killed before its rename leaves a hidden copy; the next write into the folder removes
// it (and only copies of that naming that no write in progress can still own).
TEST(TextFile, NextWriteRemovesCopiesOfKilledWrites) {
  TempDir dir;
  const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  // ours: the name has the pattern of a write copy; old: its time is set an hour back. Only copies
  // that are both are expected to go.
  struct Case {
    const char* name;
    bool ours;
    bool old;
  } cases[] = {
      {".PROG.dat.new-3141592653", true, true},
      {".PROG.SRC.new-7", true, true},
      {".PROG.dat.old-5", true, true},    // the old file kept for putting back
      {".PROG.dat.new-42", true, false},  // young: a write may be in progress
      {".PROG.dat.new-x", false, true},
      {"PROG.dat.new-1", false, true},
      {".hidden", false, true},
  };
  for (const Case& c : cases) {
    dir.Write(c.name, "leftover");
    if (c.old) std::filesystem::last_write_time(dir.path() / c.name, old_time);
    EXPECT_EQ(IsWriteCopyName(c.name), c.ours) << c.name;
  }
  // Writing an unrelated file into the same folder is what triggers the removal.
  ASSERT_TRUE(WriteTextFile(dir.path() / "OTHER.SRC", "DEF OTHER()"));
  for (const Case& c : cases)
    EXPECT_EQ(std::filesystem::exists(dir.path() / c.name), !(c.ours && c.old)) << c.name;
}

TEST(TextFile, FindsFilesWithoutRegardToCase) {
  TempDir dir;
  dir.Write("Prog.DAT", "x");
  // The found path carries the case used on disk, not the case asked for.
  EXPECT_EQ(FindFileNoCase(dir.path(), "prog.dat")->filename(), "Prog.DAT");
  EXPECT_FALSE(FindFileNoCase(dir.path(), "other.dat"));
}

class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetEnv("VELMORA_HOME", home_.path().c_str());
    test::SetEnv("XDG_TEMPLATES_DIR", (home_.path() / "tpl").c_str());
  }
  void TearDown() override {
    test::SetEnv("VELMORA_HOME", nullptr);
    test::SetEnv("XDG_TEMPLATES_DIR", nullptr);
  }
  TempDir home_;
};

// Zevo_Tab is trimmed and upper-cased, and a trailing "\R1\PROGRAM\" or "\" is cut off; an empty
// value stays empty. DirectionZ=0 reads as false.
TEST_F(ProgramFolderTest, RegistryValues) {
  struct Case {
    const char* zevo_tab;
    const char* root;
  } cases[] = {
      {"c:\\roboter\\noxa\\r1\\program\\ ", "C:\\ROBOTER\\NOXA"},
      {"D:\\Zevo\\", "D:\\ZEVO"},
      {"", ""},
  };
  for (const auto& c : cases) {
    home_.Write("REGISTRY.INI", std::string("[Software\\Zevotron\\DataBase\\LanguageDataBase's]\n"
                                            "Zevo_Tab=") +
                                    c.zevo_tab +
                                    "\n[Software\\Zevotron\\ZEVO HUX\\OCX Control's\\Tool]\n"
                                    "DirectionZ=0\n");
    EXPECT_EQ(ControllerRootFolder(), c.root) << c.zevo_tab;
    EXPECT_FALSE(IsToolDirectionZ());
  }
}

// Each append ends its text with CR LF and drops empty lines; the temp folder is VelmoraTemp under
// the templates folder.
TEST_F(ProgramFolderTest, AppendToTempFileAddsLinesWithoutEmptyOnes) {
  AppendToTempFile("shift.log", "first");
  AppendToTempFile("shift.log", "second\r\n\r\nthird");
  EXPECT_EQ(ReadBytes(TempFolder() / "shift.log"), "first\r\nsecond\r\nthird\r\n");
  EXPECT_EQ(TempFolder(), home_.path() / "tpl" / "VelmoraTemp");
}

}  // namespace
}  // namespace velmora
