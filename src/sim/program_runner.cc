/*
 * Pulls PTP, LIN and CIRC statements out of program text and steps a set of axes through them.
 * ReadMotionStatements builds the list that ProgramRunner::Load takes. Each Step either starts the
 * next motion or moves the axes one increment toward the front leg. Starting a motion resolves its
 * targets through the caller's Resolve callback into legs and appends a trace entry. A failed
 * resolve stops the runner until the next Load, and every successful step adds to a bounded sample
 * history.
 */
#include "sim/program_runner.h"

#include <algorithm>
#include <cmath>

#include "base/strings.h"

namespace velmora::sim {
namespace {

// The next operand of a statement from `pos`: a name, or an aggregate in braces.
std::string Operand(std::string_view text, size_t* pos) {
  // Leading blanks and commas are skipped, so "CIRC A, B" yields "A" and then "B".
  size_t i = *pos;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ',')) ++i;
  size_t end = i;
  if (i < text.size() && text[i] == '{') {
    // A brace operand runs through its first closing brace; an unclosed brace takes the rest of
    // the text.
    end = text.find('}', i);
    end = end == std::string_view::npos ? text.size() : end + 1;
  } else {
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != ',' &&
           text[end] != ';')
      ++end;
  }
  *pos = end;
  return std::string(text.substr(i, end - i));
}

}  // namespace

std::vector<MotionStatement> ReadMotionStatements(std::string_view source) {
  std::vector<MotionStatement> motions;
  int number = 0;
  size_t start = 0;
  // `<=` lets a final empty line after a trailing newline be visited. Its `continue` then leaves
  // start past the end, which ends the loop.
  while (start <= source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view raw = source.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string line = Trim(raw);
    start = end + 1;
    // Every line is counted, blank and comment lines too, so `line` matches the 1-based source
    // line.
    ++number;
    if (line.empty() || line[0] == ';') continue;
    const std::string upper = ToUpper(line);
    std::string kind;
    for (const char* k : {"PTP", "LIN", "CIRC"}) {
      const size_t n = std::char_traits<char>::length(k);
      // The keyword must be followed by a blank, so "PTPX" or a bare "PTP" does not match.
      if (upper.size() > n && upper.compare(0, n, k) == 0 && (upper[n] == ' ' || upper[n] == '\t'))
        kind = k;
    }
    if (kind.empty()) continue;
    size_t pos = kind.size();
    MotionStatement motion;
    motion.kind = kind;
    motion.line = number;
    if (kind == "CIRC") {
      // Operands come from the upper-cased line, so names are stored upper case. For CIRC the
      // auxiliary point comes first, then the target.
      motion.aux = Operand(upper, &pos);
      motion.target = Operand(upper, &pos);
    } else {
      motion.target = Operand(upper, &pos);
    }
    // A statement with no operand is dropped.
    if (!motion.target.empty()) motions.push_back(std::move(motion));
    if (end == source.size()) break;
  }
  return motions;
}

void ProgramRunner::Load(std::vector<MotionStatement> motions) {
  motions_ = std::move(motions);
  next_ = 0;
  legs_.clear();
  trace_.clear();
  samples_.clear();
  stopped_ = false;
}

bool ProgramRunner::Step(double step, Axes& axes, const Resolve& resolve) {
  if (stopped_) return false;
  // A new motion starts only after every leg of the previous one has been reached.
  if (legs_.empty()) {
    if (next_ >= motions_.size()) return false;
    const MotionStatement& motion = motions_[next_++];
    PathTraceEntry entry;
    // next_ has already advanced, so this number is 1-based.
    entry.motion = static_cast<int>(next_);
    entry.line = motion.line;
    entry.kind = motion.kind;
    entry.target = motion.target;
    Axes aux{};
    std::string aux_value;
    // The auxiliary point is resolved from the current axes, the target from the auxiliary axes.
    // If the first resolve fails, the second is skipped.
    const bool resolved =
        (motion.aux.empty() || resolve(motion.aux, axes, &aux, &aux_value, &entry.problem)) &&
        resolve(motion.target, motion.aux.empty() ? axes : aux, &entry.target_axes, &entry.value,
                &entry.problem);
    // The entry is recorded even on failure, carrying the problem text.
    trace_.push_back(std::move(entry));
    if (!resolved) {
      stopped_ = true;
      return false;
    }
    // A CIRC runs as two straight axis moves: to the auxiliary point, then to the target.
    if (!motion.aux.empty()) legs_.push_back(aux);
    legs_.push_back(trace_.back().target_axes);
  }
  const Axes& target = legs_.front();
  double largest = 0;
  // All axes are scaled by step/largest so they arrive together. Example: with differences 30 and
  // 10 and a step of 3, they move 3 and 1.
  for (size_t i = 0; i < 6; ++i) largest = std::max(largest, std::fabs(target[i] - axes[i]));
  // Within one step the axes land exactly on the leg, which is then dropped.
  if (largest <= step) {
    axes = target;
    legs_.erase(legs_.begin());
    if (legs_.empty()) {
      trace_.back().reached = axes;
      trace_.back().done = true;
    }
  } else {
    for (size_t i = 0; i < 6; ++i) axes[i] += (target[i] - axes[i]) * step / largest;
  }
  // Dropping the oldest keeps the last kMaxSamples positions.
  if (samples_.size() == kMaxSamples) samples_.erase(samples_.begin());
  samples_.push_back(axes);
  return true;
}

}  // namespace velmora::sim
