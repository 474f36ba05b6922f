/*
 * Reads the start switches and keeps the soft-key mode, whose every change clears the hot-edit
 * flag.
 */
#include "app/app_state.h"

#include "base/strings.h"
#include "base/wildcard.h"

namespace velmora {

// Upper-casing makes switches case-blind, and the surrounding * let a switch appear anywhere.
StartSwitches ReadCommandLine(std::string_view command_line) {
  const std::string upper = ToUpper(command_line);
  StartSwitches switches;
  switches.ConnectSwitch = MatchesPattern(upper, "*CONNECTTOZINTRA*");
  switches.OnlyTtsMode = MatchesPattern(upper, "*ONLYTTS*");
  return switches;
}

void ModeState::Enter(SoftKeyMode mode) {
  mode_ = mode;
  hot_edit_calculated_ = false;
}

void ModeState::Leave(SoftKeyMode mode) {
  if (mode_ != mode) return;
  mode_ = SoftKeyMode::kNone;
  hot_edit_calculated_ = false;
}

void ModeState::SetHotEditCalculated(bool calculated) {
  hot_edit_calculated_ = HotEditActive() && calculated;
}

}  // namespace velmora
