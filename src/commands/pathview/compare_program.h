#pragma once
// Comparing the loaded program with its stored copy: the pair of the same name read again from
// the controller (while connected) or from the disk folder, and the point diff of the two.
#include "base/outcome.h"
#include "commands/files/program_files.h"
#include "commands/pathview/point_diff.h"

namespace velmora {

class Program;

// Lists one line per changed, added or removed point and per changed motion (the loaded
// program is the second version: a delta is loaded minus stored), then a summary line with the
// number of differences. Ok when the copy was read (whatever the diff), failed when it could
// not be (the load's own message is listed); refused while no program is loaded. Neither
// program nor stored copy is changed.
Outcome CompareWithStored(Program& loaded, const FileSource& source, const DiffTolerance& tolerance,
                          CommandEnv& env, PointDiff* diff);

// "dX 10.000 dY 0.000 ..." for a changed point, as the lists show it.
std::string ChangeText(const PointChange& change);

}  // namespace velmora
