#pragma once
// The software limit adaptation in the window. The extended-utilities menu opens the panel
// LimitFrame and starts watching the axes; each cyclic information of "$AXIS_ACT" widens the
// recorded range; soft key 3 writes the saved limits back, soft key 4 (after a yes) sets the
// checked axes' switches to the recorded range, soft key 6 or Esc on a check box ends.
#include <memory>
#include <string>

#include "app/command_registry.h"
#include "commands/softlimits/axis_watch.h"
#include "commands/softlimits/limit_adaptation.h"

namespace velmora {

class Editor;
class LimitFrame;

class SoftLimitController {
 public:
  explicit SoftLimitController(Editor& editor);
  ~SoftLimitController();

  // StartLimitAdaptation, ResetSoftLimits, SetSoftLimits, EndLimitAdaptation.
  void Register(CommandRegistry& commands);

  void Start();
  void Reset();
  void Set();
  void End();
  // A text "name=value" of the controller's cyclic information.
  void InfoResult(const std::string& text);

  bool active() const { return state_.active; }
  LimitFrame* panel() const { return frame_; }

 private:
  void ShowKeys();

  Editor* editor_;
  LimitFrame* frame_;
  std::unique_ptr<AxisWatch> watch_;
  LimitAdaptationState state_;
  LimitPanel shown_;
};

}  // namespace velmora
