/*
 * Tests the hotedit flow against a fake controller data list: `OpenHotEdit` fills the frame,
 * `CalculateHotEdit` checks the entries, `EnableHotEditChanges` writes the new points to the
 * controller, and `ConfirmHotEdit`, `RestoreHotEdit`, `DisableHotEditChanges` or `CancelHotEdit`
 * end the run. `HotFixture` loads the basis program, gives it temporary home and template folders
 * and a settings file, and plugs `HotDataList` into the command context. `HotDataList` records
 * every write and can refuse writes by name, by index or after a number of writes. The tests check
 * that the document takes a new value only where the controller took it, and that messages, logs
 * and counts follow.
 */
#include "commands/hotedit/hotedit.h"

#include <gtest/gtest.h>

#include <map>

#include "base/numbers.h"
#include "base/profile.h"
#include "base/strings.h"
#include "base/var_access.h"
#include "commands/edit/edit_fixtures.h"
#include "program/declarations.h"
#include "support/scoped_env.h"

namespace velmora {
namespace {

using test::kBasisDat;
using test::kBasisSrc;

// A controller data list: every write is recorded; `failures[name]` writes of a name fail
// (-1: every one), and the link can be cut.
class HotDataList : public VarAccess {
 public:
  // Only names already in `values` are answered, as "name=value".
  bool ShowVar(std::string_view name, std::string& answer) override {
    auto it = values.find(std::string(name));
    if (it == values.end()) return false;
    answer = it->first + "=" + it->second;
    return true;
  }
  bool SetVar(std::string_view name, const std::string& value) override {
    // Whether each write was taken is stored at the same index as the write, so
    // `PointsFollowTakenDataPaths` can pair them.
    const bool done = Set(std::string(name), value);
    taken.push_back(done);
    return done;
  }
  bool Set(const std::string& key, const std::string& value) {
    // Each write is recorded before any check, so refused writes appear in `writes` too. The order
    // of checks is: the write count runs out, then the link, then the indexed failure, then the
    // per-name count. With `cut_after` 4, four writes go through (4 counts down to 0), and the
    // fifth sets the link to "lost". That write and every later one fail.
    writes.push_back(key + "=" + value);
    if (cut_after == 0) link = "lost";
    if (cut_after > 0) --cut_after;
    if (!link.empty()) return false;
    if (static_cast<int>(writes.size()) - 1 == fail_write) return false;
    if (auto it = failures.find(key); it != failures.end() && it->second != 0) {
      // A count of -1 is never decremented, so it fails every write. A positive count fails that
      // many writes. A count of 0 lets writes through.
      if (it->second > 0) --it->second;
      return false;
    }
    values[key] = value;
    return true;
  }
  // Every point write right after a data path write the controller took.
  bool PointsFollowTakenDataPaths() const {
    for (size_t i = 0; i < writes.size(); ++i) {
      if (writes[i].starts_with("$")) continue;
      // A point write that comes first, that follows another point write, or that follows a
      // refused data path breaks the rule. Writes starting with "$" are never checked themselves.
      if (i == 0 || !writes[i - 1].starts_with("$DATAPATH[]=") || !taken[i - 1]) return false;
    }
    return true;
  }
  // An empty text means the link is up. The run reports this text, as "300 <Hotedit>|lost" below
  // shows.
  std::string LinkFailure() const override { return link; }

  // The point writes (no $DATAPATH or $NUMSTATE), in order.
  std::vector<std::string> PointWrites() const {
    std::vector<std::string> points;
    for (const std::string& w : writes)
      if (!w.starts_with("$")) points.push_back(w);
    return points;
  }

  std::map<std::string, std::string> values;
  std::map<std::string, int> failures;
  std::vector<std::string> writes;
  std::vector<bool> taken;  // per write
  std::string link;
  int cut_after = -1;   // writes that go through before the link breaks
  int fail_write = -1;  // the index in `writes` of one write that fails
};

// `[HOTEDIT]` has maximum 50 and user limit 10 on all six axes. `[HOTEDIT_TTS]` has 5 on X, Y and
// Z only.
constexpr const char* kHotLimits =
    "[HOTEDIT]\nXTolerance=50\nYTolerance=50\nZTolerance=50\nATolerance=50\nBTolerance=50\n"
    "CTolerance=50\nXToleranceTmp=10\nYToleranceTmp=10\nZToleranceTmp=10\nAToleranceTmp=10\n"
    "BToleranceTmp=10\nCToleranceTmp=10\n"
    "[HOTEDIT_TTS]\nXTolerance=5\nYTolerance=5\nZTolerance=5\nXToleranceTmp=5\n"
    "YToleranceTmp=5\nZToleranceTmp=5\n";

// A loaded program, a settings folder of its own and the data list of the controller.
struct HotFixture {
  // `home` and `templates` are declared before `loaded`, so they exist when `Setup` runs inside
  // `loaded`'s initializer. `program` binds to `loaded.program` only after `loaded` is built. The
  // base name "basis_path" yields the data path "/R1/BASIS_PATH.SRC" that the tests expect.
  explicit HotFixture(const std::string& dat = kBasisDat, const std::string& src = kBasisSrc)
      : loaded(Setup(dat, src)) {
    session.settings.file = home.Write("hotedit.ini", test::Crlf(kHotLimits));
    loaded.context.controller = &controller;
    program.ProgramBaseName = "basis_path";
  }
  test::Loaded Setup(const std::string& dat, const std::string& src) {
    // The variables must be set before `test::Loaded` is built, because the loaded program reads
    // them.
    test::SetEnv("VELMORA_HOME", home.path().c_str());
    test::SetEnv("XDG_TEMPLATES_DIR", templates.path().c_str());
    home.Write("registry.ini", "");
    return test::Loaded(dat, src);
  }
  Outcome Open(HotEditMode mode, int first, int last) {
    // `first` and `last` are line numbers of the program, and the opened frame is written into
    // `frame`.
    return OpenHotEdit(program, {first, last}, mode, session, loaded.context, &frame);
  }
  Outcome Calculate(const InputBoxes& fields, int tts_choice = 0) {
    return CalculateHotEdit(program, session, fields, tts_choice, loaded.context, &calculation);
  }
  Outcome Enable() { return EnableHotEditChanges(program, session, loaded.context); }
  Outcome Disable() { return DisableHotEditChanges(program, session, loaded.context); }
  Outcome Confirm() {
    // The save callback only counts calls, so tests can tell which modes save: a Base correction
    // does not, while TTS does once.
    return ConfirmHotEdit(program, session, loaded.context, [this] {
      ++saves;
      return Outcome();
    });
  }
  Outcome Restore() { return RestoreHotEdit(program, session, loaded.context); }
  std::string Decl(const std::string& name) const {
    // Point declarations are looked up in the positions section of the document, not on the
    // controller.
    return FindPointDecl(nullptr, program.DatPositions(), name);
  }
  double X(const std::string& name) const { return ComponentValue(Decl(name), "X "); }
  std::string LastMessage() const { return loaded.Messages().back(); }
  bool HasMessage(const std::string& line) const {
    const auto all = loaded.Messages();
    return std::find(all.begin(), all.end(), line) != all.end();
  }

  test::TempDir home, templates;
  test::Loaded loaded;
  Program& program = loaded.program;
  HotDataList controller;
  HotEditSession session;
  HotEditFrame frame;
  HotEditCalculation calculation;
  int saves = 0;
};

// A shift of 1 on X only.
const InputBoxes kHotXOne = {"1", "0", "0", "0", "0", "0"};

class HotEditTest : public ::testing::Test {
 protected:
  // The comma separator makes shown fields read "1,0000", while stored and logged values keep a
  // dot.
  void SetUp() override { SetLocaleDecimalSeparator(","); }
  void TearDown() override { SetLocaleDecimalSeparator(std::nullopt); }
};

TEST_F(HotEditTest, OpeningShowsTheFrameOfEachMode) {
  struct Case {
    HotEditMode mode;
    int state, fields;
    std::string number, caption, label0, unit0;
  } cases[] = {
      {HotEditMode::kBase, 1, 6, "300", "<HotEdit-Offline:  ><MovePrgBase>", "X=", "[mm]"},
      {HotEditMode::kTool, 3, 6, "310", "<HotEdit-Offline:  ><MovePrgTcp>", "X=", "[mm]"},
      {HotEditMode::kWorld, 2, 6, "320", "<HotEdit-Offline:  ><MovePrgWorld>", "X=", "[mm]"},
      {HotEditMode::kOnlineLimits, 7, 6, "330", "<HotEdit-Online:  ><Limits><: Base / World>",
       "X= \xB1", "[mm]"},
      {HotEditMode::kTts, 8, 3, "341", "<HotEdit-Online> : <Point> - <TTS> ( P2 ) ",
       "X = ", " [mm]"},
      {HotEditMode::kTtsLimits, 9, 3, "342", "<HotEdit-Online> : <Limits>  <: TTS>", "X = \xB1",
       " [mm]"},
      {HotEditMode::kOfflineLimits, 10, 6, "343",
       "<HotEdit-Offline:  ><Limits><: Base / World / Tcp>", "X= \xB1", "[mm]"},
  };
  for (const Case& c : cases) {
    HotFixture f;
    // Every mode writes the data path first and lists its own message number first. The TTS modes
    // show three fields, the others six.
    ASSERT_TRUE(f.Open(c.mode, 5, 5).ok());
    EXPECT_EQ(f.frame.state, c.state);
    EXPECT_EQ(f.frame.fields, c.fields);
    EXPECT_EQ(f.frame.caption, c.caption);
    EXPECT_EQ(f.frame.labels[0], c.label0);
    EXPECT_EQ(f.frame.units[0], c.unit0);
    EXPECT_EQ(f.loaded.Messages().front().substr(0, 3), c.number);
    EXPECT_EQ(f.controller.writes.front(), "$DATAPATH[]=\"/R1/BASIS_PATH.SRC\"");
    EXPECT_TRUE(f.session.run.open);
  }
}

TEST_F(HotEditTest, TheDocumentTakesNewValuesOnlyWhenTheControllerDoes) {
  HotFixture f;
  const std::string positions = f.program.DatPositions();
  f.Open(HotEditMode::kBase, 4, 4);
  // Calculating alone leaves the positions and the change flag untouched.
  ASSERT_TRUE(f.Calculate(kHotXOne).ok());
  EXPECT_TRUE(f.session.run.calculated);
  // Calculated, not enabled: the document is as it was.
  EXPECT_EQ(f.program.DatPositions(), positions);
  EXPECT_FALSE(HasChanges(f.program));

  ASSERT_TRUE(f.Enable().ok());
  // Enabling moves XP1 from X 100 to 101. MP1 is written as well, each point right behind a data
  // path the controller took.
  EXPECT_DOUBLE_EQ(f.X("XP1"), 101);
  EXPECT_DOUBLE_EQ(f.X("MP1"), 100);
  EXPECT_EQ(f.controller.PointWrites(),
            (std::vector<std::string>{
                "XP1={X 101,Y 200,Z 300,A 10,B 20,C 30,S 2,T 35,E1 0.0,E2 0.0,E3 0.0,E4 0.0,"
                "E5 0.0,E6 0.0}",
                "MP1={X 100,Y 199,Z 299,A 10,B 20,C 30,S 2,T 35}"}));
  EXPECT_TRUE(f.controller.PointsFollowTakenDataPaths());
  // The correction counts as a document change even though Base is not saved here. The last value
  // is stored with a dot and four decimals, "1.0000", despite the comma locale.
  ASSERT_TRUE(f.Confirm().ok());
  EXPECT_EQ(f.LastMessage(), "300 <Hotedit>|<Point> XP1 <shifted>");
  EXPECT_EQ(f.saves, 0);  // a BASE correction is saved by the operator
  EXPECT_TRUE(HasChanges(f.program));
  EXPECT_FALSE(f.session.run.open);
  EXPECT_EQ(f.session.settings.offline_corrections, 1);
  EXPECT_EQ(f.session.settings.offline.last[0], "1.0000");

  const std::string log = test::ReadBytes(HotEditLogPath());
  const std::string old_decl =
      "XP1={X 100.0,Y 200.0,Z 300.0,A 10.0,B 20.0,C 30.0,S 2,T 35,E1 0.0,"
      "E2 0.0,E3 0.0,E4 0.0,E5 0.0,E6 0.0}";
  const std::string new_decl =
      "XP1={X 101,Y 200,Z 300,A 10,B 20,C 30,S 2,T 35,E1 0.0,E2 0.0,"
      "E3 0.0,E4 0.0,E5 0.0,E6 0.0}";
  const std::string enabling =
      "Enabling Changes\n/R1/BASIS_PATH.SRC\nXP1 : " + ToUpper(new_decl.substr(4)) +
      "\nMP1 : {X 100,Y 199,Z 299,A 10,B 20,C 30,S 2,T 35}\nChanges Enabled\n";
  // The log holds the block range, the old and new declarations with "==" after the name, and then
  // the enabling block, whose values after the name are upper-cased. The test expects that block
  // twice after Enable and Confirm, with CRLF endings.
  EXPECT_EQ(log, test::Crlf("Block Start = 4\nBlock End = 4\nOld Point:\nXP1==" + old_decl +
                            "\nNew Points\nXP1==" + new_decl + "\n" + enabling + enabling));
}

TEST_F(HotEditTest, RestoringWritesBackEveryValueEnablingWrote) {
  HotFixture f;  // CIRC P3 P4 on line 6: target, auxiliary point and its master MP4
  const std::string positions = f.program.DatPositions();
  f.Open(HotEditMode::kBase, 6, 6);
  f.Calculate(kHotXOne);
  f.Enable();
  // CIRC writes three points, and the controller's MP4 goes from X 129 to 130.
  EXPECT_EQ(f.controller.PointWrites().size(), 3u);
  EXPECT_DOUBLE_EQ(ComponentValue(f.controller.values["MP4"], "X "), 130);
  ASSERT_TRUE(f.Restore().ok());
  EXPECT_EQ(f.LastMessage(), "300 <Hotedit>|<OldValuesRestored>");
  for (const char* name : {"XP3", "XP4", "MP4"}) {
    // Restoring writes each document declaration back to the controller as its aggregate, so both
    // sides agree again.
    EXPECT_EQ(PointAggregate(f.Decl(name)), f.controller.values[name]) << name;
  }
  EXPECT_DOUBLE_EQ(ComponentValue(f.controller.values["MP4"], "X "), 129);
  // After restoring, the positions equal the loaded ones and no change is left for a save.
  EXPECT_EQ(f.program.DatPositions(), positions);
  EXPECT_FALSE(HasChanges(f.program));
  EXPECT_TRUE(test::ReadBytes(HotEditLogPath()).ends_with("Changes Disabled\r\n"));
}

TEST_F(HotEditTest, ControllerWriteFailures) {
  struct Case {
    const char* name;
    std::map<std::string, int> failures;
    bool link_lost;
    double xp1_after_enable;  // in the document and on the controller
    bool error;
    const char* message;  // a message the run lists, "" none
    int fail_write = -1;
  } cases[] = {
      {"first write fails, retry succeeds", {{"XP1", 1}}, false, 101, false, ""},
      // The data path sent with XP1 for MP1 is refused: MP1 waits for one that is taken.
      {"second data path refused", {}, false, 101, false, "", 2},
      {"every write fails",
       {{"XP1", -1}},
       false,
       100,
       true,
       "300 <Hotedit>|<Failed_to_Update_Position> XP1 = {X 100.0,Y 200.0,Z 300.0,A 10.0,B 20.0,"
       "C 30.0,S 2,T 35,E1 0.0,E2 0.0,E3 0.0,E4 0.0,E5 0.0,E6 0.0}"},
      {"data path refused: no point is written", {{"$DATAPATH[]", -1}}, false, 100, true, ""},
      {"the link is lost", {}, true, 100, true, ""},
  };
  for (const Case& c : cases) {
    HotFixture f;
    // The controller holds XP1 before enabling, so its value can be compared even when every write
    // fails.
    f.controller.values["XP1"] = PointAggregate(f.Decl("XP1"));
    f.Open(HotEditMode::kBase, 4, 4);
    f.Calculate(kHotXOne);
    f.controller.failures = c.failures;
    if (c.link_lost) f.controller.link = "lost";
    // Open and Calculate already wrote to the controller. Clearing leaves only Enable's writes for
    // the checks, and `fail_write` counts from them.
    f.controller.writes.clear();
    f.controller.taken.clear();
    f.controller.fail_write = c.fail_write;
    f.Enable();
    EXPECT_TRUE(f.controller.PointsFollowTakenDataPaths()) << c.name;
    // The third write, the data path sent for MP1, is refused. MP1 then stays at X 100 on the
    // controller, yet the run sets no error.
    if (c.fail_write >= 0) {
      EXPECT_DOUBLE_EQ(ComponentValue(f.controller.values["MP1"], "X "), 100) << c.name;
    }
    if (std::string(c.name).starts_with("data path")) {
      EXPECT_TRUE(f.controller.PointWrites().empty()) << c.name;
    }
    if (std::string(c.name).starts_with("every")) {
      // Six point writes are expected when XP1 is refused every time.
      EXPECT_EQ(f.controller.PointWrites().size(), 1u + 4u + 1u) << c.name;  // 4 retries
    }
    // When writes fail, the document keeps the old X 100. It takes 101 only where the controller
    // took it.
    EXPECT_DOUBLE_EQ(f.X("XP1"), c.xp1_after_enable) << c.name;
    if (!c.link_lost) {
      EXPECT_DOUBLE_EQ(ComponentValue(f.controller.values["XP1"], "X "), c.xp1_after_enable)
          << c.name;
    }
    EXPECT_EQ(f.session.run.error, c.error) << c.name;
    if (*c.message) {
      EXPECT_TRUE(f.HasMessage(c.message)) << c.name;
    }
    // Failures and link are cleared before confirming, so only the error flag left by Enable
    // decides whether the message says "not".
    f.controller.failures.clear();
    f.controller.link.clear();
    f.Confirm();
    EXPECT_EQ(f.LastMessage(),
              std::string("300 <Hotedit>|<Point> XP1") + (c.error ? " not " : " ") + "<shifted>")
        << c.name;
  }
}

TEST_F(HotEditTest, ALinkThatBreaksWhileEnablingLeavesEachPointWhereTheControllerHasIt) {
  HotFixture f;
  f.Open(HotEditMode::kBase, 4, 6);  // XP1 MP1, XP2, XP4 MP4 XP3
  f.Calculate(kHotXOne);
  // With `cut_after` 4, the fifth write (XP2's data path) finds the link lost.
  f.controller.cut_after = 4;  // the data path and XP1, the data path and MP1
  EXPECT_EQ(f.Enable().status, Status::kFailed);
  EXPECT_TRUE(f.session.run.error);
  for (const HotEditPoint& point : f.session.run.points) {
    const bool written = point.name == "XP1" || point.name == "MP1";
    // `at_new` and the document agree: the points written before the cut hold their new
    // declaration, and the rest keep their old one.
    EXPECT_EQ(point.at_new, written) << point.name;
    EXPECT_EQ(PointAggregate(f.Decl(point.name)),
              PointAggregate(written ? point.new_decl : point.old_decl))
        << point.name;
  }
  EXPECT_TRUE(f.HasMessage("300 <Hotedit>|lost"));
  EXPECT_TRUE(
      f.HasMessage("300 <Hotedit>|<Failed_to_Update_Position> XP2 = {X 110.0,Y 200.0,"
                   "Z 300.0,A 10.0,B 20.0,C 30.0,S 2,T 35}"));
}

TEST_F(HotEditTest, AWriteBackTheControllerRefusesKeepsTheNewValueAndSaysSo) {
  HotFixture f;
  f.Open(HotEditMode::kBase, 4, 4);
  f.Calculate(kHotXOne);
  f.Enable();
  // The failure counts are set after enabling, so only the write-backs of Disable meet them.
  f.controller.failures = {{"MP1", 2}, {"XP1", -1}};
  const Outcome outcome = f.Disable();
  EXPECT_EQ(outcome.status, Status::kFailed);
  // MP1 failed twice and was retried; XP1 never went back and keeps its new value everywhere.
  EXPECT_DOUBLE_EQ(f.X("MP1"), 99);
  EXPECT_DOUBLE_EQ(ComponentValue(f.controller.values["MP1"], "X "), 99);
  EXPECT_DOUBLE_EQ(f.X("XP1"), 101);
  EXPECT_DOUBLE_EQ(ComponentValue(f.controller.values["XP1"], "X "), 101);
  EXPECT_TRUE(f.HasMessage(
      "300 <Hotedit>|<Error_Updating_Point> XP1 = {X 101,Y 200,Z 300,A 10,B 20,C 30,S 2,T 35,"
      "E1 0.0,E2 0.0,E3 0.0,E4 0.0,E5 0.0,E6 0.0}"));
  f.controller.failures.clear();
  // With failures cleared, Restore brings XP1 back to 100 in the document and on the controller.
  f.Restore();
  EXPECT_DOUBLE_EQ(f.X("XP1"), 100);
  EXPECT_DOUBLE_EQ(ComponentValue(f.controller.values["XP1"], "X "), 100);
}

TEST_F(HotEditTest, CancellingLeavesNothingForTheNextSave) {
  HotFixture f;
  const std::string positions = f.program.DatPositions();
  f.Open(HotEditMode::kTool, 4, 7);
  f.Calculate(kHotXOne);
  const Outcome outcome = CancelHotEdit(f.program, f.session, f.loaded.context);
  EXPECT_EQ(outcome.status, Status::kCancelled);
  EXPECT_EQ(f.program.DatPositions(), positions);
  EXPECT_FALSE(HasChanges(f.program));
  EXPECT_TRUE(f.controller.PointWrites().empty());
  EXPECT_FALSE(f.session.run.open);
}

TEST_F(HotEditTest, InvalidEntriesComputeNothing) {
  struct Case {
    InputBoxes fields;
    int focus;
    std::vector<std::string> messages;  // after the opening message
    InputBoxes shown;
  } cases[] = {
      {{"1", "abc", "30", "0", "0", "0"},
       1,
       {"300 <Hotedit>|<Y> = abc <is> <False>", "340 <Hotedit>|<Maximum> Z <Value> <is> 10"},
       {"1,0000", "abc", "10,0000", "0,0000", "0,0000", "0,0000"}},
      {{"0", "0", "0", "0", "0", "-12"},
       5,
       {"340 <Hotedit>|<Minimum> C <Value> <is> - 10"},
       {"0,0000", "0,0000", "0,0000", "0,0000", "0,0000", "-10,0000"}},
  };
  for (const Case& c : cases) {
    HotFixture f;
    const std::string positions = f.program.DatPositions();
    f.Open(HotEditMode::kBase, 4, 5);
    // A refused calculation reformats every readable field to four decimals and clamps a value
    // beyond the limit of 10. Unreadable text is kept as typed, and the focus goes to the first
    // bad field.
    EXPECT_EQ(f.Calculate(c.fields).status, Status::kRefused);
    EXPECT_EQ(f.calculation.focus_field, c.focus);
    EXPECT_EQ(f.calculation.fields, c.shown);
    const auto messages = f.loaded.Messages();
    // The first message comes from opening, so only the ones after it are compared.
    EXPECT_EQ(std::vector<std::string>(messages.begin() + 1, messages.end()), c.messages);
    EXPECT_FALSE(f.session.run.calculated);
    EXPECT_EQ(f.program.DatPositions(), positions);
    // The clamped values shown are valid now: the next Enter computes.
    if (c.focus == 5) {
      ASSERT_TRUE(f.Calculate(f.calculation.fields).ok()) << f.LastMessage();
      EXPECT_TRUE(f.session.run.calculated);
    }
  }
}

TEST_F(HotEditTest, APointThatCannotBeCorrectedSetsTheErrorFlag) {
  struct Case {
    int first, last;
    std::string note;  // the "400" note, "" none
  } cases[] = {
      {3, 4, "400 <Hotedit>|HOME-P: <ChangeNotPossible>"},
      {4, 4, ""},
  };
  for (const Case& c : cases) {
    std::string dat = kBasisDat;
    if (c.note.empty()) {  // XP1 becomes axis values: the BASE shift cannot move it
      // The 23 replaced characters are exactly "DECL E6POS XP1={X 100.0", so XP1 becomes an E6AXIS
      // declaration that starts "A1 100.0".
      dat.replace(dat.find("DECL E6POS XP1={X 100.0"), 23, "DECL E6AXIS XP1={A1 100.0");
    }
    HotFixture f(dat);
    f.Open(HotEditMode::kBase, c.first, c.last);
    f.Calculate(kHotXOne);
    EXPECT_TRUE(f.session.run.error) << c.first;
    if (!c.note.empty()) {
      EXPECT_TRUE(f.HasMessage(c.note));
    }
    f.Confirm();
    // The confirm message names the point of the first line in the range, with "not".
    EXPECT_EQ(f.LastMessage(),
              "300 <Hotedit>|<Point> " + f.program.Record(c.first).Point1Name + " not <shifted>");
  }
}

TEST_F(HotEditTest, LimitModesStoreTheirUserLimits) {
  struct Case {
    HotEditMode mode;
    std::string section;
    InputBoxes fields;
    std::string stored_x;
  } cases[] = {
      {HotEditMode::kOnlineLimits,
       "HOT_ONLINE_BASE_WORLD",
       {"-3", "1", "1", "1", "1", "1"},
       "3.0000"},
      {HotEditMode::kTtsLimits, "HOTEDIT_TTS", {"2,5", "1", "1", "0", "0", "0"}, "2.5000"},
      {HotEditMode::kOfflineLimits, "HOTEDIT", {"4", "1", "1", "1", "1", "1"}, "4.0000"},
  };
  for (const Case& c : cases) {
    HotFixture f;
    // X has maximum 9 in `[HOTEDIT]`, so the offline entry 4 is within its limit.
    f.session.settings.file = f.home.Write(
        "hotedit.ini",
        test::Crlf("[" + c.section +
                   "]\nXTolerance=5\nYTolerance=5\nZTolerance=5\nATolerance=5\nBTolerance=5\n"
                   "CTolerance=5\n[HOTEDIT]\nXTolerance=9\nYTolerance=5\nZTolerance=5\n"
                   "ATolerance=5\nBTolerance=5\nCTolerance=5\n"));
    f.Open(c.mode, 4, 4);
    ASSERT_TRUE(f.Calculate(c.fields).ok()) << c.section;
    // Confirming in a limit mode stores the user limit with a dot and four decimals and writes no
    // point to the controller. The online entry "-3" is stored without its sign.
    ASSERT_TRUE(f.Confirm().ok()) << c.section;
    std::string value;
    ReadProfileString(f.session.settings.file, c.section, "XToleranceTmp", &value);
    EXPECT_EQ(value, c.stored_x) << c.section;
    EXPECT_TRUE(f.controller.PointWrites().empty());
  }
}

TEST_F(HotEditTest, WithoutAControllerTheDocumentTakesTheCorrection) {
  HotFixture f;
  // Without a controller, confirming writes the correction into the document: XP2's Y goes up by 2
  // to 202.
  f.loaded.context.controller = nullptr;
  f.Open(HotEditMode::kBase, 5, 5);
  ASSERT_TRUE(f.Calculate({"0", "2", "0", "0", "0", "0"}).ok());
  ASSERT_TRUE(f.Confirm().ok());
  EXPECT_DOUBLE_EQ(ComponentValue(f.Decl("XP2"), "Y "), 202);
}

// TTS programs: the seam starts on P2, switches on the arc P3 P4 and ends on P5.
std::string HotTtsSource() {
  // Each search for "%CMOVE" starts at its fold, so only the move command of that line is
  // replaced. The 6 replaced characters are the length of "%CMOVE".
  std::string src = kBasisSrc;
  auto tech = [&](const std::string& fold, const std::string& command) {
    const size_t at = src.find(fold);
    const size_t move = src.find("%CMOVE", at);
    src.replace(move, 6, command);
  };
  tech(";FOLD LIN P2", "%CARC_ON");
  tech(";FOLD CIRC P3", "%CARC_SWI");
  tech(";FOLD LIN P5", "%CARC_OFF");
  return src;
}

TEST_F(HotEditTest, TtsCorrectsThePointTheChoiceNames) {
  struct Case {
    int line;
    int choice;
    bool found;
    std::string corrected;  // the point whose value changes
    std::vector<std::string> written;
  } cases[] = {
      {5, 0, true, "XP2", {"XP2"}},                // LIN with arc on: towards P3
      {7, 0, true, "XP5", {"XP5"}},                // LIN with arc off: back to the arc
      {6, 2, true, "XP3", {"XP4", "MP4", "XP3"}},  // the auxiliary point of the arc
      {6, 3, true, "XP4", {"XP4", "MP4"}},         // its target
      {6, 0, false, "", {}},                       // an arc needs a choice
  };
  for (const Case& c : cases) {
    HotFixture f(kBasisDat, HotTtsSource());
    const std::string positions = f.program.DatPositions();
    f.Open(HotEditMode::kTts, c.line, c.line);
    const Outcome outcome = f.Calculate({"1", "0", "0", "0", "0", "0"}, c.choice);
    if (!c.found) {
      EXPECT_EQ(outcome.status, Status::kRefused);
      EXPECT_EQ(f.LastMessage(), "300 <Hotedit>|<Selektierter Punkt nicht gefunden>");
      EXPECT_FALSE(f.session.run.calculated);
      continue;
    }
    ASSERT_TRUE(outcome.ok()) << c.line << " " << c.choice;
    // Calculating leaves the document as it was. The correction arrives with Confirm.
    EXPECT_EQ(f.program.DatPositions(), positions);
    f.Confirm();
    std::vector<std::string> names;
    // Every point name here has three characters, so the first three characters of a write name
    // its point.
    for (const std::string& w : f.controller.PointWrites()) names.push_back(w.substr(0, 3));
    EXPECT_EQ(names, c.written) << c.line << " " << c.choice;
    EXPECT_NE(f.Decl(c.corrected), FindPointDecl(nullptr, positions, c.corrected))
        << c.line << " " << c.choice;
    // A TTS confirmation saves once and counts one TTS correction.
    EXPECT_EQ(f.saves, 1);
    EXPECT_EQ(f.LastMessage(), "300 <Hotedit>|<Point> " + c.corrected + " <shifted>");
    EXPECT_EQ(f.session.settings.tts_corrections, 1);
  }
}

}  // namespace
}  // namespace velmora
