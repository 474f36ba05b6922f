/*
 * Runs the soft limit adaptation on a LimitAdaptationState the caller keeps between calls.
 * StartLimitAdaptation resets the state, starts the "$AXIS_ACT" watch, takes the first position
 * and backs up the present limits through SaveLimits. Each cyclic text then goes to
 * AxisPositionUpdate, which widens the per-axis minimum and maximum. SetSoftLimits writes that
 * range plus the margin, kept within the saved limits, and ResetSoftLimits writes the saved limits
 * back. EndLimitAdaptation stops the watch. Every command except the update is refused while the
 * state is not active, and the update itself does nothing then.
 */
#include "commands/softlimits/limit_adaptation.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "base/var_access.h"
#include "commands/softlimits/axis_watch.h"
#include "geometry/position_text.h"

namespace velmora {
namespace {

constexpr std::string_view kAxisAct = "$AXIS_ACT";

// Axis indices are 0-based and the controller's are 1-based: axis 0, positive, gives
// "$SOFTP_END[1]".
std::string LimitName(bool positive, size_t axis) {
  return std::string(positive ? "$SOFTP_END[" : "$SOFTN_END[") + std::to_string(axis + 1) + "]";
}

// Axis 2 gives "A3", the key ParseAxisText looks for.
std::string AxisName(size_t axis) {
  return "A" + std::to_string(axis + 1);
}

void ListLimitError(CommandEnv& env, const std::string& result) {
  env.AddMessage(env.AssistantText("Setlimits"), msg::kError, result);
}

void ListAxisError(CommandEnv& env, size_t axis, std::string_view key) {
  ListLimitError(env, AxisName(axis) + ": " + env.AssistantText(key));
}

// Formats the number first, then turns it into the locale's number text for the panel.
std::string ShownLimit(double value) {
  return ToLocaleNumberText(FormatNumber(value));
}

// The controller's limits now; nullopt where one cannot be read.
LimitTexts ControllerLimits(CommandEnv& env) {
  LimitTexts limits;
  // An axis stays nullopt when there is no controller, ShowVar fails, or the answer's trimmed
  // value is empty or not numeric.
  for (size_t i = 0; i < 6; ++i) {
    for (bool positive : {false, true}) {
      std::string answer;
      if (!env.controller || !env.controller->ShowVar(LimitName(positive, i), answer)) continue;
      const std::string value = Trim(AnswerValue(answer));
      if (value.empty() || !IsNumeric(value)) continue;
      (positive ? limits.high : limits.low)[i] = value;
    }
  }
  return limits;
}

// A block can be written only when all six of its values are known.
bool BlockKnown(const std::array<std::optional<std::string>, 6>& block) {
  return std::all_of(block.begin(), block.end(), [](const auto& v) { return v.has_value(); });
}

// Every element must hold a value because each one is dereferenced; this gives six lines such as
// "$SOFTN_END[1]=-170\r\n".
std::string BlockLines(const std::array<std::optional<std::string>, 6>& block, bool positive) {
  std::string lines;
  for (size_t i = 0; i < 6; ++i) lines += LimitName(positive, i) + "=" + *block[i] + "\r\n";
  return lines;
}

// Keeps the limits found before the first adaptation: the file's values where it has them, the
// controller's otherwise; the file is written when it lacks a block the controller can give
// whole, or anew when it is damaged.
void SaveLimits(LimitAdaptationState& state, const std::filesystem::path& softend,
                CommandEnv& env) {
  // The error_code form makes a failed existence check count as a missing file instead of
  // throwing.
  std::error_code ec;
  const bool exists = std::filesystem::exists(softend, ec);
  const std::string text = exists ? ReadTextFile(softend) : std::string();
  // An empty text has neither block, so both count as missing and not as damaged.
  const SoftendContent file = ReadSoftend(text);
  const LimitTexts controller = ControllerLimits(env);
  // Each limit is taken from the file when it holds it and from the controller otherwise, so a
  // file with only the negative block still gives the positive limits from the controller.
  for (size_t i = 0; i < 6; ++i) {
    state.saved.low[i] = file.values.low[i] ? file.values.low[i] : controller.low[i];
    state.saved.high[i] = file.values.high[i] ? file.values.high[i] : controller.high[i];
  }
  if (file.values.Complete()) return;  // the backup is never changed again
  std::string bytes;
  // ReadSoftend clears all values of a damaged file, so the saved limits here come from the
  // controller alone.
  if (file.damaged) {
    ListLimitError(env, env.AssistantText("SoftendDamaged"));
    if (!controller.Complete()) return;  // the damaged file stays until it can be replaced whole
    bytes = SoftendText(controller);
  } else {
    // A block is appended only when the file lacks it and the controller gave all six of its
    // values; a partly known block is not written.
    std::string added;
    if (!BlockKnown(file.values.low) && BlockKnown(controller.low))
      added += BlockLines(controller.low, false);
    if (!BlockKnown(file.values.high) && BlockKnown(controller.high))
      added += BlockLines(controller.high, true);
    if (added.empty()) return;
    bytes = text;
    // Makes the appended lines start on a line of their own when the old text ends without a
    // newline.
    if (!bytes.empty() && !bytes.ends_with("\n")) bytes += "\r\n";
    bytes += added;
  }
  // A failed write is only listed; the limits kept in the state stay usable for this adaptation.
  if (!WriteBytesAtomically(softend, bytes)) {
    ListLimitError(env, env.AssistantText("SoftendNotWritten"));
  }
}

}  // namespace

// Starts at '{' so that a "name=" prefix is skipped. Each axis is searched after the previous one
// was found, so axes must come in order. For "{E6AXIS: A1 10.5, A2 -90.0}" the value of A1 runs up
// to the ',' and gives 10.5.
void ParseAxisText(std::string_view text, AxisArray& actual, std::array<bool, 6>& parsed) {
  const size_t brace = text.find('{');
  std::string_view rest = brace == std::string_view::npos ? text : text.substr(brace);
  for (size_t i = 0; i < 6; ++i) {
    const std::string key = AxisName(i) + " ";
    const size_t at = rest.find(key);
    // A missing axis leaves `rest` as it is, so the next axis is searched from the same point.
    if (at == std::string_view::npos) continue;
    rest = rest.substr(at + key.size());
    const size_t end = rest.find_first_of(",}");
    if (end == std::string_view::npos) continue;
    const std::string value = Trim(rest.substr(0, end));
    // Text that is not a number, or a value that is infinite or NaN, leaves the axis's old value
    // and its flag.
    if (auto number = NumericValue(value); number && std::isfinite(*number)) {
      actual[i] = *number;
      parsed[i] = true;
    }
    // `rest` now starts at the ',' or '}', so the next search begins after this value.
    rest = rest.substr(end);
  }
}

void ShowValues(const LimitAdaptationState& state, LimitPanel& panel) {
  for (size_t i = 0; i < 6; ++i) {
    // Only the actual value is rounded: 10.456 becomes 1045.6, rounds to 1046 and shows as 10.46.
    // Minimum and maximum are shown as they are.
    panel.actual[i] = ShownLimit(std::round(state.actual[i] * 100.0) / 100.0);
    panel.minimum[i] = ShownLimit(state.minimum[i]);
    panel.maximum[i] = ShownLimit(state.maximum[i]);
  }
}

Outcome StartLimitAdaptation(LimitAdaptationState& state, AxisWatch* watch,
                             const std::filesystem::path& softend, CommandEnv& env,
                             LimitPanel* panel) {
  const CommandScope scope(env);
  // The reset also sets every axis back to checked and clears the saved limits from any earlier
  // run.
  state = LimitAdaptationState();
  state.active = true;
  env.AddMessage(env.AssistantText("mnuLimitSet"), msg::kSoftLimits, env.AssistantText("On"));
  std::string value;
  // When the watch cannot start, positions stay 0 and unparsed; the panel still opens, but Set
  // stays refused for checked axes.
  if (!watch || !watch->On(std::string(kAxisAct), &value)) {
    ListLimitError(env, env.AssistantText("NoSetInfoPossible"));
  } else {
    ParseAxisText(value, state.actual, state.parsed);
  }
  // Axes not read yet also start at 0; their first read in AxisPositionUpdate restarts the range.
  state.minimum = state.actual;
  state.maximum = state.actual;
  SaveLimits(state, softend, env);
  *panel = LimitPanel();
  panel->heading = env.AssistantText("MinActMax");
  panel->info = env.AssistantText("StartUserProg");
  ShowValues(state, *panel);
  return scope.Ok();
}

void AxisPositionUpdate(LimitAdaptationState& state, std::string_view text, LimitPanel* panel) {
  // Texts that arrive after EndLimitAdaptation leave the recorded range unchanged.
  if (!state.active) return;
  // Copies made before parsing so the code can tell whether the text changed anything.
  const std::array<bool, 6> before = state.parsed;
  const auto actual_before = state.actual;
  ParseAxisText(text, state.actual, state.parsed);
  // The controller repeats the position while the robot stands: the panel is shown again only
  // when it moved, so that what a reset put there stays until the robot moves on.
  if (state.parsed == before && state.actual == actual_before) return;
  for (size_t i = 0; i < 6; ++i) {
    if (!state.parsed[i]) continue;
    if (!before[i]) {  // the first position read of an axis starts its range
      state.minimum[i] = state.maximum[i] = state.actual[i];
      continue;
    }
    // With a range of -10 to 20, a reading of 25 makes the maximum 25.
    state.minimum[i] = std::min(state.minimum[i], state.actual[i]);
    state.maximum[i] = std::max(state.maximum[i], state.actual[i]);
  }
  if (panel) ShowValues(state, *panel);
}

bool SetSoftLimitsAllowed(const LimitAdaptationState& state) {
  if (!state.active) return false;
  // Unchecked axes need no reading; a checked axis never read blocks Set.
  for (size_t i = 0; i < 6; ++i)
    if (state.checked[i] && !state.parsed[i]) return false;
  return true;
}

Outcome SetSoftLimits(LimitAdaptationState& state, CommandEnv& env, LimitPanel* panel) {
  const CommandScope scope(env);
  if (!state.active) return scope.Refused();
  if (!SetSoftLimitsAllowed(state)) {
    ListLimitError(env, env.AssistantText("NoAxisPosition"));
    return scope.Refused();
  }
  // The info text is set before any write, so it also stands when some axes fail.
  panel->info = env.AssistantText("SoftLimitsAssigned");
  bool all = true;
  for (size_t i = 0; i < 6; ++i) {
    if (!state.checked[i]) continue;
    if (!state.saved.low[i] || !state.saved.high[i]) {
      ListAxisError(env, i, "NoSavedLimit");
      all = false;
      continue;
    }
    // With a minimum of 12.0 and a saved low of "-170", the low is max(7.0, -170) = 7.0. With a
    // minimum of -168, it becomes max(-173, -170) = -170, the saved limit.
    const double low = std::max(state.minimum[i] - kLimitMargin, ReadNumber(*state.saved.low[i]));
    const double high = std::min(state.maximum[i] + kLimitMargin, ReadNumber(*state.saved.high[i]));
    // Both writes are tried even when the first fails, and a failed axis does not stop the axes
    // after it.
    const bool low_set =
        env.controller && env.controller->SetVar(LimitName(false, i), FormatNumber(low));
    const bool high_set =
        env.controller && env.controller->SetVar(LimitName(true, i), FormatNumber(high));
    if (!low_set || !high_set) {
      ListAxisError(env, i, "AssignmentNotPossible");
      all = false;
    }
  }
  if (!all) return scope.Failed();
  env.AddMessage(env.AssistantText("Setlimits"), msg::kSoftLimits,
                 env.AssistantText("SoftLimitsAssigned"));
  return scope.Ok();
}

// All six axes are written back whether they are checked or not. The saved texts go to the
// controller as they were read, without being formatted again.
Outcome ResetSoftLimits(LimitAdaptationState& state, CommandEnv& env, LimitPanel* panel) {
  const CommandScope scope(env);
  if (!state.active) return scope.Refused();
  panel->info = env.AssistantText("ResetSoftLimits");
  // The recorded range is shown first; for each axis with saved limits, the minimum and maximum
  // are then replaced by those limits.
  ShowValues(state, *panel);
  bool all = true;
  for (size_t i = 0; i < 6; ++i) {
    if (!state.saved.low[i] || !state.saved.high[i]) {
      ListAxisError(env, i, "NoSavedLimit");
      all = false;
      continue;
    }
    const bool low_set =
        env.controller && env.controller->SetVar(LimitName(false, i), *state.saved.low[i]);
    const bool high_set =
        env.controller && env.controller->SetVar(LimitName(true, i), *state.saved.high[i]);
    if (!low_set || !high_set) {
      ListAxisError(env, i, "AssignmentNotPossible");
      all = false;
    }
    panel->minimum[i] = ToLocaleNumberText(*state.saved.low[i]);
    panel->maximum[i] = ToLocaleNumberText(*state.saved.high[i]);
  }
  if (!all) return scope.Failed();
  env.AddMessage(env.AssistantText("Setlimits"), msg::kSoftLimits,
                 env.AssistantText("ResetSoftLimits"));
  return scope.Ok();
}

Outcome EndLimitAdaptation(LimitAdaptationState& state, AxisWatch* watch, CommandEnv& env) {
  const CommandScope scope(env);
  if (!state.active) return scope.Refused();
  // Cleared before Off, so the adaptation ends even when the watch cannot be stopped.
  state.active = false;
  if (!watch || !watch->Off(std::string(kAxisAct))) {
    ListLimitError(env, env.AssistantText("AgainEnd"));
  }
  return scope.Ok();
}

}  // namespace velmora
