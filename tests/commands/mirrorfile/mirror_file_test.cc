/*
 * Tests CreateMirrorFile, which writes a mirrored copy of the program pair on disk, and
 * MirrorBlockToFile, which writes a loaded program with only a range's points mirrored. The
 * fixture saves VELMORA_HOME and XDG_TEMPLATES_DIR, points them into a temporary folder, and
 * restores them on destruction. It writes the Pick pair into a disk folder and builds the
 * SaveEnvironment, whose questions Answer handles. The failure tests compare sorted folder
 * listings before and after, to show that nothing was written.
 */
#include "commands/mirrorfile/mirror_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "base/strings.h"
#include "commands/edit/edit_fixtures.h"
#include "commands/save/save_program.h"
#include "support/scoped_env.h"

namespace velmora::mirror_file_test {
namespace {

namespace fs = std::filesystem;
using test::Crlf;
using test::NonEmptyLines;
using test::ReadBytes;

class Answer : public SaveQuestions {
 public:
  // Keeps the question text so tests can check which question was asked, and answers with the
  // preset yes.
  bool AskYesNo(std::string_view text, std::string_view) override {
    asked = std::string(text);
    return yes;
  }
  bool yes = true;
  std::string asked;
};

const std::string kPickSrc = Crlf("&ACCESS RVP\n&COMMENT word\nDEF Pick( )\nPTP XP1\nEND\n");
// XP1 has Y 2.0, so a mirrored copy shows Y -2. COUNT is not a point and must be copied unchanged.
const std::string kPickDat = Crlf(
    "&ACCESS RVP\nDEFDAT  PICK PUBLIC\nDECL E6POS XP1={X 1.0,Y 2.0,Z 3.0,A 0.0,B 0.0,C 0.0,S 2,"
    "T 2}\nDECL INT COUNT=1\nENDDAT\n");

// A disk folder with the program pair Pick; the logs go into the test's own folder.
class MirrorFileTest : public ::testing::Test {
 protected:
  MirrorFileTest() {
    // Any value already set is kept, so the destructor can put it back.
    for (const char* name : {"VELMORA_HOME", "XDG_TEMPLATES_DIR"})
      if (const char* v = std::getenv(name)) saved_[name] = v;
    test::SetEnv("VELMORA_HOME", (dir_.path() / "home").c_str());
    test::SetEnv("XDG_TEMPLATES_DIR", (dir_.path() / "templates").c_str());
    dir_.Write("disk/Pick.src", kPickSrc);
    dir_.Write("disk/Pick.dat", kPickDat);
  }
  ~MirrorFileTest() override {
    for (const char* name : {"VELMORA_HOME", "XDG_TEMPLATES_DIR"}) {
      auto it = saved_.find(name);
      // A variable that was not set before is unset again with nullptr.
      test::SetEnv(name, it == saved_.end() ? nullptr : it->second.c_str());
    }
  }
  fs::path Disk(const std::string& file) const { return dir_.path() / "disk" / file; }
  std::vector<std::string> DiskFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path() / "disk"))
      names.push_back(e.path().filename().string());
    // Sorting makes the listing comparisons independent of directory order.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string LastResult(const CommandEnv& env) const { return env.messages.lines().back().result; }
  SaveEnvironment Env(CommandEnv& context) {
    return SaveEnvironment{context, dir_.path() / "disk", dir_.path() / "temp", false, &answer_,
                           nullptr};
  }

  std::map<std::string, std::string> saved_;
  test::TempDir dir_;
  Answer answer_;
};

// The comment " word" gives "&COMMENT  word". Both header lines take the new name, XP1's Y becomes
// -2, and the source pair Pick is left as it was.
TEST_F(MirrorFileTest, TheUtilityWritesTheMirroredPairWithItsNewHeader) {
  CommandEnv context;
  const Outcome outcome = CreateMirrorFile(Env(context), "Pick", "Pick_MIRROR", " word");
  ASSERT_EQ(outcome.status, Status::kOk);
  EXPECT_EQ(LastResult(context), "<OK>");
  EXPECT_EQ(ReadBytes(Disk("Pick_MIRROR.src")),
            Crlf("&ACCESS RVP\n&COMMENT  word\nDEF Pick_MIRROR( )\nPTP XP1\nEND\n"));
  const std::string dat = ReadBytes(Disk("Pick_MIRROR.dat"));
  EXPECT_EQ(NonEmptyLines(dat)[1], "DEFDAT Pick_MIRROR") << dat;
  EXPECT_NE(dat.find("XP1={X 1"), std::string::npos) << dat;
  EXPECT_NE(dat.find(",Y -2"), std::string::npos) << dat;
  EXPECT_NE(dat.find("DECL INT COUNT=1"), std::string::npos) << dat;
  EXPECT_EQ(ReadBytes(Disk("Pick.src")), kPickSrc);
}

// Whatever stops the utility stops it before anything is written.
TEST_F(MirrorFileTest, TheUtilityWritesNothingWhenAStepFails) {
  const struct {
    const char* name;
    std::string destination;
    std::optional<std::string> dat;  // replaces Pick.dat; nullopt removes it
    Status status;
  } cases[] = {
      {"25 characters", std::string(25, 'A'), kPickDat, Status::kRefused},
      {"digit first", "1Pick", kPickDat, Status::kRefused},
      {"no data file", "Pick_MIRROR", std::nullopt, Status::kRefused},
      {"no DEFDAT line", "Pick_MIRROR", Crlf("DECL INT COUNT=1\nENDDAT\n"), Status::kRefused},
      {"a point that cannot be mirrored", "Pick_MIRROR",
       Crlf("DEFDAT PICK\nDECL E6POS XP1={X 1.0,\nENDDAT\n"), Status::kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Pick.dat is removed before each case and written again only when the case supplies one.
    fs::remove(Disk("Pick.dat"));
    if (c.dat) dir_.Write("disk/Pick.dat", *c.dat);
    const std::vector<std::string> before = DiskFiles();
    CommandEnv context;
    EXPECT_EQ(CreateMirrorFile(Env(context), "Pick", c.destination, "").status, c.status);
    EXPECT_EQ(DiskFiles(), before);
    EXPECT_NE(LastResult(context), "<OK>");
  }
}

// An existing destination is replaced only when the operator says Yes.
TEST_F(MirrorFileTest, AnExistingDestinationIsReplacedOnlyOnYes) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    // The data file name differs in case from OLD, yet on Yes it is the one that gets overwritten.
    dir_.Write("disk/OLD.src", Crlf("DEF OLD( )\nEND\n"));
    dir_.Write("disk/old.dat", Crlf("DEFDAT OLD\nENDDAT\n"));
    answer_.yes = yes;
    answer_.asked.clear();
    CommandEnv context;
    const Outcome outcome = CreateMirrorFile(Env(context), "Pick", "OLD", "");
    EXPECT_TRUE(answer_.asked.starts_with("<ReplaceProgram>")) << answer_.asked;
    // On No the outcome is kCancelled and both old files keep their contents.
    EXPECT_EQ(outcome.status, yes ? Status::kOk : Status::kCancelled);
    EXPECT_EQ(ReadBytes(Disk("OLD.src")).find("PTP XP1") != std::string::npos, yes);
    EXPECT_EQ(ReadBytes(Disk("old.dat")).find("XP1=") != std::string::npos, yes);
  }
}

// A write that fails is reported as failed, and no new source is left without its data file.
TEST_F(MirrorFileTest, AFailedWriteLeavesNoHalfPair) {
  for (const char* failing : {"Pick_MIRROR.dat", "Pick_MIRROR.src"}) {
    SCOPED_TRACE(failing);
    CommandEnv context;
    SaveEnvironment env = Env(context);
    // The replacement fails only for the named file and renames every other one. Trying both files
    // shows that a failure on either one leaves no new file behind.
    env.replace_file = [&](const fs::path& from, const fs::path& to) {
      if (to.filename() == failing) return false;
      std::error_code ec;
      fs::rename(from, to, ec);
      return !ec;
    };
    const std::vector<std::string> before = DiskFiles();
    EXPECT_EQ(CreateMirrorFile(env, "Pick", "Pick_MIRROR", "").status, Status::kFailed);
    EXPECT_TRUE(LastResult(context).starts_with("<not_OK>")) << LastResult(context);
    EXPECT_EQ(DiskFiles(), before);
  }
}

// Mirror to file: the loaded program as it is now, with only the range's points mirrored.
class MirrorBlockToFileTest : public MirrorFileTest {
 protected:
  MirrorBlockToFileTest() : loaded_(test::kBasisDat, test::kBasisSrc) {
    loaded_.program.ProgramBaseName = "basis_path";
  }
  // By default the typed name BASIS_M is accepted, and " mirrored" becomes the comment.
  Outcome Mirror(RecordRange range, std::string typed = "BASIS_M", bool accepted = true) {
    return MirrorBlockToFile(loaded_.program, range, Env(loaded_.context),
                             MirrorTarget{typed, accepted, " mirrored"});
  }
  test::Loaded loaded_;
};

TEST_F(MirrorBlockToFileTest, OnlyTheRangesPointsAreMirroredEverythingElseIsCopied) {
  const struct {
    const char* name;
    RecordRange range;
    std::set<std::string> mirrored;
  } cases[] = {
      {"the block of the circle", {6, 6}, {"XP3", "XP4", "MP4"}},
      {"the current record", {4, 4}, {"XP1", "MP1"}},  // a point and its master
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An unchanged revision shows the loaded program was not modified.
    const uint64_t revision = loaded_.program.Revision();
    ASSERT_EQ(Mirror(c.range).status, Status::kOk);
    EXPECT_EQ(loaded_.program.Revision(), revision);  // the loaded program is left alone
    const std::vector<std::string> src = NonEmptyLines(ReadBytes(Disk("BASIS_M.src")));
    // What a save of the loaded program would write.
    Program saved = loaded_.program;
    const std::vector<std::string> old_src = NonEmptyLines(BuildSrcText(saved));
    const std::vector<std::string> old_dat = NonEmptyLines(BuildDatText(saved));
    // The one extra non-empty line is the inserted comment. From old_src[3] onward, every line
    // matches the new source shifted by one.
    ASSERT_EQ(src.size(), old_src.size() + 1);
    EXPECT_EQ(src[2], "&COMMENT  mirrored");
    EXPECT_EQ(src[3], "DEF BASIS_M( )");
    for (size_t i = 3; i < old_src.size(); ++i) EXPECT_EQ(src[i + 1], old_src[i]);

    const std::vector<std::string> dat = NonEmptyLines(ReadBytes(Disk("BASIS_M.dat")));
    ASSERT_EQ(dat.size(), old_dat.size());
    std::set<std::string> changed;
    for (size_t i = 0; i < dat.size(); ++i) {
      if (old_dat[i].starts_with("DEFDAT")) {
        EXPECT_EQ(dat[i], "DEFDAT BASIS_M");
      } else if (dat[i] != old_dat[i]) {
        const size_t eq = dat[i].find('=');
        // Skipping 11 characters, the length of a prefix such as "DECL E6POS ", leaves the name
        // before '='. For example "DECL E6POS XP3={..." gives XP3.
        changed.insert(dat[i].substr(11, eq - 11));
        EXPECT_NE(dat[i].find(",Y -"), std::string::npos) << dat[i];
      }
    }
    // Set equality means exactly these declarations changed, and none besides.
    EXPECT_EQ(changed, c.mirrored);
  }
}

// Unsaved edits of the records and of the declarations both go into the new pair.
TEST_F(MirrorBlockToFileTest, TheNewPairIsBuiltFromOneStateOfTheProgram) {
  Program& p = loaded_.program;
  // An unsaved record edit and a new declaration are both made before the mirror; the new pair
  // must include both.
  p.EditRecord(2).Text = ReplaceFirst(p.Record(2).Text, ";FOLD INI", ";FOLD INI EDITED");
  p.EditRecord(2).Modified = true;
  p.ReplaceSection(DatSection::kOther, p.DatOther() + "DECL INT ADDED=7\r\n");
  ASSERT_EQ(Mirror({4, 4}).status, Status::kOk);
  EXPECT_NE(ReadBytes(Disk("BASIS_M.src")).find(";FOLD INI EDITED"), std::string::npos);
  EXPECT_NE(ReadBytes(Disk("BASIS_M.dat")).find("DECL INT ADDED=7"), std::string::npos);
}

TEST_F(MirrorBlockToFileTest, ARefusedTargetWritesNothing) {
  const std::vector<std::string> before = DiskFiles();
  // An empty name is refused even when accepted, and "ab-c" is refused when not accepted; neither
  // writes a file.
  EXPECT_EQ(Mirror({4, 4}, "", true).status, Status::kRefused);
  EXPECT_EQ(Mirror({4, 4}, "ab-c", false).status, Status::kRefused);
  EXPECT_EQ(DiskFiles(), before);
}

}  // namespace
}  // namespace velmora::mirror_file_test
