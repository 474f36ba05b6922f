#pragma once
// `ExecuteTcpBaseAdjust`: moves the points of a cell's programs from one tool (or base) number
// and frame to another. Every new text is computed before the first file is written; each
// program's pair is written as a unit; the target frame goes into the configuration file only
// after every program was written, and a write that fails puts the programs already written
// back as they were.
#include <string>
#include <vector>

#include "base/outcome.h"
#include "commands/adjust/adjust_scan.h"

namespace velmora {

struct CommandEnv;
class AdjustFiles;

struct AdjustRequest {
  AdjustMode mode = AdjustMode::kTcp;
  int source = 1;                     // the number the points use now
  int target = 1;                     // the number they are to use
  std::string target_frame;           // "{X ..,Y ..,Z ..,A ..,B ..,C ..}" of the target entry
  std::vector<std::string> programs;  // the selected programs (upper-case base names)
};

struct ProgramChange {
  std::string name;
  int points = 0;   // declarations converted
  int motions = 0;  // motion lines whose number changed
  bool written = false;
};

struct AdjustReport {
  std::vector<ProgramChange> programs;  // the programs with points on the source number
  bool config_written = false;
};

// Ok when every point on the source number of the selected programs was converted and
// written and the target frame stands in the configuration file; refused when a check
// stopped it before anything was written (the frame text, a file that cannot be read, a point
// that cannot be converted); cancelled on a stop request before the writes; failed when the
// conversion setup cannot be made or a write failed (the report says which programs are
// changed).
Outcome ExecuteTcpBaseAdjust(const AdjustRequest& request, AdjustFiles& files, CommandEnv& env,
                             const AdjustDialog& dialog, AdjustReport* report = nullptr);

// The configuration text with the line "TOOL_DATA[n]=..." (base mode "BASE_DATA[n]=...")
// replaced by the new frame; every other byte kept. False when the text has no such line.
bool SetConfigFrame(std::string_view config, AdjustMode mode, int n, std::string_view frame,
                    std::string& result);

}  // namespace velmora
