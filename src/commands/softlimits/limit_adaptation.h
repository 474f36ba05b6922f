#pragma once
// Software limit switch adaptation: while the operator runs the robot program, the actual axis
// positions ("$AXIS_ACT", cyclic information) widen a recorded range per axis; on request each
// chosen axis's switches "$SOFTN_END[i]"/"$SOFTP_END[i]" are set to that range widened by 5
// degrees on each side, never beyond the limits saved before the first adaptation. The saved
// limits live in "softend.ini" (written once, then only completed) and can be written back.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "commands/softlimits/softend_file.h"

namespace velmora {

class AxisWatch;
struct CommandEnv;

using AxisArray = std::array<double, 6>;

// How far the set limits lie outside the recorded range, in degrees.
inline constexpr double kLimitMargin = 5.0;

struct LimitAdaptationState {
  bool active = false;
  AxisArray actual{};
  AxisArray minimum{};
  AxisArray maximum{};
  std::array<bool, 6> parsed{};  // a position of the axis was read since the start
  std::array<bool, 6> checked{true, true, true, true, true, true};
  LimitTexts saved;
};

// What the panel LimitFrame shows.
struct LimitPanel {
  std::array<std::string, 6> actual;  // rounded to two decimals
  std::array<std::string, 6> minimum;
  std::array<std::string, 6> maximum;
  std::string heading;  // the text of "MinActMax"
  std::string info;
};

// Reads the axis values of a position text "{E6AXIS: A1 10.5, A2 -90.0, ...}" (or
// "name={...}") into `actual`; an axis that is missing or whose value is no number keeps its
// value and its `parsed` flag.
void ParseAxisText(std::string_view text, AxisArray& actual, std::array<bool, 6>& parsed);

// The panel's values from the state.
void ShowValues(const LimitAdaptationState& state, LimitPanel& panel);

// `StartLimitAdaptation`: starts watching "$AXIS_ACT" (a failure is listed; the panel opens
// anyway), takes the present position as the recorded range, and saves the present limits in
// `softend` unless it holds them all: a missing file is written, a file with one block gets the
// other, a damaged file is reported and written anew. Every write replaces the file whole.
Outcome StartLimitAdaptation(LimitAdaptationState& state, AxisWatch* watch,
                             const std::filesystem::path& softend, CommandEnv& env,
                             LimitPanel* panel);

// `AxisPositionUpdate`: a text "$AXIS_ACT=value" of the cyclic information.
void AxisPositionUpdate(LimitAdaptationState& state, std::string_view text, LimitPanel* panel);

// Set is possible once every checked axis had a position read since the start.
bool SetSoftLimitsAllowed(const LimitAdaptationState& state);

// `SetSoftLimits` (after the operator said yes): each checked axis gets the recorded minimum
// less 5 and maximum plus 5, each kept within the saved limit. An axis without saved limits is
// skipped; every write that fails is listed by axis. Failed when any axis was not set.
Outcome SetSoftLimits(LimitAdaptationState& state, CommandEnv& env, LimitPanel* panel);

// `ResetSoftLimits`: writes the saved limits back; the panel's minimum and maximum show them.
// An axis without saved limits is skipped and listed, as is every write that fails.
Outcome ResetSoftLimits(LimitAdaptationState& state, CommandEnv& env, LimitPanel* panel);

// `EndLimitAdaptation`: stops watching (a failure is listed) and ends the command.
Outcome EndLimitAdaptation(LimitAdaptationState& state, AxisWatch* watch, CommandEnv& env);

}  // namespace velmora
