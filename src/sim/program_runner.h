#pragma once
// The robot interpreter: it follows the motion statements of the selected program in source
// order (inside folds too) and resolves each target from the data list at the moment its motion
// starts, so that a point written while the program runs changes the path from the next motion
// on. Every motion leaves an entry in the path trace.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/arm_kinematics.h"

namespace velmora::sim {

// One motion statement: "PTP XP1 C_PTP", "LIN XP2", "CIRC XP3, XP4 C_DIS".
struct MotionStatement {
  std::string kind;    // PTP, LIN or CIRC
  std::string target;  // a point name or an aggregate "{A1 0,...}"
  std::string aux;     // the auxiliary point of a CIRC
  int line = 0;        // 1-based line of the source
};

// The motion statements of a source text in source order. Comment lines (fold lines among
// them) are skipped, the statements inside folds are not.
std::vector<MotionStatement> ReadMotionStatements(std::string_view source);

struct PathTraceEntry {
  int motion = 0;  // 1-based among the program's motions
  int line = 0;
  std::string kind;
  std::string target;  // its name
  std::string value;   // its value when the motion started
  Axes target_axes{};
  Axes reached{};
  bool done = false;
  std::string problem;  // why the motion did not run (the program stopped there)
};

class ProgramRunner {
 public:
  // The axes of a target (a point name or an aggregate), read when its motion starts; false with
  // the reason when it cannot be reached.
  using Resolve = std::function<bool(const std::string& target, const Axes& from, Axes* axes,
                                     std::string* value, std::string* problem)>;

  // A new run of `motions`; the trace starts empty.
  void Load(std::vector<MotionStatement> motions);
  void Clear() { Load({}); }
  size_t size() const { return motions_.size(); }

  // Moves `axes` by at most `step` degrees (on the axis that moves most) along the program,
  // starting the next motion when one ends. False when the program has ended, or stopped on a
  // target it could not resolve.
  bool Step(double step, Axes& axes, const Resolve& resolve);

  const std::vector<PathTraceEntry>& trace() const { return trace_; }
  // The axes after every step of the run, the most recent kMaxSamples.
  const std::vector<Axes>& samples() const { return samples_; }
  static constexpr size_t kMaxSamples = 4096;

 private:
  std::vector<MotionStatement> motions_;
  size_t next_ = 0;
  std::vector<Axes> legs_;  // what the running motion still has to reach, in order
  std::vector<PathTraceEntry> trace_;
  std::vector<Axes> samples_;
  bool stopped_ = false;
};

}  // namespace velmora::sim
