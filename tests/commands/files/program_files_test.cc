/*
 * Tests the helpers that turn file names into paths, the case-insensitive reads and writes of a
 * `FileSource` on a disk folder, the existence checks, and `start_load` for a program pair, a
 * macro and refused loads. `DiskFilesTest` points `VELMORA_HOME` at a temporary folder, restores
 * it afterwards, and fills a `disk` folder whose pair is named `Weld.SRC` and `weld.dat`. Because
 * the two names differ in letter case, every lookup below has to match without regard to case.
 * Messages from failures are read back from the shared `CommandEnv`.
 */
#include "commands/files/program_files.h"

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "base/command_env.h"
#include "commands/files/start_load.h"
#include "program/program.h"
#include "program/view_state.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

namespace velmora {
namespace {

using test::Crlf;
using test::ReadBytes;

// `MakeSingleFileName` cuts at the first dot, so "A.B.src" gives "A" and a leading dot leaves "".
// `MakeKompleteFile` trims spaces from the folder and adds a separator only when the folder has
// none at its end. A trailing backslash counts as that separator.
TEST(ProgramFilesTest, NameHelpers) {
  EXPECT_EQ(MakeSingleFileName("PROG.src"), "PROG");
  EXPECT_EQ(MakeSingleFileName("A.B.src"), "A");
  EXPECT_EQ(MakeSingleFileName("NODOT"), "NODOT");
  EXPECT_EQ(MakeSingleFileName(".hidden"), "");
  EXPECT_EQ(MakeKompleteFile(" /tmp/x ", "P.src"), "/tmp/x/P.src");
  EXPECT_EQ(MakeKompleteFile("/tmp/x/", "P.src"), "/tmp/x/P.src");
  EXPECT_EQ(MakeKompleteFile("C:\\noxa\\", "P.src"), "C:\\noxa\\P.src");
}

// A disk folder with a program pair, a macro and a source without data file.
class DiskFilesTest : public ::testing::Test {
 protected:
  // The old value of `VELMORA_HOME` is saved before the variable is moved to the temporary folder,
  // so the destructor can put it back.
  DiskFilesTest() {
    if (const char* home = std::getenv("VELMORA_HOME")) old_home_ = home;
    test::SetEnv("VELMORA_HOME", (dir_.path() / "home").c_str());
    dir_.Write("disk/Weld.SRC", Crlf("DEF Weld()\nPTP XP1\nEND\n"));
    dir_.Write("disk/weld.dat",
               Crlf("DEFDAT WELD\nDECL E6POS XP1={X 1,Y 2,Z 3,A 0,B 0,C 0,S 2,T 2}\nENDDAT\n"));
    dir_.Write("disk/MAKRO1.src", Crlf("DEF MAKRO1()\nEND\n"));
    dir_.Write("disk/Lonely.src", Crlf("DEF Lonely()\nEND\n"));
    dir_.Write("disk/notes.txt", "x");
  }
  // Without this, later tests in the same process would look for a home folder that `TempDir` has
  // already removed.
  ~DiskFilesTest() override {
    if (old_home_)
      test::SetEnv("VELMORA_HOME", old_home_->c_str());
    else
      test::SetEnv("VELMORA_HOME", nullptr);
  }
  std::optional<std::string> old_home_;
  test::TempDir dir_;
  CommandEnv context_;
  // Members are built in declaration order, so `context_` and `dir_` exist before this source
  // takes them.
  FileSource source_{context_, dir_.path() / "disk"};
};

TEST_F(DiskFilesTest, ReadsAndWritesWithoutRegardToCase) {
  std::string text = "stale";
  // "WELD.src" finds `Weld.SRC`. On a miss, the text is cleared ("stale" becomes "") rather than
  // kept.
  EXPECT_TRUE(GetThisFile(source_, "WELD.src", text));
  EXPECT_EQ(text, Crlf("DEF Weld()\nPTP XP1\nEND\n"));
  EXPECT_FALSE(GetThisFile(source_, "NONE.src", text));
  EXPECT_EQ(text, "");
  // The existing file is replaced, not joined by a second one in other letters; empty lines go.
  EXPECT_TRUE(PutThisFile(source_, "WELD.SRC", Crlf("DEF Weld()\n\nEND\n")));
  // The write lands in the existing `Weld.SRC`, with the blank line taken out.
  EXPECT_EQ(ReadBytes(dir_.path() / "disk/Weld.SRC"), Crlf("DEF Weld()\nEND\n"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "disk/WELD.SRC"));
  EXPECT_TRUE(PutThisFile(source_, "New.src", "A\r\n"));
  EXPECT_EQ(ReadBytes(dir_.path() / "disk/New.src"), "A\r\n");
  // Successful reads and writes add no message.
  EXPECT_TRUE(context_.messages.lines().empty());
}

TEST_F(DiskFilesTest, FailedWriteIsListed) {
  FileSource missing{context_, dir_.path() / "no/such/folder"};
  // The folder does not exist, so the write fails and a numbered 999 line names the file.
  EXPECT_FALSE(PutThisFile(missing, "X.src", "A\r\n"));
  ASSERT_FALSE(context_.messages.lines().empty());
  const MessageLine& line = context_.messages.lines().back();
  EXPECT_EQ(line.message_no, "999");
  EXPECT_EQ(line.text, "<SelDat>");
  EXPECT_EQ(line.result, "<ErrorWritingFile>X.src");
}

TEST_F(DiskFilesTest, ExistenceAndSelectionOnDisk) {
  struct Case {
    const char* name;
    bool exists;
  } cases[] = {{"weld", true},   {" WELD.dat ", true}, {"Lonely.src", true},
               {"notes", false}, {"NONE", false},      {"MAKRO1.xyz", true}};
  // The extension given is not the one checked: "MAKRO1.xyz" counts because `MAKRO1.src` exists,
  // while `notes.txt` does not make "notes" exist. Surrounding spaces are ignored.
  for (const Case& c : cases) EXPECT_EQ(FileExists(source_, c.name), c.exists) << c.name;
  // This disk source reports nothing as selected, and `GetUserFiles` leaves the list empty instead
  // of keeping "stale".
  EXPECT_FALSE(IsThisFileSelected(source_, "Weld"));
  std::vector<std::string> list{"stale"};
  GetUserFiles(source_, list);
  EXPECT_TRUE(list.empty());
}

TEST_F(DiskFilesTest, StartLoadReadsThePair) {
  Program program;
  ViewState view;
  // The name is trimmed but keeps the letter case it was given ("weld.src", not "Weld.SRC"), and
  // the data file name is derived from it.
  ASSERT_TRUE(start_load(program, view, source_, " weld.src "));
  EXPECT_EQ(program.SrcFileName, "weld.src");
  EXPECT_EQ(program.DatFileName, "weld.dat");
  EXPECT_EQ(program.ProgramBaseName, "weld");
  EXPECT_GE(program.LineCount(), 2);
  EXPECT_NE(program.DatPositions().find("XP1"), std::string::npos);
}

TEST_F(DiskFilesTest, MacroLoadsWithoutDataFile) {
  Program program;
  ViewState view;
  // A `MAKRO1` source without a data file still loads and lists nothing, unlike `Lonely.src`
  // below.
  ASSERT_TRUE(start_load(program, view, source_, "MAKRO1.src"));
  EXPECT_EQ(program.SrcFileName, "MAKRO1.src");
  EXPECT_TRUE(context_.messages.lines().empty());
}

// A refused load lists why and leaves the loaded program as it was.
TEST_F(DiskFilesTest, RefusedLoadKeepsTheModel) {
  Program program;
  ViewState view;
  // A good pair is loaded first, so each refusal can be checked against a program and view that
  // must stay as they are.
  ASSERT_TRUE(start_load(program, view, source_, "Weld.src"));
  const std::string view_text = view.ViewText;
  struct Case {
    const char* name;
    const char* result;
  } cases[] = {{"Lonely.src", "<NoDatFileFound>"}, {"NONE.src", "<NoSrcFileFound> NONE.src"}};
  for (const Case& c : cases) {
    // `Lonely.src` exists but has no data file. `NONE.src` is missing, and its message names it.
    EXPECT_FALSE(start_load(program, view, source_, c.name)) << c.name;
    ASSERT_FALSE(context_.messages.lines().empty());
    const MessageLine& line = context_.messages.lines().back();
    EXPECT_EQ(line.message_no, "999");
    EXPECT_EQ(line.text, "<Editor>");
    EXPECT_EQ(line.result, c.result);
    EXPECT_EQ(program.SrcFileName, "Weld.src");
    EXPECT_EQ(view.ViewText, view_text);
  }
}

}  // namespace
}  // namespace velmora
