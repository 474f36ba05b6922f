// The file layer and start_load with the controller connected.
#include <cstdlib>

#include "base/command_env.h"
#include "base/strings.h"
#include "commands/files/program_files.h"
#include "commands/files/start_load.h"
#include "commands/save/save_program.h"
#include "it/client_fixture.h"
#include "program/program.h"
#include "program/view_state.h"
#include "support/scoped_env.h"

namespace velmora::it {
namespace {

using test::Crlf;
using test::ReadBytes;

// Fixture for the file-layer tests. It points VELMORA_HOME at a folder inside the test directory,
// so the ini files the file layer reads and writes stay in the temporary tree. It also routes the
// command environment through the simulator client.
class ProgramFilesTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The previous value is kept only when the variable was set. When it was unset, old_home_
    // stays empty and TearDown unsets the variable again rather than setting it to an empty
    // string.
    if (const char* home = std::getenv("VELMORA_HOME")) old_home_ = home;
    test::SetEnv("VELMORA_HOME", (dir_.path() / "home").c_str());
    // With zintra set, GetThisFile, PutThisFile and start_load reach the simulated cell through
    // the client.
    context_.zintra = &client_;
  }
  void TearDown() override {
    if (old_home_)
      test::SetEnv("VELMORA_HOME", old_home_->c_str());
    else
      test::SetEnv("VELMORA_HOME", nullptr);
  }
  // Writes both settings files under the fixture's home folder, overwriting what an earlier call
  // left there.
  void Settings(const std::string& hotedit, const std::string& user) {
    dir_.Write("home/hotedit.ini", hotedit);
    dir_.Write("home/user.ini", user);
  }

  std::optional<std::string> old_home_;
  CommandEnv context_;
  // Declared after context_ because it is built from it, and members are initialised in
  // declaration order.
  FileSource source_{context_, dir_.path() / "unused"};
};

TEST_F(ProgramFilesTest, ReadsAndWritesOnTheController) {
  std::string text;
  ASSERT_TRUE(GetThisFile(source_, "PROG1.SRC", text));
  EXPECT_EQ(text, ReadBytes(Cell("NOXA/R1/PROGRAM/PROG1.SRC")));
  // A file missing on the controller makes the call return false and leaves text empty, not
  // holding the contents of PROG1.SRC from the previous read.
  EXPECT_FALSE(GetThisFile(source_, "NONE.SRC", text));
  EXPECT_EQ(text, "");
  ASSERT_TRUE(PutThisFile(source_, "Prog2.dat", Crlf("DEFDAT Prog2\n\nENDDAT\n")));
  // The expected bytes lack the blank line that was passed in. "DEFDAT Prog2", blank, "ENDDAT" is
  // stored as just the two lines, so the put does not pass the text through byte for byte.
  EXPECT_EQ(ReadBytes(Cell("NOXA/R1/PROGRAM/Prog2.dat")), Crlf("DEFDAT Prog2\nENDDAT\n"));
  // The read, the miss and the write before this point added no message lines.
  EXPECT_TRUE(context_.messages.lines().empty());
  // A refused write is listed with the file name.
  std::string name = "PROG1.SRC";
  // SelectModul takes the name by non-const reference, hence the local string. Holding PROG1
  // selected on the robot level is what makes the following write fail.
  ASSERT_TRUE(client_.SelectModul(name));
  // The selection check is given the bare name without an extension.
  EXPECT_TRUE(IsThisFileSelected(source_, "PROG1"));
  EXPECT_FALSE(PutThisFile(source_, "PROG1.SRC", "x"));
  const MessageLine& line = context_.messages.lines().back();
  // The refusal is recorded as message number "999", with the tag followed by the file name in the
  // result.
  EXPECT_EQ(line.message_no, "999");
  EXPECT_EQ(line.result, "<ErrorWritingFile>PROG1.SRC");
}

TEST_F(ProgramFilesTest, UserProgramsFollowStandardFilesAndSettings) {
  // PROG1 and MAKRO7 are named as standard files in lower case. The listing below leaves out
  // PROG1.SRC and MAKRO7.SRC, so the names are compared without regard to case.
  Settings("[STANDARDFILES]\r\nSTANDARD1=prog1\r\nSTANDARD2=makro7\r\n", "");
  std::vector<std::string> list, paths;
  // paths receives one controller path per entry of list, in the same order. Sources come from
  // both the PROGRAM and the USER folder, written with backslashes.
  GetUserFiles(source_, list, &paths);
  EXPECT_EQ(list, (std::vector<std::string>{"Prog2.src", "USERPROG.SRC"}));
  EXPECT_EQ(paths, (std::vector<std::string>{"NOXA:\\R1\\PROGRAM\\Prog2.src",
                                             "NOXA:\\R1\\USER\\USERPROG.SRC"}));
  // The missing settings were stored with their default.
  EXPECT_TRUE(Contains(ReadBytes(dir_.path() / "home/user.ini"), "Tp=False"));
  // PROG1 is in the cell, since the first test reads it, yet once it is a standard file FileExists
  // answers false for it.
  EXPECT_FALSE(FileExists(source_, "PROG1.src"));
  // A name without an extension and in another case is still found.
  EXPECT_TRUE(FileExists(source_, "prog2"));
  // Asking for the .dat spelling of the USER folder's program also succeeds.
  EXPECT_TRUE(FileExists(source_, "UserProg.dat"));
}

TEST_F(ProgramFilesTest, StartLoadFromTheController) {
  Program program;
  ViewState view;
  ASSERT_TRUE(start_load(program, view, source_, "PROG1.src"));
  // SrcFileName keeps the spelling it was given here.
  EXPECT_EQ(program.SrcFileName, "PROG1.src");
  EXPECT_NE(program.DatPositions().find("XP1"), std::string::npos);
  // Loading a second program into the same Program replaces the first.
  ASSERT_TRUE(start_load(program, view, source_, "MAKRO7.SRC"));
  // USERPROG has no data file, so the load fails with <NoDatFileFound>.
  EXPECT_FALSE(start_load(program, view, source_, "USERPROG.SRC"));
  EXPECT_EQ(context_.messages.lines().back().result, "<NoDatFileFound>");
  // The failed load left MAKRO7 in place, and its stored name has a lower-case extension even
  // though "MAKRO7.SRC" was requested.
  EXPECT_EQ(program.SrcFileName, "MAKRO7.src");
}

TEST_F(ProgramFilesTest, ControllerFailureIsListedWithItsReason) {
  Program program;
  ViewState view;
  ASSERT_TRUE(start_load(program, view, source_, "PROG1.src"));
  const std::string view_text = view.ViewText;
  // "fail 1" makes exactly one following controller call fail, here the read of Prog2's data file.
  ASSERT_EQ(sim_.Ctl({"fault", "fail", "1"}).exit_code, 0);
  EXPECT_FALSE(start_load(program, view, source_, "Prog2.src"));
  const auto& lines = context_.messages.lines();
  ASSERT_GE(lines.size(), 2u);
  // The second-to-last line is the data-file step. It carries the controller's own cause, while
  // the last line reports the whole load.
  EXPECT_EQ(lines[lines.size() - 2].text, "<SelDat>");
  EXPECT_TRUE(Contains(lines[lines.size() - 2].result, "INJECTED_FAULT"));
  // A controller that failed is not reported as a missing file.
  EXPECT_EQ(lines.back().result,
            "<ControllerReadFailed> Prog2.src: call failed by the control interface "
            "(INJECTED_FAULT): file, read");
  // A failed load leaves both the view text and the loaded program as they were.
  EXPECT_EQ(view.ViewText, view_text);
  EXPECT_EQ(program.SrcFileName, "PROG1.src");
  // The file that is not there still is.
  EXPECT_FALSE(start_load(program, view, source_, "NONE.src"));
  EXPECT_EQ(context_.messages.lines().back().result, "<NoSrcFileFound> NONE.src");
}

// Answers every save question with yes, so SaveProgram never stops to ask.
class YesToAll : public SaveQuestions {
 public:
  bool AskYesNo(std::string_view, std::string_view) override { return true; }
};

// A save through the controller leaves no copies in the temporary folder, written or not, and
// a failed write is reported with its own reason, not with that of a later call.
TEST_F(ProgramFilesTest, SaveThroughTheControllerCleansUpAndReportsTheFailingWrite) {
  Program program;
  ViewState view;
  ASSERT_TRUE(start_load(program, view, source_, "PROG1.src"));
  const fs::path temp = dir_.path() / "save-temp";
  YesToAll yes;
  SaveEnvironment env{context_, {}, temp, false, &yes, nullptr};
  // The same save runs twice: first with a working controller, then with controller calls failing.
  for (bool fail : {false, true}) {
    if (fail) {
      // "fail 100" makes the next hundred calls fail, enough to cover every controller call of one
      // save.
      ASSERT_EQ(sim_.Ctl({"fault", "fail", "100"}).exit_code, 0);
    }
    SaveProgram(program, env);
    const std::string result = context_.messages.lines().back().result;
    if (fail) {
      // The reason must name "file, write", the failing write itself, and not a later call made
      // while cleaning up.
      EXPECT_EQ(result,
                "<not> <saved>: call failed by the control interface (INJECTED_FAULT): file, "
                "write");
    } else {
      EXPECT_EQ(result, "<saved>");
    }
    std::error_code ec;
    // With the error_code overload, a missing folder sets ec and yields false instead of throwing.
    // The check therefore also needs the temporary folder to exist after each save.
    EXPECT_TRUE(fs::is_empty(temp, ec)) << (fail ? "failed save" : "save");
  }
  // Clears the failures the save did not use up.
  ASSERT_EQ(sim_.Ctl({"fault", "clear"}).exit_code, 0);
}

}  // namespace
}  // namespace velmora::it
