#pragma once
// Application-wide state: the start switches and the mode of the command that runs.
#include <string_view>

namespace velmora {

// The command-line switches.
struct StartSwitches {
  bool ConnectSwitch = false;  // "*CONNECTTOZINTRA*": the file dialog keeps its folder
  bool OnlyTtsMode = false;    // "*ONLYTTS*": the restricted operating mode
};

// The whole command line, upper-cased and matched against each switch pattern.
StartSwitches ReadCommandLine(std::string_view command_line);

// The command that owns the soft keys while it runs; at most one does at a time.
enum class SoftKeyMode {
  kNone,
  kManualShift,     // manual shift entry
  kHotEdit,         // a hot-edit run; see HotEditCalculated
  kBlockChange,     // block change of motion parameters
  kAdjust,          // TCP or frame adjustment
  kFileMirror,      // file mirroring utility
  kReferenceShift,  // 2-point or 6-point reference shift
  kLimits,          // software limit setting
};

// The running command and the few values that belong beside it. A command enters its mode
// when it starts and leaves it when it ends; entering one mode ends any other, so two
// commands never own the soft keys at once. The flag accessors answer the questions the rest
// of the window asks.
class ModeState {
 public:
  SoftKeyMode mode() const { return mode_; }
  // The command of `mode` takes the soft keys; a hot-edit run starts uncalculated.
  void Enter(SoftKeyMode mode);
  // The command of `mode` ends; nothing changes while another command owns the keys.
  void Leave(SoftKeyMode mode);

  bool LimitSetActive() const { return mode_ == SoftKeyMode::kLimits; }
  bool BlockChangeActive() const { return mode_ == SoftKeyMode::kBlockChange; }
  bool AdjustActive() const { return mode_ == SoftKeyMode::kAdjust; }
  bool HotEditActive() const { return mode_ == SoftKeyMode::kHotEdit; }
  // The open hot-edit run has calculated its new values.
  bool HotEditCalculated() const { return HotEditActive() && hot_edit_calculated_; }
  // Ignored outside a hot-edit run.
  void SetHotEditCalculated(bool calculated);
  bool ManualShiftActive() const { return mode_ == SoftKeyMode::kManualShift; }
  bool FileMirrorActive() const { return mode_ == SoftKeyMode::kFileMirror; }
  bool PointShiftActive() const { return mode_ == SoftKeyMode::kReferenceShift; }

  // Values set by menu items and soft keys before or while their command runs; each keeps its
  // last value when the mode changes.
  int AdjustKind = 0;   // 1 TCP, 2 frame
  int HotEditMode = 0;  // 0 to 6, set by the hot-edit menu item
  int TtsChoice = 0;
  bool HotEditChangesEnabled = true;
  int PointShiftStep = 0;  // 0 at the start, 1 existing reference chosen, 2 new one taught
  bool TwoPointShift = false;
  bool SixPointShift = false;
  int StepCounter = 0;  // screen of the multi-step utilities

  // Independent of the running command.
  bool MenuCommandChosen = false;  // a popup-menu item started a command
  bool SearchActive = false;       // the search frame is open

 private:
  SoftKeyMode mode_ = SoftKeyMode::kNone;
  bool hot_edit_calculated_ = false;
};

}  // namespace velmora
