/*
 * Checks the axes in order, A1 to A6, and stops at the first whose step would end past its switch
 * while moving further out. An axis already outside that moves back in, or stays where it is,
 * passes. The message names that axis, the side of its switch, where it stands and the limit it
 * met.
 */
#include "sim/soft_limits.h"

#include "sim/aggregate.h"

namespace velmora::sim {

std::optional<std::string> SoftLimitStop(const AxisLimits& limits, const Axes& from,
                                         const Axes& to) {
  for (size_t i = 0; i < 6; ++i) {
    const bool below = to[i] < limits.low[i] && to[i] < from[i];
    const bool above = to[i] > limits.high[i] && to[i] > from[i];
    if (!below && !above) continue;
    const std::string axis = "A" + std::to_string(i + 1);
    return "Software limit switch " + axis + (below ? " -" : " +") + ": motion stopped at " + axis +
           " " + FormatReal(from[i]) + " (limit " +
           FormatReal(below ? limits.low[i] : limits.high[i]) + ")";
  }
  return std::nullopt;
}

}  // namespace velmora::sim
