#pragma once
// The exchange with the position-change routine (geometry/robotmath/position_change.h): the
// configuration text naming the old and new frames and interpolation modes, the point text,
// the routine's answer and the log, and putting the converted declarations back.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands/adjust/adjust_scan.h"

namespace velmora {

struct CommandEnv;
class VarAccess;

// "{X 0.0, Y 0.0, Z 0.0, A 0.0, B 0.0, C 0.0}": the frame of number 0.
inline constexpr std::string_view kZeroFrameText = "{X 0.0, Y 0.0, Z 0.0, A 0.0, B 0.0, C 0.0}";

// The frame of table entry n as "{X .., Y .., ...}": the controller's answer from its first
// "X " on (the type prefix dropped); the zero frame for 0. False when the read failed.
bool ReadFrameText(VarAccess* controller, AdjustMode mode, int n, std::string& text);

// X, Y, Z, A, B, C of a frame text, each present and a number; false otherwise.
bool ParseFrameText(std::string_view text, double values[6]);

// "{X x,Y y,Z z,A a,B b,C c}" from six box texts, decimal commas written as points.
std::string TargetFrameText(const std::string (&boxes)[6]);

// `WriteChgPosConfig` without the file: the eleven configuration lines for a change from
// table entry `source` to `target` with the target frame text. False (with the reason listed)
// when a frame or type read failed or an interpolation mode is not "#BASE", "#NONE" or "#TCP".
bool WriteChgPosConfig(CommandEnv& env, AdjustMode mode, int source, int target,
                       std::string_view target_frame, std::string& config);

// `WritePointFile` without the file: per program a line ";PROGRAM NAME: " + name, then the
// declarations of its points on `source` if the program is selected, each declaration once.
std::string WritePointFile(const std::vector<AdjustPoint>& points, AdjustMode mode, int source,
                           const std::vector<std::string>& selected);

// The working files of one run in the temporary folder, named so that no user program or
// other tool takes them for its own.
struct PositionChangeFiles {
  std::filesystem::path config, points, result;
};
PositionChangeFiles WorkingFiles();
// Removes the working files (the end of an adjustment).
void RemoveWorkingFiles();

// `RunPositionChange`: stores the configuration and point texts in the working files, has the
// routine convert the points, stores its answer and writes "tcp-base.log" into the templates
// folder. The answer, or empty when the routine gave none; without a declaration to convert
// the routine is not called and the point text comes back as it is.
std::string RunPositionChange(std::string_view config, std::string_view points);

// The converted declarations of an answer: program (upper case) -> declared name (upper
// case) -> the whole converted line.
using ConvertedPoints = std::map<std::string, std::map<std::string, std::string>>;
ConvertedPoints ReadConvertedPoints(std::string_view answer);

// `ApplyPositionChange` for one data text: every Cartesian declaration whose name is in
// `converted` is replaced by its converted line (line end kept); every other byte stays. The
// names replaced go to `replaced`.
std::string ApplyPositionChange(std::string_view dat_text,
                                const std::map<std::string, std::string>& converted,
                                std::set<std::string>* replaced);

}  // namespace velmora
