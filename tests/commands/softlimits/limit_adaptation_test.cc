/*
 * Exercises soft-limit adaptation against a fake controller: Limits holds the twelve
 * $SOFTN_END/$SOFTP_END values and records every write, while Watch stands in for watching
 * $AXIS_ACT. Fixture wires both into a CommandEnv with a softend.ini backup path and wraps the
 * calls. Start saves the limits and begins the recorded range at the start position, Update widens
 * the range, Set writes the range plus five per checked axis, and Reset writes back the saved
 * limits. The cases cover parsing axis text, clamping to the saved limits, keeping and repairing
 * the backup, and failures listed per axis.
 */
#include "commands/softlimits/limit_adaptation.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/command_env.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "base/var_access.h"
#include "commands/softlimits/axis_watch.h"
#include "support/test_support.h"

namespace velmora::softlimits_test {
namespace {

// The switches of a robot, with writes that can be made to fail per name.
class Limits : public VarAccess {
 public:
  // Starts from fixed limits per axis; index i holds the values for axis A(i+1).
  Limits() {
    const double low[6] = {-170, -190, -120, -185, -120, -350};
    const double high[6] = {170, 45, 156, 185, 120, 350};
    for (int i = 0; i < 6; ++i) {
      values[Name(false, i)] = FormatNumber(low[i]);
      values[Name(true, i)] = FormatNumber(high[i]);
    }
  }
  static std::string Name(bool positive, int i) {
    // Name(false, 0) gives $SOFTN_END[1]: the flag picks SOFTN or SOFTP, and the index shown is
    // 1-based.
    return std::string(positive ? "$SOFTP_END[" : "$SOFTN_END[") + std::to_string(i + 1) + "]";
  }
  static std::string FormatNumber(double v) {
    // std::to_string gives six decimals, so -170 becomes -170.000000; trailing zeros go, leaving
    // -170., and the dangling point gets a 0 back, giving -170.0, while 10.5 ends as 10.5.
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    return text.back() == '.' ? text + "0" : text;
  }
  bool ShowVar(std::string_view name, std::string& answer) override {
    const auto found = values.find(std::string(name));
    // An unreadable name answers as if it did not exist.
    if (found == values.end() || unreadable.contains(found->first)) return false;
    answer = found->first + "=" + found->second;
    return true;
  }
  bool SetVar(std::string_view name, const std::string& value) override {
    // Every attempt is recorded, refused or not, so tests can check what was tried; a refused
    // write leaves the stored value unchanged.
    writes.push_back(std::string(name) + "=" + value);
    if (refused.contains(std::string(name))) return false;
    values[std::string(name)] = value;
    return true;
  }
  double Number(bool positive, int i) { return ReadNumber(values[Name(positive, i)]); }

  std::map<std::string, std::string> values;
  std::set<std::string> unreadable, refused;
  std::vector<std::string> writes;
};

class Watch : public AxisWatch {
 public:
  // Records which variable is watched and hands back first as its current value; fail_on makes the
  // start fail after that.
  bool On(const std::string& name, std::string* value) override {
    started = name;
    *value = first;
    return !fail_on;
  }
  bool Off(const std::string&) override { return !fail_off; }
  std::string first = "{E6AXIS: A1 10.5, A2 -90.0, A3 90.0, A4 0.0, A5 30.0, A6 -12.25}";
  std::string started;
  bool fail_on = false, fail_off = false;
};

struct Fixture {
  Fixture() {
    // Fixes the decimal point to . so numbers format and parse as the expected strings; the
    // destructor lifts that again.
    SetLocaleDecimalSeparator(".");
    env.controller = &limits;
  }
  ~Fixture() { SetLocaleDecimalSeparator(std::nullopt); }
  Outcome Start() { return StartLimitAdaptation(state, &watch, softend, env, &panel); }
  Outcome Set() { return SetSoftLimits(state, env, &panel); }
  Outcome Reset() { return ResetSoftLimits(state, env, &panel); }
  void Update(const std::string& axes) { AxisPositionUpdate(state, "$AXIS_ACT=" + axes, &panel); }
  // Lines without a message number are skipped; each kept line reads as number, text, a bar, then
  // result.
  std::vector<std::string> Messages() const {
    std::vector<std::string> lines;
    for (const MessageLine& line : env.messages.lines())
      if (!line.message_no.empty())
        lines.push_back(line.message_no + " " + line.text + "|" + line.result);
    return lines;
  }
  bool Listed(const std::string& part) const {
    for (const std::string& line : Messages())
      if (Contains(line, part)) return true;
    return false;
  }

  test::TempDir dir;
  // Declared after dir, whose path it uses, since members are initialized in declaration order.
  std::filesystem::path softend = dir.path() / "softend.ini";
  Limits limits;
  Watch watch;
  CommandEnv env;
  LimitAdaptationState state;
  LimitPanel panel;
};

// Each negative line is 22 bytes (13 for the name, 1 for =, 6 for the value and 2 for CRLF), so
// the six of them take 132 bytes. Later cases cut the text at 132 to get the negative block alone,
// and erase 22 bytes at 22 to drop the second line.
const char* const kTwelveLines =
    "$SOFTN_END[1]=-170.0\r\n$SOFTN_END[2]=-190.0\r\n$SOFTN_END[3]=-120.0\r\n"
    "$SOFTN_END[4]=-185.0\r\n$SOFTN_END[5]=-120.0\r\n$SOFTN_END[6]=-350.0\r\n"
    "$SOFTP_END[1]=170.0\r\n$SOFTP_END[2]=45.0\r\n$SOFTP_END[3]=156.0\r\n"
    "$SOFTP_END[4]=185.0\r\n$SOFTP_END[5]=120.0\r\n$SOFTP_END[6]=350.0\r\n";

TEST(ParseAxisTextTest, ReadsEachAxisThatIsThere) {
  struct Case {
    const char* name;
    const char* text;
    std::array<double, 6> actual;
    std::array<bool, 6> parsed;
  } cases[] = {
      {"whole",
       "{E6AXIS: A1 10.5, A2 -90.0, A3 90.0, A4 0.0, A5 30.0, A6 -12.25, E1 0.0}",
       {10.5, -90, 90, 0, 30, -12.25},
       {true, true, true, true, true, true}},
      {"last axis before the brace",
       "{AXIS: A1 1, A2 2, A3 3, A4 4, A5 5, A6 6}",
       {1, 2, 3, 4, 5, 6},
       {true, true, true, true, true, true}},
      {"no A4",
       "{E6AXIS: A1 1, A2 2, A3 3, A5 5, A6 6}",
       {1, 2, 3, 99, 5, 6},
       {true, true, true, false, true, true}},
      {"no number",
       "$AXIS_ACT={E6AXIS: A1 x, A2 2, A3 3, A4 4, A5 5, A6",
       {99, 2, 3, 4, 5, 99},
       {false, true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    AxisArray actual;
    // Filling with 99 shows which entries the parser leaves alone: an axis that is missing or has
    // no number keeps 99 and is marked unparsed.
    actual.fill(99);
    std::array<bool, 6> parsed{};
    // An E1 after A6 is ignored, and the last axis parses when a closing brace follows its number.
    ParseAxisText(c.text, actual, parsed);
    EXPECT_EQ(actual, c.actual) << c.name;
    EXPECT_EQ(parsed, c.parsed) << c.name;
  }
}

TEST(LimitAdaptationTest, WithoutMotionSetGivesTheStartPlusMinusFive) {
  Fixture f;
  ASSERT_TRUE(f.Start());
  // Start watches $AXIS_ACT and fills the panel from the first value the watch hands back.
  EXPECT_EQ(f.watch.started, "$AXIS_ACT");
  EXPECT_EQ(f.panel.actual[0], "10.5");
  EXPECT_EQ(f.panel.minimum[5], "-12.25");
  EXPECT_EQ(f.panel.info, "<StartUserProg>");
  EXPECT_TRUE(f.Listed("420 <mnuLimitSet>|<On>"));
  // The backup holds all twelve limits as the controller gave them, negative block first.
  EXPECT_EQ(ReadTextFile(f.softend), kTwelveLines);
  ASSERT_TRUE(f.Set());
  EXPECT_EQ(f.panel.info, "<SoftLimitsAssigned>");
  // With no motion recorded, minimum and maximum are both the start position, so A1 10.5 becomes
  // 5.5 to 15.5 and A6 -12.25 becomes -17.25 to -7.25.
  EXPECT_DOUBLE_EQ(f.limits.Number(false, 0), 5.5);
  EXPECT_DOUBLE_EQ(f.limits.Number(true, 0), 15.5);
  EXPECT_DOUBLE_EQ(f.limits.Number(false, 5), -17.25);
  EXPECT_DOUBLE_EQ(f.limits.Number(true, 5), -7.25);
}

TEST(LimitAdaptationTest, TheRecordedRangeFollowsTheMotionAndUncheckedAxesKeepTheirs) {
  Fixture f;
  ASSERT_TRUE(f.Start());
  f.Update("{E6AXIS: A1 40.0, A2 -60.0, A3 80.0, A4 0.0, A5 35.0, A6 0.0}");
  f.Update("{E6AXIS: A1 -20.0, A2 -70.0, A3 110.0, A4 0.0, A5 25.0, A6 0.0}");
  // A1 went from 10.5 to 40 and then to -20, so its range is -20 to 40; A3's actual is its last
  // value, 110.
  EXPECT_EQ(f.panel.minimum[0], "-20");
  EXPECT_EQ(f.panel.maximum[0], "40");
  EXPECT_EQ(f.panel.actual[2], "110");
  // Index 1 is A2: an unchecked axis is not written and keeps -190 and 45.
  f.state.checked[1] = false;
  ASSERT_TRUE(f.Set());
  // These are -20 - 5 and 40 + 5.
  EXPECT_DOUBLE_EQ(f.limits.Number(false, 0), -25);
  EXPECT_DOUBLE_EQ(f.limits.Number(true, 0), 45);
  EXPECT_DOUBLE_EQ(f.limits.Number(false, 1), -190);  // unchecked
  EXPECT_DOUBLE_EQ(f.limits.Number(true, 1), 45);
  // A3's maximum of 110 plus 5.
  EXPECT_DOUBLE_EQ(f.limits.Number(true, 2), 115);
}

// The set limits never go beyond the saved ones, and a set after a reset takes the recorded
// range again, not the saved limits the panel shows.
TEST(LimitAdaptationTest, SetStaysWithinTheSavedLimitsAlsoAfterAReset) {
  Fixture f;
  ASSERT_TRUE(f.Start());
  // A1's range becomes 10.5 to 168.
  f.Update("{E6AXIS: A1 168.0, A2 -90.0, A3 90.0, A4 0.0, A5 30.0, A6 -12.25}");
  ASSERT_TRUE(f.Reset());
  // Reset writes the saved limits back, and the panel shows them in the saved text.
  EXPECT_EQ(f.panel.minimum[0], "-170.0");
  EXPECT_EQ(f.panel.maximum[0], "170.0");
  EXPECT_EQ(f.panel.info, "<ResetSoftLimits>");
  ASSERT_TRUE(f.Set());
  // The lower end comes from the recorded range, 10.5 - 5, not from the -170.0 the panel showed
  // after the reset.
  EXPECT_DOUBLE_EQ(f.limits.Number(false, 0), 5.5);
  EXPECT_DOUBLE_EQ(f.limits.Number(true, 0), 170);  // 173 lies beyond the saved 170
}

// A second start keeps the backup: reset gives the limits from before the first adaptation
// however often they were set.
TEST(LimitAdaptationTest, ASecondStartKeepsTheBackupAndResetRestoresIt) {
  Fixture f;
  ASSERT_TRUE(f.Start());
  ASSERT_TRUE(f.Set());
  // Ends before the second start, which begins again from a new first position.
  ASSERT_TRUE(EndLimitAdaptation(f.state, &f.watch, f.env));
  f.watch.first = "{E6AXIS: A1 12.0, A2 -80.0, A3 95.0, A4 0.0, A5 30.0, A6 0.0}";
  ASSERT_TRUE(f.Start());
  ASSERT_TRUE(f.Set());
  // The controller now holds narrowed limits, yet the backup is still the twelve original lines.
  EXPECT_EQ(ReadTextFile(f.softend), kTwelveLines);
  ASSERT_TRUE(f.Reset());
  // Reset goes back to the first backup, not to the limits of the first set.
  EXPECT_DOUBLE_EQ(f.limits.Number(false, 0), -170);
  EXPECT_DOUBLE_EQ(f.limits.Number(true, 2), 156);
}

TEST(LimitAdaptationTest, TheBackupIsCompletedOrWrittenAnewWhenDamaged) {
  struct Case {
    const char* name;
    std::string file;
    std::string after;
    // Whether the start lists the file as damaged.
    bool damaged;
  } cases[] = {
      {"only the negative block",
       std::string("; backup\r\n") + std::string(kTwelveLines).substr(0, 132),
       std::string("; backup\r\n") + kTwelveLines, false},
      {"a line missing", std::string(kTwelveLines).erase(22, 22), kTwelveLines, true},
      {"out of order",
       std::string(kTwelveLines).substr(132) + std::string(kTwelveLines).substr(0, 132),
       kTwelveLines, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    // The backup exists before the start, so Start reads it instead of writing it fresh.
    f.dir.Write("softend.ini", c.file);
    f.limits.values["$SOFTN_END[1]"] = "-100.0";  // narrowed before: the file's value counts
    // A damaged file is written again from the controller, so the controller must hold -170.0 for
    // the saved value below to still read -170.0.
    if (c.damaged) f.limits.values["$SOFTN_END[1]"] = "-170.0";
    ASSERT_TRUE(f.Start());
    // A missing positive block is appended after the kept lines, comment included; a missing line,
    // or a positive block before the negative one, gets the whole file written again.
    EXPECT_EQ(ReadTextFile(f.softend), c.after);
    EXPECT_EQ(f.Listed("<SoftendDamaged>"), c.damaged);
    EXPECT_EQ(*f.state.saved.low[0], "-170.0");
  }
}

TEST(LimitAdaptationTest, SetWaitsForAPositionOfEveryCheckedAxis) {
  Fixture f;
  f.watch.fail_on = true;
  // Start still succeeds when the watch fails, but no position is known yet.
  ASSERT_TRUE(f.Start());
  EXPECT_TRUE(f.Listed("999 <Setlimits>|<NoSetInfoPossible>"));
  EXPECT_FALSE(SetSoftLimitsAllowed(f.state));
  // The set is refused without a single write to the controller.
  EXPECT_EQ(f.Set().status, Status::kRefused);
  EXPECT_TRUE(f.limits.writes.empty());
  f.Update("{E6AXIS: A1 1.0, A2 2.0, A3 3.0, A5 5.0, A6 6.0}");  // no A4
  EXPECT_FALSE(SetSoftLimitsAllowed(f.state));
  // Index 3 is A4, the one axis without a position; unchecking it lets the set go on.
  f.state.checked[3] = false;
  EXPECT_TRUE(SetSoftLimitsAllowed(f.state));
  ASSERT_TRUE(f.Set());
  EXPECT_DOUBLE_EQ(f.limits.Number(false, 0), -4);  // the first position starts the range
}

TEST(LimitAdaptationTest, FailedWritesAndUnknownLimitsAreListedPerAxis) {
  Fixture f;
  // A2's positive limit cannot be read, and A3's negative one cannot be written.
  f.limits.unreadable = {"$SOFTP_END[2]"};
  f.limits.refused = {"$SOFTN_END[3]"};
  ASSERT_TRUE(f.Start());
  // Only the block the controller gave whole is saved.
  EXPECT_EQ(ReadTextFile(f.softend), std::string(kTwelveLines).substr(0, 132));
  // Set goes on past the failing axes but reports kFailed and lists no SoftLimitsAssigned line.
  EXPECT_EQ(f.Set().status, Status::kFailed);
  EXPECT_TRUE(f.Listed("999 <Setlimits>|A2: <NoSavedLimit>"));
  EXPECT_TRUE(f.Listed("999 <Setlimits>|A3: <AssignmentNotPossible>"));
  EXPECT_FALSE(f.Listed("<SoftLimitsAssigned>"));
  EXPECT_DOUBLE_EQ(f.limits.Number(true, 3), 5);  // the other axes were set
  f.limits.writes.clear();
  // Reset fails too, yet the loop below shows it never writes A2's unknown limit.
  EXPECT_EQ(f.Reset().status, Status::kFailed);
  for (const std::string& write : f.limits.writes) {
    EXPECT_FALSE(Contains(write, "[2]")) << write;  // never a 0 for an unknown limit
  }
  // A4's positive limit is back at the saved 185.
  EXPECT_DOUBLE_EQ(f.limits.Number(true, 3), 185);
}

TEST(LimitAdaptationTest, EndStopsWatchingAndSaysWhenItCannot) {
  Fixture f;
  ASSERT_TRUE(f.Start());
  f.watch.fail_off = true;
  // Ending succeeds even though the watch cannot be stopped; the failure is only listed.
  EXPECT_TRUE(EndLimitAdaptation(f.state, &f.watch, f.env));
  EXPECT_FALSE(f.state.active);
  EXPECT_TRUE(f.Listed("999 <Setlimits>|<AgainEnd>"));
  // Updates after the end are ignored: A1's maximum stays at the start's 10.5.
  f.Update("{E6AXIS: A1 90.0}");
  EXPECT_DOUBLE_EQ(f.state.maximum[0], 10.5);
}

}  // namespace
}  // namespace velmora::softlimits_test
