/*
 * Saves programs loaded from a disk folder and checks what lands on disk. A macro writes only its
 * source, a pair is replaced whole or not at all, and a write-protected file refuses the save
 * without touching either file or its mode. The fixture writes two pairs into disk/, points
 * VELMORA_HOME at its own folder and restores it afterwards; LoadAndChange loads a file and
 * rewrites record 2. Each failed save is checked to leave the program's changes in place, and
 * LastResult reads the result of the last message line.
 */
#include "commands/save/save_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/command_env.h"
#include "commands/files/start_load.h"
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

// Confirms every question so no save waits for an answer.
class YesToAll : public SaveQuestions {
 public:
  bool AskYesNo(std::string_view, std::string_view) override { return true; }
};

const std::string kPickSrc = Crlf("DEF Pick( )\nPTP XP1\nEND\n");
const std::string kPickDat =
    Crlf("DEFDAT PICK\nDECL E6POS XP1={X 1,Y 2,Z 3,A 0,B 0,C 0,S 2,T 2}\nENDDAT\n");
const std::string kMakroSrc = Crlf("DEF MAKRO_TIP( )\nTIP_DRESS()\nEND\n");
const std::string kMakroDat = Crlf("DEFDAT MAKRO_TIP\nDECL INT KEEP=1\nENDDAT\n");

// A disk folder with a program pair and a macro that has a data file of its own, loaded from
// there and saved back on disk.
class SaveToDiskTest : public ::testing::Test {
 protected:
  SaveToDiskTest() {
    if (const char* home = std::getenv("VELMORA_HOME")) old_home_ = home;
    test::SetEnv("VELMORA_HOME", (dir_.path() / "home").c_str());
    dir_.Write("disk/Pick.src", kPickSrc);
    dir_.Write("disk/Pick.dat", kPickDat);
    dir_.Write("disk/MAKRO_TIP.src", kMakroSrc);
    dir_.Write("disk/MAKRO_TIP.dat", kMakroDat);
  }
  ~SaveToDiskTest() override {
    if (old_home_)
      test::SetEnv("VELMORA_HOME", old_home_->c_str());
    else
      test::SetEnv("VELMORA_HOME", nullptr);
  }

  // Loads the program and changes its first statement.
  void LoadAndChange(const std::string& file) {
    ASSERT_TRUE(start_load(program_, view_, source_, file));
    // The stem of the file name, for example Pick from Pick.src.
    program_.ProgramBaseName = fs::path(file).stem().string();
    // Record 2 is the first statement after the DEF line; the expected texts below show it
    // replaced by WAIT SEC 1.
    program_.EditRecord(2).Text = "WAIT SEC 1\r\n";
    program_.EditRecord(2).Modified = true;
  }
  std::string LastResult() const { return context_.messages.lines().back().result; }
  fs::path Disk(const std::string& file) const { return dir_.path() / "disk" / file; }

  std::optional<std::string> old_home_;
  test::TempDir dir_;
  CommandEnv context_;
  Program program_;
  ViewState view_;
  FileSource source_{context_, dir_.path() / "disk"};
  YesToAll yes_;
  // Built last, after the context_ and dir_ it refers to, since members are initialized in
  // declaration order.
  SaveEnvironment env_{context_, dir_.path() / "disk", dir_.path() / "temp", false, &yes_, nullptr};
};

TEST_F(SaveToDiskTest, AMacroWritesItsSourceAndLeavesTheDataFileAlone) {
  LoadAndChange("MAKRO_TIP.src");
  // MAKRO_TIP has a data file on disk, but it is not loaded with the macro, so the save has no
  // data to write.
  EXPECT_FALSE(program_.DatFileLoaded);
  SaveProgram(program_, env_);
  EXPECT_EQ(LastResult(), "<saved>");
  EXPECT_EQ(ReadBytes(Disk("MAKRO_TIP.src")), Crlf("DEF MAKRO_TIP( )\nWAIT SEC 1\nEND\n"));
  EXPECT_EQ(ReadBytes(Disk("MAKRO_TIP.dat")), kMakroDat);
}

TEST_F(SaveToDiskTest, APairIsWrittenWholeOrNotAtAll) {
  // Step 1 fails the first file replacement, and step 2 fails the second after one file is already
  // in place; both must leave the disk as it was.
  for (int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    int step = 0;
    // step is declared inside the loop, so it starts at 0 for each case; any replace that is not
    // the failing one renames for real.
    env_.replace_file = [&](const fs::path& from, const fs::path& to) {
      return ++step != failing && std::rename(from.c_str(), to.c_str()) == 0;
    };
    LoadAndChange("Pick.src");
    // A new position in the data section makes the .dat differ too, so both files have to be
    // replaced.
    program_.AppendToSection(DatSection::kPositions,
                             "\r\nDECL E6POS XP9={X 9,Y 0,Z 0,A 0,B 0,C 0}");
    SaveProgram(program_, env_);
    EXPECT_EQ(LastResult(), "<not> <saved>");
    EXPECT_EQ(ReadBytes(Disk("Pick.src")), kPickSrc);
    EXPECT_EQ(ReadBytes(Disk("Pick.dat")), kPickDat);
    EXPECT_TRUE(HasChanges(program_));  // the changes are offered again on close
    // Counts the entries in disk/, which must be only the four files the fixture wrote, so no
    // temporary or half-written file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(Disk("")), {}), 4);  // nothing left behind
  }
  // With the hook cleared, the same changed program saves and both new files are in place.
  env_.replace_file = {};
  SaveProgram(program_, env_);
  EXPECT_EQ(LastResult(), "<saved>");
  EXPECT_EQ(ReadBytes(Disk("Pick.src")), Crlf("DEF Pick( )\nWAIT SEC 1\nEND\n"));
  EXPECT_NE(ReadBytes(Disk("Pick.dat")).find("XP9="), std::string::npos);
}

TEST_F(SaveToDiskTest, AWriteProtectedPairIsRefusedAndModesAreKept) {
  // Modes 0440 against 0660: the locked file lacks only the write bits.
  const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read;
  const fs::perms group_write = fs::perms::owner_read | fs::perms::owner_write |
                                fs::perms::group_read | fs::perms::group_write;
  for (const char* locked : {"Pick.src", "Pick.dat"}) {
    SCOPED_TRACE(locked);
    // Both files get their writable mode back each round before one of them is locked.
    fs::permissions(Disk("Pick.src"), group_write);
    fs::permissions(Disk("Pick.dat"), group_write);
    fs::permissions(Disk(locked), read_only);
    LoadAndChange("Pick.src");
    SaveProgram(program_, env_);
    // The result names the locked file.
    EXPECT_EQ(LastResult(), "<not> <saved>: " + std::string(locked) + " <WriteProtected>");
    EXPECT_EQ(ReadBytes(Disk("Pick.src")), kPickSrc);
    EXPECT_EQ(ReadBytes(Disk("Pick.dat")), kPickDat);
    // The refused save leaves the locked file's mode as it was.
    EXPECT_EQ(fs::status(Disk(locked)).permissions(), read_only);
    EXPECT_TRUE(HasChanges(program_));
  }
  fs::permissions(Disk("Pick.dat"), group_write);
  fs::permissions(Disk("Pick.src"), group_write);
  SaveProgram(program_, env_);
  EXPECT_EQ(LastResult(), "<saved>");
  // After saving, both files still have the 0660 mode set before, so replacing a file keeps its
  // mode.
  EXPECT_EQ(fs::status(Disk("Pick.src")).permissions(), group_write);
  EXPECT_EQ(fs::status(Disk("Pick.dat")).permissions(), group_write);
}

}  // namespace
}  // namespace velmora
