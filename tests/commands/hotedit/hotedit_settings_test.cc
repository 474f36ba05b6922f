/*
 * Tests the hotedit settings: reading number texts, loading per-group maxima with their fallbacks,
 * cutting user limits to those maxima, checking operator entries, prefilling input boxes, storing
 * user limits to the ini file and filling the information panel. Each test runs with a comma as
 * the locale decimal separator, so values shown to the operator read like "10,0000" while the file
 * receives dot values like "1.5". `Settings` writes a fresh CRLF ini into the test folder, and
 * `Messages` turns the numbered message lines of `env` into "number result" strings.
 */
#include "commands/hotedit/hotedit_settings.h"

#include <gtest/gtest.h>

#include "base/command_env.h"
#include "base/numbers.h"
#include "base/profile.h"
#include "support/test_support.h"

namespace velmora {
namespace {

// A settings file of its own and the decimal comma of the operator's locale.
class HotEditSettingsTest : public ::testing::Test {
 protected:
  // `TearDown` resets the separator, so later tests do not inherit the comma.
  void SetUp() override { SetLocaleDecimalSeparator(","); }
  void TearDown() override { SetLocaleDecimalSeparator(std::nullopt); }

  // Every call overwrites the same hotedit.ini, so each case builds its own settings.
  HotEditSettings Settings(const std::string& ini) {
    HotEditSettings settings;
    settings.file = dir.Write("hotedit.ini", test::Crlf(ini));
    return settings;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> lines;
    // Lines without a message number are skipped, so only numbered results are compared.
    for (const MessageLine& line : env.messages.lines())
      if (!line.message_no.empty()) lines.push_back(line.message_no + " " + line.result);
    return lines;
  }

  test::TempDir dir;
  CommandEnv env;
};

TEST_F(HotEditSettingsTest, NumberAndZeroTexts) {
  struct Case {
    std::string text;
    double value;
    std::string after;  // the text ReadHotEditNumber leaves
    bool zero;
  } cases[] = {
      {"1,5", 1.5, "1,5", false}, {"-2.25", -2.25, "-2.25", false}, {"abc", 0, "0.0000", false},
      {"", 0, "0.0000", false},   {"0,0000", 0, "0,0000", true},    {"0.00", 0, "0.00", true},
      {"0", 0, "0", true},        {"0.00000", 0, "0.00000", false},
  };
  // Comma and dot both read. Unreadable or empty text reads as 0 and is rewritten to "0.0000".
  // `IsZeroText` accepts "0", "0.00" and "0,0000", but not "0.00000", even though that text also
  // reads as 0.
  for (Case c : cases) {
    std::string text = c.text;
    EXPECT_DOUBLE_EQ(ReadHotEditNumber(text), c.value) << c.text;
    EXPECT_EQ(text, c.after) << c.text;
    EXPECT_EQ(IsZeroText(c.text), c.zero) << c.text;
  }
}

TEST_F(HotEditSettingsTest, MaximaOutsideTheirRangeUseTheDocumentedFallbacks) {
  struct Case {
    LimitGroup group;
    std::string tolerance;  // "" leaves the key out
    double maximum;
  } cases[] = {
      {LimitGroup::kOnline, "35", 20},  {LimitGroup::kOnline, "12,5", 12.5},
      {LimitGroup::kOnline, "", 0},     {LimitGroup::kOffline, "-1", 50},
      {LimitGroup::kOffline, "50", 50}, {LimitGroup::kTts, "0", 5},
      {LimitGroup::kTts, "", 5},        {LimitGroup::kTts, "2", 2},
  };
  // The cases show the fallbacks per group. For Online, "35" above 20 gives 20, while "12,5" is
  // kept and a missing key gives 0. For Offline, "-1" gives 50. For Tts, "0" or a missing key
  // gives 5, while "2" is kept.
  for (const Case& c : cases) {
    const std::string section(SectionOf(c.group));
    HotEditSettings s =
        Settings("[" + section + "]\n" + (c.tolerance.empty() ? "" : "XTolerance=" + c.tolerance));
    // Only `XTolerance` is written, so only `maximum[0]` is compared.
    LoadLimitMaxima(s, c.group);
    EXPECT_DOUBLE_EQ(s.cache(c.group).maximum[0], c.maximum) << section << " " << c.tolerance;
  }
}

TEST_F(HotEditSettingsTest, UserLimitsAreNeverAboveTheMaximum) {
  // Maximum 5 for X and Y: the user value 8 is cut to 5, while 3 stays 3.
  HotEditSettings s = Settings(
      "[HOT_ONLINE_BASE_WORLD]\nXTolerance=5\nXToleranceTmp=8\nYTolerance=5\nYToleranceTmp=3\n"
      "[HOTEDIT]\nXTolerance=10\nXToleranceTmp=40\n");
  LoadLimitMaxima(s, LimitGroup::kOnline);
  EXPECT_DOUBLE_EQ(s.online.user[0], 5);
  EXPECT_DOUBLE_EQ(s.online.user[1], 3);
  // Read from the file when nothing is cached: cut to the maximum as well.
  EXPECT_DOUBLE_EQ(ResolveLimit(s, kHotBase, 0), 10);
  s.only_tts = true;
  // Setting `only_tts` changes the result of the same call to 5.
  EXPECT_DOUBLE_EQ(ResolveLimit(s, kHotBase, 0), 5);
}

TEST_F(HotEditSettingsTest, EntriesAreCheckedAgainstTheirLimit) {
  struct Case {
    int state;
    std::string entry;
    bool valid, clamped;
    std::string field;
    std::string message;  // the last message, or "" for none
  } cases[] = {
      {kHotBase, "10", true, false, "10,0000", ""},
      {kHotBase, "-10", true, false, "-10,0000", ""},
      {kHotBase, "25", false, true, "10,0000", "340 <Maximum> X <Value> <is> 10"},
      {kHotBase, "-25", false, true, "-10,0000", "340 <Minimum> X <Value> <is> - 10"},
      {kHotBase, "abc", false, false, "abc", "300 <X> = abc <is> <False>"},
      {kHotTts, "8", true, true, "5,0000", "342 <Maximum> X <Value> <is> 5"},
      {kHotTts, "-8", true, true, "-5,0000", "342 <Minimum> X <Value> <is> - 5"},
      {kHotOnlineLimits, "-3", true, false, "3,0000", ""},
      {kHotOnlineLimits, "30", false, true, "20,0000", "340 <Maximum> X <Value> <is> 20"},
  };
  for (const Case& c : cases) {
    // After the file is loaded, the Base user limit is 10 (10 under the maximum 50), the TTS user
    // limit is 5 and the online maximum is 20.
    HotEditSettings s = Settings(
        "[HOTEDIT]\nXTolerance=50\nXToleranceTmp=10\n[HOTEDIT_TTS]\nXTolerance=5\n"
        "XToleranceTmp=5\n[HOT_ONLINE_BASE_WORLD]\nXTolerance=20\n");
    // Clearing after loading means the last message compared belongs to this entry alone.
    LoadLimitMaxima(s, LimitGroup::kOnline);
    env.messages.Clear();
    // Beyond the limit, the field shows the limit value. Base and online entries are then invalid,
    // while a TTS entry stays valid but is clamped, with message 342. An online-limits entry of
    // "-3" loses its sign and becomes "3,0000". Unreadable text is kept as typed and gets a 300
    // message.
    const EntryCheck check = ValidateHotEditEntry(s, c.state, 0, c.entry, env);
    EXPECT_EQ(check.valid, c.valid) << c.state << " " << c.entry;
    EXPECT_EQ(check.clamped, c.clamped) << c.state << " " << c.entry;
    EXPECT_EQ(check.field, c.field) << c.state << " " << c.entry;
    const auto messages = Messages();
    EXPECT_EQ(messages.empty() ? "" : messages.back(), c.message) << c.state << " " << c.entry;
  }
}

TEST_F(HotEditSettingsTest, PrefillShowsDefaultsThenTheLastConfirmedValues) {
  HotEditSettings s =
      Settings("[HOTEDIT]\nXBWTDefault=2,5\nYBWTDefault=0,0000\n[HOTEDIT_TTS]\nXTTSDefault=1\n");
  // With no confirmed correction, the boxes show the defaults with four decimals in the locale
  // format.
  InputBoxes boxes = PrefillHotEditFields(s, kHotBase);
  EXPECT_EQ(boxes[0], "2,5000");
  EXPECT_EQ(boxes[1], "0,0000");
  s.offline.last = {"1.25", "7", "", "", "", ""};
  s.offline_corrections = 1;
  // After one counted offline correction, the last confirmed X "1.25" is shown as "1,2500".
  boxes = PrefillHotEditFields(s, kHotWorld);
  EXPECT_EQ(boxes[0], "1,2500");
  EXPECT_EQ(boxes[1], "0,0000");  // a zero default stays zero
  // TTS prefills from `XTTSDefault` in `[HOTEDIT_TTS]`.
  EXPECT_EQ(PrefillHotEditFields(s, kHotTts)[0], "1,0000");
}

TEST_F(HotEditSettingsTest, StoringUserLimitsWritesTheGroupAndCounts) {
  HotEditSettings s = Settings("[HOTEDIT_TTS]\nXTolerance=5\n");
  const InputBoxes fields = {"1,5", "2", "0,25", "9", "9", "9"};
  // Six fields are given, but the TTS group stores only X, Y and Z. No `AToleranceTmp` is written.
  EXPECT_TRUE(StoreUserLimits(s, kHotTtsLimits, fields, env).ok());
  std::string value;
  ASSERT_TRUE(ReadProfileString(s.file, "HOTEDIT_TTS", "XToleranceTmp", &value));
  // The file gets a dot decimal whatever the locale separator is.
  EXPECT_EQ(value, "1.5");
  EXPECT_FALSE(ReadProfileString(s.file, "HOTEDIT_TTS", "AToleranceTmp", &value));
  EXPECT_DOUBLE_EQ(s.tts.user[2], 0.25);
  // The cached user limit and the change count are both updated on success.
  EXPECT_EQ(s.tts_limit_settings, 1);
  EXPECT_EQ(Messages().back(), "300 <Online> : <set> <Limits><-TTS> <changed> ");
}

TEST_F(HotEditSettingsTest, AFileThatCannotBeWrittenIsReportedNotListedAsDone) {
  HotEditSettings s;
  // The path runs through a regular file used as a folder, so the ini cannot be written.
  s.file = dir.Write("not-a-folder", "") / "hotedit.ini";
  const Outcome outcome =
      StoreUserLimits(s, kHotOfflineLimits, {"1", "2", "3", "4", "5", "6"}, env);
  EXPECT_EQ(outcome.status, Status::kFailed);
  EXPECT_EQ(Messages().back(), "300 <Offline> : <set> <Limits><-Base/World/Tcp> <not_OK>");
  // On failure, neither the count nor the cached limit is touched.
  EXPECT_EQ(s.offline_limit_settings, 0);
  EXPECT_DOUBLE_EQ(s.offline.user[0], 0);
}

TEST_F(HotEditSettingsTest, InformationPanelRows) {
  HotEditSettings s = Settings("[HOTEDIT_TTS]\nXTolerance=3\nXToleranceTmp=2\n");
  // TTS shows three axes and Base six. A maximum is shown as its file text ("3"), and a missing
  // one as "0.0000".
  HotEditInfo info = ShowHotEditInfo(s, HotEditMode::kTts, kHotTts, env);
  EXPECT_EQ(info.shown_axes, 3);
  EXPECT_EQ(info.maximum[0], "3");
  EXPECT_EQ(info.user[0], "2");
  EXPECT_EQ(info.maximum[1], "0.0000");
  EXPECT_EQ(info.last[0], "");
  // The last values are shown only once `tts_corrections` is above zero.
  s.tts_corrections = 1;
  s.tts.last = {"0.5", "0", "0", "", "", ""};
  info = ShowHotEditInfo(s, HotEditMode::kTts, kHotTts, env);
  EXPECT_EQ(info.last[0], "0.5");
  EXPECT_EQ(ShowHotEditInfo(s, HotEditMode::kBase, kHotBase, env).shown_axes, 6);
}

}  // namespace
}  // namespace velmora
