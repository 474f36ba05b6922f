// Saving a program pair through the controller.
#include <cstdlib>
#include <optional>

#include "base/command_env.h"
#include "base/strings.h"
#include "commands/files/start_load.h"
#include "commands/save/backups.h"
#include "commands/save/save_program.h"
#include "it/client_fixture.h"
#include "program/program.h"
#include "program/view_state.h"
#include "support/scoped_env.h"

namespace velmora::it {
namespace {

using test::Crlf;
using test::ReadBytes;

// Answers every save question with yes, so SaveProgram never stops to ask.
class YesToAll : public SaveQuestions {
 public:
  bool AskYesNo(std::string_view, std::string_view) override { return true; }
};

// Fixture that saves through the simulator client, with VELMORA_HOME moved into the test directory
// so backups land under "home/backup".
class SaveProgramTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    if (const char* home = std::getenv("VELMORA_HOME")) old_home_ = home;
    test::SetEnv("VELMORA_HOME", (dir_.path() / "home").c_str());
    context_.zintra = &client_;
  }
  void TearDown() override {
    if (old_home_)
      test::SetEnv("VELMORA_HOME", old_home_->c_str());
    else
      test::SetEnv("VELMORA_HOME", nullptr);
  }
  // The result text of the newest message line; the tests call it only after a save has added one.
  std::string LastResult() const { return context_.messages.lines().back().result; }

  std::optional<std::string> old_home_;
  CommandEnv context_;
  FileSource source_{context_, dir_.path() / "unused"};
  YesToAll yes_;
  // Declared after context_ and yes_ because it is built from both. The temporary folder is "temp"
  // under the test directory.
  SaveEnvironment env_{context_, dir_.path() / "unused", dir_.path() / "temp", false, &yes_,
                       nullptr};
  Program program_;
  ViewState view_;
};

TEST_F(SaveProgramTest, AMacroLeavesTheDataFileOfItsNameAlone) {
  const std::string dat = Crlf("DEFDAT MAKRO7\nDECL INT KEEP=1\nENDDAT\n");
  dir_.Write("cell/NOXA/R1/PROGRAM/MAKRO7.SRC", Crlf("DEF MAKRO7()\nTIP_DRESS()\nEND\n"));
  dir_.Write("cell/NOXA/R1/PROGRAM/MAKRO7.DAT", dat);
  ASSERT_TRUE(start_load(program_, view_, source_, "MAKRO7.SRC"));
  // Records count from 1. Record 1 is "DEF MAKRO7()" and record 2 is "TIP_DRESS()", which the
  // expected source below shows replaced.
  program_.EditRecord(2).Text = "WAIT SEC 1\r\n";
  // The text and the Modified flag are set together, as an edit in the editor would set them.
  program_.EditRecord(2).Modified = true;
  SaveProgram(program_, env_);
  EXPECT_EQ(LastResult(), "<saved>");
  EXPECT_EQ(ReadBytes(Cell("NOXA/R1/PROGRAM/MAKRO7.SRC")), Crlf("DEF MAKRO7()\nWAIT SEC 1\nEND\n"));
  // The data file is byte-identical even though a program of the same name was saved.
  EXPECT_EQ(ReadBytes(Cell("NOXA/R1/PROGRAM/MAKRO7.DAT")), dat);
}

TEST_F(SaveProgramTest, ASourceTheControllerRefusesPutsTheOldDataFileBack) {
  const std::string src = ReadBytes(Cell("NOXA/R1/PROGRAM/PROG1.SRC"));
  const std::string dat = ReadBytes(Cell("NOXA/R1/PROGRAM/PROG1.DAT"));
  ASSERT_TRUE(start_load(program_, view_, source_, "PROG1.src"));
  // Adding a position changes the data file, so both files of the pair must be written.
  program_.AppendToSection(DatSection::kPositions, "\r\nDECL E6POS XP9={X 9,Y 0,Z 0,A 0,B 0,C 0}");
  // A source larger than the controller takes: the data file goes first and must come back.
  program_.EditRecord(2).Text = ";" + std::string(17u << 20, 'x') + "\r\n";
  program_.EditRecord(2).Modified = true;
  SaveProgram(program_, env_);
  EXPECT_TRUE(LastResult().starts_with("<not> <saved>: ")) << LastResult();
  // Both files on the controller are byte-equal to what they were before the save began.
  EXPECT_EQ(ReadBytes(Cell("NOXA/R1/PROGRAM/PROG1.DAT")), dat);
  EXPECT_EQ(ReadBytes(Cell("NOXA/R1/PROGRAM/PROG1.SRC")), src);
  // The record stays Modified, so the refused edit is still pending in the program.
  EXPECT_TRUE(program_.Record(2).Modified);
}

TEST_F(SaveProgramTest, KeepsTheControllersPairBeforeReplacingIt) {
  const std::string src = ReadBytes(Cell("NOXA/R1/PROGRAM/PROG1.SRC"));
  const std::string dat = ReadBytes(Cell("NOXA/R1/PROGRAM/PROG1.DAT"));
  ASSERT_TRUE(start_load(program_, view_, source_, "PROG1.src"));
  program_.EditRecord(2).Text = "WAIT SEC 1\r\n";
  program_.EditRecord(2).Modified = true;
  ASSERT_TRUE(SaveProgram(program_, env_));
  // Exactly one backup version exists, holding the controller's pair as it was before the save,
  // under lower-case extensions.
  const std::vector<BackupVersion> versions = ListBackups(dir_.path() / "home/backup", "PROG1");
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(ReadBytes(versions[0].folder / "PROG1.src"), src);
  EXPECT_EQ(ReadBytes(versions[0].folder / "PROG1.dat"), dat);

  // Without a place for the backup the controller's pair is not touched.
  std::filesystem::remove_all(dir_.path() / "home/backup");
  // A plain file where the backup folder should be makes it impossible to create the backup.
  dir_.Write("home/backup", "not a folder");
  const std::string saved_src = ReadBytes(Cell("NOXA/R1/PROGRAM/PROG1.SRC"));
  program_.EditRecord(2).Text = "WAIT SEC 2\r\n";
  program_.EditRecord(2).Modified = true;
  // The save reports Status::kFailed, and the source on the controller still holds the first
  // save's text.
  EXPECT_EQ(SaveProgram(program_, env_).status, Status::kFailed);
  EXPECT_EQ(ReadBytes(Cell("NOXA/R1/PROGRAM/PROG1.SRC")), saved_src);
  EXPECT_TRUE(program_.Record(2).Modified);
}

}  // namespace
}  // namespace velmora::it
