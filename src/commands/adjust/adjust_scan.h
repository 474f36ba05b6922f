#pragma once
// TCP and base adjustment, the scan: which programs of a cell use which tool and base numbers
// for which taught points. The scan only reads; execute_adjust.h changes the files.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"

namespace velmora {

struct CommandEnv;
class AdjustFiles;

enum class AdjustMode { kTcp, kBase };

// Where a point's tool and base numbers are written.
enum class NumberSource { kFdat, kFold };

// One collected point: a Cartesian declaration of a data file and the numbers of the motion
// that uses it.
struct AdjustPoint {
  std::string declaration;  // the whole declaration line, without its line end
  std::string name;         // the declared name ("XP1", "MP1")
  int16_t tool = 0;
  int16_t base = 0;
  NumberSource source = NumberSource::kFdat;
  std::string program;  // upper-case base name
  std::string motion;   // the motion's key: the FDAT name without "F", or the fold's point key

  int16_t Number(AdjustMode mode) const { return mode == AdjustMode::kTcp ? tool : base; }
};

struct AdjustProgram {
  std::string name;  // upper-case base name
  int lines = 0;     // source lines
};

struct AdjustScan {
  AdjustMode mode = AdjustMode::kTcp;
  int frame_count = 0;  // table entries 1..frame_count are readable
  std::vector<std::string> files;
  std::vector<AdjustProgram> programs;
  std::vector<AdjustPoint> points;
  long total_lines = 0;
};

// The operator's part in a long pass: the time questions and the stop request. Left empty,
// every question is answered yes and no stop is requested (the batch front end).
struct AdjustDialog {
  std::function<bool(std::string_view prompt, std::string_view title)> ask_yes_no;
  std::function<bool()> stop_requested;

  bool Ask(std::string_view prompt, std::string_view title) const {
    return !ask_yes_no || ask_yes_no(prompt, title);
  }
  bool StopRequested() const { return stop_requested && stop_requested(); }
};

// The language key of the mode's texts and its message number.
std::string_view ModeKey(AdjustMode mode);
std::string_view ModeNumber(AdjustMode mode);
// "TOOL_DATA[" or "BASE_DATA[".
std::string_view TablePrefix(AdjustMode mode);

// The upper-case base names of the programs to adjust, in file-list order: every ".SRC" name
// with a data file beside it whose text holds "E6POS", except P00, A50, A20 and A10.
std::vector<std::string> BuildProgramList(const std::vector<std::string>& files,
                                          AdjustFiles& source, CommandEnv& env);

// The points of one program: the motions of its FDAT declarations and of its technology folds
// (";FOLD ..., key, TOOLNO=n, BASENO=m, ..."), every Cartesian declaration (E6POS, E3POS, POS)
// named key, "X" + key or "M" + key, and the auxiliary points of circular motions with their
// motion's numbers.
std::vector<AdjustPoint> CollectPoints(std::string_view program, std::string_view src_text,
                                       std::string_view dat_text);

// `StartTcpBaseAdjust` without its window: the file list, the program list and the scan with its
// time questions (the estimate lines / 50 minutes per program above 200 lines; total / 1000 in
// TCP mode or / 60 in base mode for a cell above 1000 lines). Ok with the scan; refused when
// the table has no readable frame; cancelled when the operator said no or asked to stop.
Outcome ScanCell(AdjustMode mode, AdjustFiles& source, CommandEnv& env, const AdjustDialog& dialog,
                 AdjustScan& scan);

// The programs with at least one point on `number` (each once, in scan order).
std::vector<std::string> ProgramsUsing(const AdjustScan& scan, int number);

}  // namespace velmora
