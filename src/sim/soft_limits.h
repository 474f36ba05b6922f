#pragma once
// The software limit switches against a moving robot: a step of the axes that would take an
// axis past its switch is not made, and the message window says which axis stopped where.
// An axis that already stands outside (its switch was narrowed under it) may move back in.
#include <optional>
#include <string>

#include "sim/arm_kinematics.h"

namespace velmora::sim {

// The text for the message window when the step from `from` to `to` would take an axis
// further past its switch than it is; nullopt when the step may be made.
std::optional<std::string> SoftLimitStop(const AxisLimits& limits, const Axes& from,
                                         const Axes& to);

}  // namespace velmora::sim
