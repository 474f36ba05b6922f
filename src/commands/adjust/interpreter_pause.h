#pragma once
// While an adjustment rewrites a cell's programs, the controller's interpreters stand still and
// no program is selected. The pause remembers what ran and what was selected, and gives it back
// when it ends: on Restore, or when it goes out of scope (a cancel, a failure, a lost link).
#include <string>

namespace velmora {

struct CommandEnv;

class InterpreterPause {
 public:
  explicit InterpreterPause(CommandEnv& env) : env_(env) {}
  ~InterpreterPause() { Restore(); }
  InterpreterPause(const InterpreterPause&) = delete;
  InterpreterPause& operator=(const InterpreterPause&) = delete;

  // Without a controller link nothing happens. True when both levels are stopped and free.
  bool Stop();
  // Runs the control level again if it ran, selects the robot level's program again if one
  // was selected. Once; later calls do nothing. True when everything was given back.
  bool Restore();

  bool active() const { return stopped_; }

 private:
  CommandEnv& env_;
  bool stopped_ = false;
  bool control_ran_ = false;
  std::string robot_program_;  // the robot level's selected module, empty when none
};

}  // namespace velmora
