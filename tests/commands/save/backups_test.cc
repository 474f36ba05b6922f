/*
 * Checks the backup store from two sides: KeepBackup, ListBackups and BackupsKept are called
 * directly on a temporary folder, and SaveProgram keeps the pair on disk that it is about to
 * replace. The direct tests show that only the newest versions are kept, numbered from 1 for the
 * newest. They also show that the number kept is read from user.ini under VELMORA_HOME. The
 * fixture points VELMORA_HOME at its own folder, so backups land under home/backup, and it
 * restores the old value when it is destroyed.
 */
#include "commands/save/backups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "commands/files/start_load.h"
#include "commands/save/save_program.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::Crlf;
using test::ReadBytes;

// Answers yes to every question the save asks, so no save in these tests stops to wait for a user.
class AlwaysYes : public SaveQuestions {
 public:
  bool AskYesNo(std::string_view, std::string_view) override { return true; }
};

const std::string kBackedSrc = Crlf("DEF Pick( )\nPTP XP1\nEND\n");
const std::string kBackedDat =
    Crlf("DEFDAT PICK\nDECL E6POS XP1={X 1,Y 2,Z 3,A 0,B 0,C 0,S 2,T 2}\nENDDAT\n");

TEST(BackupsTest, KeepsTheNewestAndNumbersThemFromTheNewest) {
  test::TempDir dir;
  std::string reason;
  // Four backups with a limit of 3: the version holding v1 is dropped when v4 arrives.
  for (int i = 1; i <= 4; ++i) {
    ASSERT_TRUE(KeepBackup(dir.path(), "PICK", {{"PICK.src", "v" + std::to_string(i)}}, 3, &reason))
        << reason;
  }
  // Looked up as "pick" though kept as "PICK", so the name matches without regard to case.
  const std::vector<BackupVersion> versions = ListBackups(dir.path(), "pick");
  ASSERT_EQ(versions.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(versions[n - 1].number, n);
    // Number 1 is the newest: n=1 holds v4, n=2 holds v3 and n=3 holds v2.
    EXPECT_EQ(ReadBytes(versions[n - 1].folder / "PICK.src"), "v" + std::to_string(5 - n));
  }
  // An empty file list still succeeds but adds no version, since the count stays at 3 below.
  EXPECT_TRUE(KeepBackup(dir.path(), "PICK", {}, 3, &reason)) << "nothing to keep";
  EXPECT_EQ(ListBackups(dir.path(), "PICK").size(), 3u);
  EXPECT_TRUE(ListBackups(dir.path(), "OTHER").empty());
}

TEST(BackupsTest, NumberKeptComesFromUserIni) {
  test::TempDir dir;
  const char* old = std::getenv("VELMORA_HOME");
  // Saved so the loop's changes to VELMORA_HOME can be undone at the end.
  const std::optional<std::string> old_home = old ? std::optional<std::string>(old) : std::nullopt;
  test::SetEnv("VELMORA_HOME", dir.path().c_str());
  struct Case {
    const char* ini;
    int kept;
  };
  // An empty ini gives the default, and section and key match without regard to case. Spaces
  // around the number are ignored, while 0 and a non-number both fall back to 10.
  for (const Case& c : {Case{"", kDefaultBackupsKept}, Case{"[Backup]\r\nKeep=3\r\n", 3},
                        Case{"[backup]\r\nkeep= 25 \r\n", 25}, Case{"[Backup]\r\nKeep=0\r\n", 10},
                        Case{"[Backup]\r\nKeep=many\r\n", 10}}) {
    SCOPED_TRACE(c.ini);
    // Each case rewrites the whole file, so no earlier case's Keep line is left over.
    dir.Write("user.ini", std::string("[Load]\r\nSystem=False\r\n") + c.ini);
    EXPECT_EQ(BackupsKept(), c.kept);
  }
  if (old_home)
    test::SetEnv("VELMORA_HOME", old_home->c_str());
  else
    test::SetEnv("VELMORA_HOME", nullptr);
}

// Saves of a pair on disk: each keeps the pair it replaces.
class SaveBackupTest : public ::testing::Test {
 protected:
  SaveBackupTest() {
    if (const char* home = std::getenv("VELMORA_HOME")) old_home_ = home;
    test::SetEnv("VELMORA_HOME", (dir_.path() / "home").c_str());
    dir_.Write("disk/Pick.src", kBackedSrc);
    dir_.Write("disk/Pick.dat", kBackedDat);
  }
  ~SaveBackupTest() override {
    if (old_home_)
      test::SetEnv("VELMORA_HOME", old_home_->c_str());
    else
      test::SetEnv("VELMORA_HOME", nullptr);
  }
  Outcome SaveWithWait(const std::string& wait) {
    // Loads only on the first call; later calls save the same program again, so each save replaces
    // the pair the previous one wrote.
    if (!program_.loaded()) {
      EXPECT_TRUE(start_load(program_, view_, source_, "Pick.src"));
    }
    // Record 2 is the first statement, here PTP XP1; the new text differs per call so each saved
    // pair can be told apart.
    program_.EditRecord(2).Text = "WAIT SEC " + wait + "\r\n";
    program_.EditRecord(2).Modified = true;
    return SaveProgram(program_, env_);
  }
  fs::path Disk(const std::string& file) const { return dir_.path() / "disk" / file; }
  fs::path Backups() const { return dir_.path() / "home" / "backup"; }

  std::optional<std::string> old_home_;
  test::TempDir dir_;
  CommandEnv context_;
  Program program_;
  ViewState view_;
  // Declared after context_ and dir_, so members initialized in declaration order find both
  // already built.
  FileSource source_{context_, dir_.path() / "disk"};
  AlwaysYes yes_;
  SaveEnvironment env_{context_, dir_.path() / "disk", dir_.path() / "temp", false, &yes_, nullptr};
};

TEST_F(SaveBackupTest, EachSaveKeepsThePairItReplaces) {
  ASSERT_TRUE(SaveWithWait("1"));
  const std::string first_src = ReadBytes(Disk("Pick.src"));
  ASSERT_TRUE(SaveWithWait("2"));
  // Two saves give two backups: number 2 holds the pair as it was on disk before the first save,
  // and number 1 holds the pair the first save wrote.
  const std::vector<BackupVersion> versions = ListBackups(Backups(), "Pick");
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(ReadBytes(versions[1].folder / "Pick.src"), kBackedSrc);
  EXPECT_EQ(ReadBytes(versions[1].folder / "Pick.dat"), kBackedDat);
  EXPECT_EQ(ReadBytes(versions[0].folder / "Pick.src"), first_src);
}

TEST_F(SaveBackupTest, ASaveIsRefusedWhenNoBackupCanBeKept) {
  // The backup folder's place is taken by a file.
  dir_.Write("home/backup", "not a folder");
  const Outcome outcome = SaveWithWait("1");
  // The save fails as a whole: neither file on disk changes and the program keeps its changes.
  EXPECT_EQ(outcome.status, Status::kFailed);
  EXPECT_EQ(ReadBytes(Disk("Pick.src")), kBackedSrc);
  EXPECT_EQ(ReadBytes(Disk("Pick.dat")), kBackedDat);
  EXPECT_TRUE(HasChanges(program_)) << "the changes are offered again on close";
  bool listed = false;
  for (const MessageLine& line : context_.messages.lines())
    listed = listed || line.message_no == msg::kBackup;
  EXPECT_TRUE(listed);
  // Besides the kBackup line, the last line is still the one numbered kSaved.
  EXPECT_EQ(context_.messages.lines().back().message_no, msg::kSaved);
}

TEST_F(SaveBackupTest, ANewPairNeedsNoBackup) {
  fs::remove(Disk("Pick.src"));
  fs::remove(Disk("Pick.dat"));
  dir_.Write("disk/New.src", kBackedSrc);
  dir_.Write("disk/New.dat", kBackedDat);
  ASSERT_TRUE(start_load(program_, view_, source_, "New.src"));
  // The pair is removed after loading, so the save writes files that are not on disk and has
  // nothing to back up.
  fs::remove(Disk("New.src"));
  fs::remove(Disk("New.dat"));
  // Marking a record modified is enough for SaveProgram to write.
  program_.EditRecord(2).Modified = true;
  ASSERT_TRUE(SaveProgram(program_, env_));
  EXPECT_TRUE(ListBackups(Backups(), "New").empty());
}

}  // namespace
}  // namespace velmora
