/*
 * Reads, checks and stores the HotEdit limits kept in a profile file, one section per limit group
 * (online, offline, TTS), and fills and checks the entry fields against them. Each group has a
 * cache in HotEditSettings holding user limits, maxima and last entered texts. Lookups prefer a
 * cache value above zero and otherwise read the file. ResolveLimit picks the limit an entry is
 * checked against by state, and ValidateHotEditEntry clamps to it. PrefillHotEditFields chooses
 * between file defaults and confirmed values by the confirmation counters, which StoreUserLimits
 * raises after writing user limits back to the file.
 */
#include "commands/hotedit/hotedit_settings.h"

#include <cmath>
#include <optional>
#include <vector>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/profile.h"
#include "base/strings.h"
#include "geometry/position_text.h"

namespace velmora {
namespace {

// Both a missing key and an unreadable number turn into this text, and fields and info cells start
// from it.
constexpr const char* kHotZeroText = "0.0000";

// lang-key: Base
// lang-key: TCP
// lang-key: World
// lang-key: Limits
// lang-key: TTS
const HotEditModeInfo kHotModes[] = {
    {"mnuHotBase", "Base", "", msg::kHotEditBase, kHotBase},
    {"mnuHotTCP", "TCP", "", msg::kHotEditTool, kHotTcp},
    {"mnuHotWorld", "World", "", msg::kHotEditWorld, kHotWorld},
    {"mnuHotLimits", "Limits", " - Base/World", msg::kHotEditOnlineLimits, kHotOnlineLimits},
    {"mnuHotTTSOnline", "TTS", "", msg::kHotEditTts, kHotTts},
    {"mnuHotTTSLimit", "Limits", " - TTS", msg::kHotEditTtsLimits, kHotTtsLimits},
    {"mnuHotBASEWORLDTCPLimit", "Limits", "", msg::kHotEditOfflineLimits, kHotOfflineLimits},
};

// The axis must index kAxisLetters; the key is that letter followed by the word, as in
// "<letter>Tolerance" or "<letter>ToleranceTmp".
std::string HotAxisKey(int axis, std::string_view word) {
  return std::string(kAxisLetters[static_cast<size_t>(axis)]) + std::string(word);
}

double HotFileNumber(const std::filesystem::path& file, std::string_view section,
                     const std::string& key) {
  // A missing key reads as "0.0000" and an unparsable or non-finite text as 0, so the result is
  // always a finite number.
  std::string text = ReadHotEditText(file, section, key);
  return ReadHotEditNumber(text);
}

double HotFileMaximum(const HotEditSettings& s, LimitGroup group, int axis) {
  // Passing the file value through ValidMaximum means a negative or oversized maximum in the file
  // becomes the group's cap.
  return ValidMaximum(group,
                      HotFileNumber(s.file, SectionOf(group), HotAxisKey(axis, "Tolerance")));
}

// A user limit as the file holds it, never beyond the group's maximum.
double HotFileUserLimit(const HotEditSettings& s, LimitGroup group, int axis) {
  const double user = HotFileNumber(s.file, SectionOf(group), HotAxisKey(axis, "ToleranceTmp"));
  const double maximum = HotFileMaximum(s, group, axis);
  // The comparison uses the magnitude, so a negative user value within the maximum keeps its sign,
  // while one beyond it becomes the positive maximum: maximum 20 with user -5 gives -5, with user
  // -25 gives 20.
  return std::abs(user) > maximum ? maximum : user;
}

// Cached value if above 0, else the file value.
double HotCachedElse(double cached, double file_value) {
  // A cached 0 or a negative value cannot be told from an unset entry and always defers to the
  // file.
  return cached > 0 ? cached : file_value;
}

std::string HotShown(double value) {
  // Narrowing to float before formatting makes every field show float precision.
  return FormatInputValue(static_cast<float>(value));
}

// A file text as a field shows it.
std::string HotShownText(std::string text) {
  // ReadHotEditNumber may rewrite the text to "0.0000"; only this by-value copy changes.
  return HotShown(ReadHotEditNumber(text));
}

std::string HotShownLast(const std::string& last) {
  // An empty last entry shows as zero.
  std::string text = last.empty() ? std::string(kHotZeroText) : last;
  return HotShownText(text);
}

LimitGroup HotGroupOfState(const HotEditSettings& s, int state) {
  if (state == kHotTts || state == kHotTtsLimits) return LimitGroup::kTts;
  if (state == kHotOnlineLimits) return LimitGroup::kOnline;
  if (state == kHotOfflineLimits) return LimitGroup::kOffline;
  // Base, World, Tcp and any other state follow only_tts: the online group when only the online
  // side applies, the offline group otherwise.
  return s.only_tts ? LimitGroup::kOnline : LimitGroup::kOffline;
}

}  // namespace

bool IsCorrectionState(int state) {
  // Correction states move points; the limit states of IsLimitState use the same run to set limits
  // instead.
  return state == kHotBase || state == kHotWorld || state == kHotTcp;
}

bool IsLimitState(int state) {
  return state == kHotOnlineLimits || state == kHotTtsLimits || state == kHotOfflineLimits;
}

const HotEditModeInfo& HotModeInfo(HotEditMode mode) {
  // The mode's enum value indexes the table directly, so the row order of kHotModes must follow
  // HotEditMode.
  return kHotModes[static_cast<int>(mode)];
}

std::string HotEditMenuCaption(HotEditMode mode, const CommandEnv& env) {
  const HotEditModeInfo& info = HotModeInfo(mode);
  // The row's suffix is appended untranslated; offline-limits mode has an empty suffix and gets a
  // translated one added below.
  std::string caption = env.AssistantText(info.caption_key) + std::string(info.caption_suffix);
  // lang-key: " - BASE/WORLD/TCP"
  if (mode == HotEditMode::kOfflineLimits) caption += env.AssistantText(" - BASE/WORLD/TCP");
  return caption;
}

std::string_view SectionOf(LimitGroup group) {
  switch (group) {
    case LimitGroup::kOnline:
      return "HOT_ONLINE_BASE_WORLD";
    case LimitGroup::kOffline:
      return "HOTEDIT";
    case LimitGroup::kTts:
      break;
  }
  // Every group other than online or offline, TTS included, uses the TTS section.
  return "HOTEDIT_TTS";
}

int AxisCount(LimitGroup group) {
  // Loops over cache arrays use this bound, so a TTS cache's entries past index 2 are never read
  // or written here.
  return group == LimitGroup::kTts ? 3 : 6;
}

LimitCache& HotEditSettings::cache(LimitGroup group) {
  // Any group other than online or offline selects the TTS cache.
  return group == LimitGroup::kOnline ? online : group == LimitGroup::kOffline ? offline : tts;
}
const LimitCache& HotEditSettings::cache(LimitGroup group) const {
  return group == LimitGroup::kOnline ? online : group == LimitGroup::kOffline ? offline : tts;
}

std::filesystem::path HotEditIniPath() {
  return ProgramFile("HOTEDIT.INI");
}

std::string ReadHotEditText(const std::filesystem::path& file, std::string_view section,
                            std::string_view key) {
  std::string value;
  // When ReadProfileString reports failure the caller gets "0.0000", never an empty string.
  return ReadProfileString(file, section, key, &value) ? value : std::string(kHotZeroText);
}

double ReadHotEditNumber(std::string& text) {
  // Commas become points, so "1,5" reads as 1.5; on failure the caller's text is also replaced by
  // "0.0000", keeping shown text and computed value the same.
  std::string point = AllCommasToPoints(Trim(text));
  std::optional<double> value = NumericValue(point);
  if (!value || !std::isfinite(*value)) {
    text = kHotZeroText;
    return 0.0;
  }
  return *value;
}

bool IsZeroText(std::string_view text) {
  // Only these exact spellings count as zero; the text is not trimmed, so " 0" or "0.00000" do
  // not.
  for (std::string_view zero :
       {"0.0", "0", "0,0", "0.00", "0,00", "0.000", "0,000", "0.0000", "0,0000"}) {
    if (text == zero) return true;
  }
  return false;
}

double ValidMaximum(LimitGroup group, double value) {
  switch (group) {
    case LimitGroup::kOnline:
      // An online maximum is kept within 0..20, anything else becomes 20: 25 gives 20, -1 gives
      // 20.
      return value >= 0 && value <= 20 ? value : 20;
    case LimitGroup::kOffline:
      return value >= 0 && value <= 50 ? value : 50;
    case LimitGroup::kTts:
      break;
  }
  // Unlike the other groups a TTS maximum of 0 is not accepted and becomes 5.
  return value > 0 && value <= 5 ? value : 5;
}

void LoadLimitMaxima(HotEditSettings& settings, LimitGroup group) {
  LimitCache& cache = settings.cache(group);
  const std::string_view section = SectionOf(group);
  for (int axis = 0; axis < AxisCount(group); ++axis) {
    const size_t k = static_cast<size_t>(axis);
    const double user = HotFileNumber(settings.file, section, HotAxisKey(axis, "ToleranceTmp"));
    // TTS user values not above 0 become 0; other groups keep their cached value when the file
    // holds a negative one.
    if (group == LimitGroup::kTts) {
      cache.user[k] = user > 0 ? user : 0;
    } else if (user >= 0) {
      cache.user[k] = user;
    }
    cache.maximum[k] = HotFileMaximum(settings, group, axis);
    // The user limit never exceeds the maximum: an offline user value of 60 with maximum 50
    // becomes 50.
    if (cache.user[k] > cache.maximum[k]) cache.user[k] = cache.maximum[k];
  }
}

double ResolveLimit(const HotEditSettings& s, int state, int axis) {
  const size_t k = static_cast<size_t>(axis);
  switch (state) {
    case kHotBase:
    case kHotWorld:
    case kHotTcp:
      // With only_tts, TCP entries are checked against the raw offline maximum from the file,
      // bypassing ValidMaximum and the cache.
      if (s.only_tts && state == kHotTcp)
        return HotFileNumber(s.file, SectionOf(LimitGroup::kOffline),
                             HotAxisKey(axis, "Tolerance"));
      if (s.only_tts)
        return HotCachedElse(s.online.user[k], HotFileUserLimit(s, LimitGroup::kOnline, axis));
      return HotCachedElse(s.offline.user[k], HotFileUserLimit(s, LimitGroup::kOffline, axis));
    case kHotOnlineLimits:
      // Limit states check an entry against the maximum, so a new user limit cannot exceed it.
      return HotCachedElse(s.online.maximum[k], HotFileMaximum(s, LimitGroup::kOnline, axis));
    case kHotTts:
      return HotCachedElse(s.tts.user[k], HotFileUserLimit(s, LimitGroup::kTts, axis));
    case kHotTtsLimits:
      return HotCachedElse(s.tts.maximum[k], HotFileMaximum(s, LimitGroup::kTts, axis));
    case kHotOfflineLimits:
      return HotCachedElse(s.offline.maximum[k], HotFileMaximum(s, LimitGroup::kOffline, axis));
    default:
      break;
  }
  // Unknown states fall back to the raw offline maximum.
  return HotFileNumber(s.file, SectionOf(LimitGroup::kOffline), HotAxisKey(axis, "Tolerance"));
}

EntryCheck ValidateHotEditEntry(const HotEditSettings& settings, int state, int axis,
                                std::string_view text, CommandEnv& env) {
  auto T = [&](std::string_view key) { return env.AssistantText(key); };
  EntryCheck check;
  const double limit = ResolveLimit(settings, state, axis);
  const std::string limit_text = Trim(AllCommasToPoints(FormatNumber(std::abs(limit))));
  const std::string letter(kAxisLetters[static_cast<size_t>(axis)]);
  const std::string entered = Trim(text);
  const std::optional<double> value = NumericValue(AllCommasToPoints(entered));
  // A non-numeric entry leaves numeric and valid false.
  if (!value || !std::isfinite(*value)) {
    // The field keeps what was typed: a text that is no number is never taken for a value.
    check.field = std::string(text);
    env.AddMessage(T("Hotedit"), msg::kInputError,
                   T(letter) + " = " + entered + " " + T("is") + " " + T("False"));
    return check;
  }
  check.numeric = true;
  const double v = *value;
  std::string corrected = AllCommasToPoints(entered);
  if (std::abs(v) <= std::abs(limit)) {
    check.valid = true;
    // A limit is a magnitude, so in limit states a negative entry within range is stored positive:
    // -3 becomes 3.
    if (IsLimitState(state) && v < 0) corrected = AllCommasToPoints(FormatNumber(-v));
  } else {
    check.clamped = true;
    const bool tts = state == kHotTts || state == kHotTtsLimits;
    const bool negative = v < 0;
    const bool keep_sign = negative && !IsLimitState(state);
    // Correction states keep the sign of the clamped value, limit states never do: limit 20 and
    // entry -25 give "-20" in Base, "20" in a limit state.
    corrected = keep_sign ? "-" + limit_text : limit_text;
    // Only TTS accepts a clamped value; elsewhere the entry stays invalid and the message asks for
    // a new one.
    check.valid = tts;
    env.AddMessage(T("Hotedit"), tts ? msg::kHotEditClampedTts : msg::kHotEditClamped,
                   T(negative ? "Minimum" : "Maximum") + " " + letter + " " + T("Value") + " " +
                       T("is") + (negative ? " - " : " ") + limit_text);
  }
  // The field shows the corrected text read back as a number, at float precision.
  check.field = HotShown(static_cast<float>(ReadNumber(corrected)));
  return check;
}

InputBoxes PrefillHotEditFields(HotEditSettings& s, int state) {
  InputBoxes boxes;
  // All six boxes start at zero; TTS loops over three, so the last three stay zero.
  boxes.fill(HotShown(0));
  const LimitGroup group = HotGroupOfState(s, state);
  LimitCache& cache = s.cache(group);
  const std::string_view section = SectionOf(group);
  auto default_key = [&](int axis) {
    if (group == LimitGroup::kTts) return HotAxisKey(axis, "TTSDefault");
    return HotAxisKey(axis, group == LimitGroup::kOnline ? "BWDefault" : "BWTDefault");
  };
  for (int axis = 0; axis < AxisCount(group); ++axis) {
    const size_t k = static_cast<size_t>(axis);
    // The TTS user cache is loaded from the file only while it is 0.
    if (state == kHotTts && cache.user[k] == 0) {
      const double user = HotFileUserLimit(s, LimitGroup::kTts, axis);
      cache.user[k] = user > 0 ? user : 0;
    }
    // Correction states outside only_tts refresh the maximum from the file at every open.
    if (IsCorrectionState(state) && !s.only_tts) cache.maximum[k] = HotFileMaximum(s, group, axis);
    const std::string file_text = ReadHotEditText(s.file, section, default_key(axis));
    std::string file_value = file_text;
    const double file_number = ReadHotEditNumber(file_value);
    // What the group shows once something was confirmed, or nullopt for the file value.
    std::optional<std::string> confirmed;
    if (IsCorrectionState(state) && s.only_tts && cache.user[k] == 0) {
      cache.maximum[k] = HotFileMaximum(s, group, axis);
      const std::string& last = cache.last[k];
      // The last entry is shown only when the file default is a non-zero spelling that reads as 0
      // or less, e.g. default "-2" with last "1.5" shows 1.5.
      const bool file_wins = last.empty() || last == kHotZeroText || file_number > 0;
      boxes[k] = IsZeroText(file_text) || file_wins ? HotShown(file_number) : HotShownLast(last);
      continue;
    }
    // A zero default leaves the box at zero whatever was confirmed before.
    if (IsZeroText(file_text)) continue;
    if (IsCorrectionState(state)) {
      const int16_t count = s.only_tts ? s.online_corrections : s.offline_corrections;
      // After at least one confirmed correction the group's last entered text replaces the file
      // default.
      if (count > 0) confirmed = HotShownLast(cache.last[k]);
    } else if (state == kHotTts) {
      if (s.tts_corrections > 0) confirmed = HotShownLast(cache.last[k]);
    } else {
      const int16_t count = state == kHotOnlineLimits ? s.online_limit_settings
                            : state == kHotTtsLimits  ? s.tts_limit_settings
                                                      : s.offline_limit_settings;
      // In limit states a confirmed setting shows the cached user limit instead of the default.
      if (count > 0) confirmed = HotShown(cache.user[k]);
    }
    boxes[k] = confirmed ? *confirmed : HotShown(file_number);
  }
  return boxes;
}

Outcome StoreUserLimits(HotEditSettings& s, int state, const InputBoxes& fields, CommandEnv& env) {
  auto T = [&](std::string_view key) { return env.AssistantText(key); };
  const CommandScope scope(env);
  const LimitGroup group = HotGroupOfState(s, state);
  const std::string_view section = SectionOf(group);
  const int count = AxisCount(group);
  std::vector<std::optional<std::string>> before;
  bool written = true;
  int done = 0;
  // Axes are written in order and the loop stops at the first failed write; done then counts that
  // failed axis too.
  for (; done < count && written; ++done) {
    const std::string key = HotAxisKey(done, "ToleranceTmp");
    before.push_back(ReadProfileValue(s.file, section, key));
    written = WriteProfileString(s.file, section, key,
                                 Trim(AllCommasToPoints(fields[static_cast<size_t>(done)])));
  }
  std::string result =
      T(state == kHotOfflineLimits ? "Offline" : "Online") + " : " + T("set") + " " + T("Limits");
  const std::string tail = state == kHotOnlineLimits ? T("-Base/World")
                           : state == kHotTtsLimits  ? T("-TTS")
                                                     : T("-Base/World/Tcp");
  if (!written) {
    // Put back what this pass already replaced, so that file and cache stay as they were.
    for (int axis = 0; axis + 1 < done; ++axis) {
      const auto& old = before[static_cast<size_t>(axis)];
      WriteProfileString(s.file, section, HotAxisKey(axis, "ToleranceTmp"), old ? *old : "");
    }
    env.AddMessage(T("Hotedit"), msg::kInputError, result + tail + " " + T("not_OK"));
    return scope.Failed();
  }
  LimitCache& cache = s.cache(group);
  // The cache changes only after every write succeeded, and takes magnitudes; an unparsable field
  // becomes 0.
  for (int axis = 0; axis < count; ++axis) {
    std::string text = AllCommasToPoints(fields[static_cast<size_t>(axis)]);
    cache.user[static_cast<size_t>(axis)] = std::abs(ReadHotEditNumber(text));
  }
  int16_t& counter = state == kHotOnlineLimits ? s.online_limit_settings
                     : state == kHotTtsLimits  ? s.tts_limit_settings
                                               : s.offline_limit_settings;
  // Raising the counter makes PrefillHotEditFields and ShowHotEditInfo prefer the cached user
  // limits from now on.
  ++counter;
  result += tail + " " + (state == kHotTtsLimits ? T("changed") + " " : T("OK"));
  env.AddMessage(T("Hotedit"), msg::kInputError, result);
  return scope.Ok();
}

HotEditInfo ShowHotEditInfo(const HotEditSettings& s, HotEditMode mode, int state,
                            const CommandEnv& env) {
  auto T = [&](std::string_view key) { return env.AssistantText(key); };
  HotEditInfo info;
  info.caption = T("HoteditInfo");
  info.maximum_heading = T("Limits") + " " + T("HoteditMax");
  info.user_heading = T("Limits") + " " + T("HoteditUser");
  info.last_heading = T("HoteditlastValuesEntered");
  info.maximum.fill(kHotZeroText);
  info.user.fill(kHotZeroText);
  std::optional<LimitGroup> group;
  switch (mode) {
    case HotEditMode::kOnlineLimits:
      group = LimitGroup::kOnline;
      break;
    case HotEditMode::kTts:
    case HotEditMode::kTtsLimits:
      group = LimitGroup::kTts;
      break;
    case HotEditMode::kOfflineLimits:
      group = LimitGroup::kOffline;
      break;
    case HotEditMode::kTool:
      // Tool mode with only_tts has no group, so its maximum and user cells stay "0.0000".
      if (!s.only_tts) group = LimitGroup::kOffline;
      break;
    case HotEditMode::kBase:
    case HotEditMode::kWorld:
      group = s.only_tts ? LimitGroup::kOnline : LimitGroup::kOffline;
      break;
  }
  if (group) {
    // Six axes are read even for TTS; shown_axes limits what is displayed to three.
    for (int axis = 0; axis < 6; ++axis) {
      const size_t k = static_cast<size_t>(axis);
      info.maximum[k] = ReadHotEditText(s.file, SectionOf(*group), HotAxisKey(axis, "Tolerance"));
      info.user[k] = ReadHotEditText(s.file, SectionOf(*group), HotAxisKey(axis, "ToleranceTmp"));
    }
  }
  auto numbers = [&](const std::array<double, 6>& values) {
    // Limit states show the cached user limits as numbers, correction states the stored last
    // entered texts.
    for (size_t k = 0; k < 6; ++k) info.last[k] = AllCommasToPoints(FormatNumber(values[k]));
  };
  // The branches are chosen by state, not mode, and the first match wins; without a confirmed
  // count last stays as the struct left it.
  if (state == kHotOnlineLimits && s.online_limit_settings > 0) {
    numbers(s.online.user);
  } else if (IsCorrectionState(state) && s.only_tts && s.online_corrections > 0) {
    info.last = s.online.last;
  } else if (state == kHotTtsLimits && s.tts_limit_settings > 0) {
    numbers(s.tts.user);
  } else if (state == kHotTts && s.tts_corrections > 0) {
    info.last = s.tts.last;
  } else if (state == kHotOfflineLimits && s.offline_limit_settings > 0) {
    numbers(s.offline.user);
  } else if (IsCorrectionState(state) && !s.only_tts && s.offline_corrections > 0) {
    info.last = s.offline.last;
  }
  info.shown_axes = state == kHotTts || state == kHotTtsLimits ? 3 : 6;
  return info;
}

}  // namespace velmora
