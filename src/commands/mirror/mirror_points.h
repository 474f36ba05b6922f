#pragma once
// Mirroring the points of the loaded program in the plane Y = 0: every declaration of its data
// file, or only the points a record range uses. All or nothing: a point that cannot be mirrored
// leaves the program as it was.
#include <optional>

#include "base/outcome.h"
#include "program/record_range.h"

namespace velmora {

struct CommandEnv;
class Program;

// With `records` the points those records use are mirrored, else every declaration of the data
// file. Refused, with the program unchanged, when a point could not be mirrored: the message
// line names the points. Success lists nothing; the caller says what became of the result.
Outcome MirrorProgramPoints(Program& program, std::optional<RecordRange> records, CommandEnv& env);

}  // namespace velmora
