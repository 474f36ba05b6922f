#pragma once
// Hot edit's modes, its settings file "hotedit.ini" (program folder) and the three kinds of
// limit a correction is checked against: the setter's maxima, the operator's user limits and the
// values last entered. The caches and counters live for the run of the application; only
// StoreUserLimits writes the file.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "commands/manualshift/input_frame.h"

namespace velmora {

struct CommandEnv;

// The seven entries of the HotEdit menu.
enum class HotEditMode : int {
  kBase = 0,
  kTool = 1,
  kWorld = 2,
  kOnlineLimits = 3,
  kTts = 4,
  kTtsLimits = 5,
  kOfflineLimits = 6,
};

// The working states every later step tests (the input-frame states of the shared frame).
inline constexpr int kHotBase = kInputBase;               // 1 correction in BASE
inline constexpr int kHotWorld = kInputWorld;             // 2 correction in WORLD
inline constexpr int kHotTcp = kInputTcp;                 // 3 correction in TCP
inline constexpr int kHotOnlineLimits = kInputHotLimits;  // 7 online BASE/WORLD user limits
inline constexpr int kHotTts = kInputTtsFirst;            // 8 correction in TTS
inline constexpr int kHotTtsLimits = kInputTtsSecond;     // 9 TTS user limits
inline constexpr int kHotOfflineLimits = kInputHotLast;   // 10 offline BASE/WORLD/TCP user limits

bool IsCorrectionState(int state);  // 1, 2, 3
bool IsLimitState(int state);       // 7, 9, 10

struct HotEditModeInfo {
  std::string_view menu_item;       // mnuHotBase, ...
  std::string_view caption_key;     // language key of the menu caption
  std::string_view caption_suffix;  // literal text after it (" - TTS", ...)
  std::string_view message_no;      // of the opening message
  int state;                        // working state
};
const HotEditModeInfo& HotModeInfo(HotEditMode mode);
// The menu caption of a mode's entry ("Limits - TTS").
std::string HotEditMenuCaption(HotEditMode mode, const CommandEnv& env);

// The three groups of limits and the section of "hotedit.ini" each lives in.
enum class LimitGroup { kOnline, kOffline, kTts };
std::string_view SectionOf(LimitGroup group);
// 6 (X..C) or 3 (X..Z, TTS).
int AxisCount(LimitGroup group);
inline constexpr std::array<std::string_view, 6> kAxisLetters = {"X", "Y", "Z", "A", "B", "C"};

// One group's run-time cache.
struct LimitCache {
  std::array<double, 6> maximum{};
  std::array<double, 6> user{};
  std::array<std::string, 6> last;  // last entered values, texts with "."
};

struct HotEditSettings {
  std::filesystem::path file;  // hotedit.ini
  bool only_tts = false;       // the restricted operating mode: HotEdit works online
  LimitCache online, offline, tts;
  // Confirmations since the start.
  int16_t offline_corrections = 0;
  int16_t online_corrections = 0;
  int16_t tts_corrections = 0;
  int16_t online_limit_settings = 0;
  int16_t tts_limit_settings = 0;
  int16_t offline_limit_settings = 0;

  LimitCache& cache(LimitGroup group);
  const LimitCache& cache(LimitGroup group) const;
};

// "hotedit.ini" of the program folder.
std::filesystem::path HotEditIniPath();

// A value of the file: at most 49 characters, trimmed; "0.0000" for a missing key or an empty
// value.
std::string ReadHotEditText(const std::filesystem::path& file, std::string_view section,
                            std::string_view key);

// `ReadHotEditNumber`: the number of a file or entry text; a text that is not numeric is
// replaced by "0.0000"; a decimal comma is read as a point, whatever the locale.
double ReadHotEditNumber(std::string& text);
// `IsZeroText`: one of "0", "0.0", "0,0", ... "0.0000", "0,0000".
bool IsZeroText(std::string_view text);

// A maximum as loaded: values outside the group's valid range (online 0..20, offline 0..50,
// TTS above 0 up to 5) become the range's top.
double ValidMaximum(LimitGroup group, double value);

// `LoadLimitMaxima`: the group's user limits and maxima from the file into the cache. A user
// limit is never above its maximum: a larger file value is cut to it.
void LoadLimitMaxima(HotEditSettings& settings, LimitGroup group);

// `ResolveLimit`: the limit of one entry field (axis 0..5) in a working state.
double ResolveLimit(const HotEditSettings& settings, int state, int axis);

// `ValidateHotEditEntry`: the check of one entry against its limit.
struct EntryCheck {
  bool valid = false;    // the entry may be used (a clamped TTS entry is, with its new value)
  bool numeric = false;  // false: the field keeps the text and the focus
  bool clamped = false;  // the entry was beyond its limit and now holds the limit
  std::string field;     // what the field shows now
};
EntryCheck ValidateHotEditEntry(const HotEditSettings& settings, int state, int axis,
                                std::string_view text, CommandEnv& env);

// `PrefillHotEditFields`: the fields when a mode opens (A, B and C stay "0,0000" in TTS).
InputBoxes PrefillHotEditFields(HotEditSettings& settings, int state);

// `StoreUserLimits`: on confirmation of a limit state, the fields become the group's user
// limits in the file and in the cache. A file that cannot be written is reported and leaves
// the cache and the file as they were.
Outcome StoreUserLimits(HotEditSettings& settings, int state, const InputBoxes& fields,
                        CommandEnv& env);

// The information panel AnzeigeFrm.
struct HotEditInfo {
  std::string caption;          // "HoteditInfo"
  std::string maximum_heading;  // "Limits maximum"
  std::string user_heading;     // "Limits user"
  std::string last_heading;     // "Last values entered"
  std::array<std::string, 6> maximum, user, last;
  int shown_axes = 6;  // 3 in TTS
};
HotEditInfo ShowHotEditInfo(const HotEditSettings& settings, HotEditMode mode, int state,
                            const CommandEnv& env);

}  // namespace velmora
