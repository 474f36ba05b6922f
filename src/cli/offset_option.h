#pragma once
// The --offset option of velmora-cli shift: exactly "{X n,Y n,Z n,A n,B n,C n}", or
// "{A1 n,A2 n,A3 n,A4 n,A5 n,A6 n}" in the axis mode. Components in that order, each a name,
// at least one space and a decimal number; spaces are allowed around the commas and braces.
#include <optional>
#include <string>
#include <string_view>

#include "commands/manualshift/shift_range.h"

namespace velmora::cli {

// The six values, or nullopt with the reason in `problem` when the text is not of that form.
std::optional<ShiftOffset> ParseOffsetOption(std::string_view text, bool axis,
                                             std::string* problem);

}  // namespace velmora::cli
