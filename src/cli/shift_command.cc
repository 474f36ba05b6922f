// velmora-cli shift PROG.src --mode base|world|tcp|axis --offset TEXT [--lines RECORDS]
// (--out DIR | --controller ADDR): load the pair, shift every point of the records with the
// manual-shift command, write the pair.
#include <memory>
#include <string>

#include "base/strings.h"
#include "cli/cli_session.h"
#include "cli/offset_option.h"
#include "cli/program_io.h"
#include "cli/record_range.h"
#include "cli/subcommands.h"
#include "commands/manualshift/shift_range.h"
#include "controller/zintra_comm.h"
#include "controller/zintra_vars.h"

namespace velmora::cli {
namespace {

// Any text other than world, tcp or axis means base. The option check limits --mode to the four
// names, and the caller lower-cases it first.
ShiftMode ModeOf(const std::string& lower) {
  if (lower == "world") return ShiftMode::kWorld;
  if (lower == "tcp") return ShiftMode::kTcp;
  if (lower == "axis") return ShiftMode::kAxis;
  return ShiftMode::kBase;
}

// "shift: 12 points shifted, 2 skipped (HOME: 1, axis values: 1), 0 failed"
void PrintSummary(std::ostream& err, const RangeShiftResult& result) {
  // The skipped total is the sum of the HOME and axis-value counts. Failed point names follow
  // after a colon, separated by commas.
  err << "shift: " << result.shifted << " points shifted, "
      << result.skipped_home + result.skipped_axis << " skipped (HOME: " << result.skipped_home
      << ", axis values: " << result.skipped_axis << "), " << result.failed << " failed";
  for (size_t i = 0; i < result.failed_points.size(); ++i)
    err << (i == 0 ? ": " : ", ") << result.failed_points[i];
  err << '\n';
}

}  // namespace

SubcommandRun SetUpShift(CLI::App& app) {
  struct Options {
    std::string src, mode, offset, lines, out;
  };
  auto options = std::make_shared<Options>();
  app.add_option("PROG", options->src, "the source file (.src)")->required();
  app.add_option("--mode", options->mode,
                 "the frame of the offset: base, world, tcp or axis (any letter case; axis "
                 "needs --controller)")
      ->required()
      ->check(CLI::IsMember({"base", "world", "tcp", "axis"}, CLI::ignore_case));
  app.add_option("--offset", options->offset,
                 "exactly \"{X 10,Y 0,Z 0,A 0,B 0,C 0}\" (mm, degrees; |X|,|Y|,|Z| <= 100000, "
                 "|A|,|B|,|C| <= 360), or \"{A1 5,A2 0,A3 0,A4 0,A5 0,A6 0}\" in axis mode")
      ->required();
  app.add_option("--lines", options->lines,
                 "FIRST-LAST or N: the records to shift, numbered as view shows them (default: "
                 "all)");
  AddOutOption(app, options->out, "the shifted PROG.src and PROG.dat");
  return [options](CliSession& session) {
    // CLI11 accepts the mode in any letter case, so it is lower-cased here before ModeOf compares
    // it.
    const std::string lower = ToLower(options->mode);
    const ShiftMode mode = ModeOf(lower);
    std::string problem;
    std::optional<ShiftOffset> offset =
        ParseOffsetOption(options->offset, mode == ShiftMode::kAxis, &problem);
    // Two checks fill `problem`: ParseOffsetOption reports bad text, then OffsetProblem checks the
    // parsed values against the limits of the chosen mode.
    if (offset) problem = OffsetProblem(mode, *offset);
    if (!problem.empty()) {
      session.err << "shift: --offset " << problem << "; nothing written\n";
      return kExitUsage;
    }
    cZintraComm* client = session.context.zintra;
    // A client that exists but is not connected counts as none, both for the axis check and for
    // the variables the shift reads.
    if (client && !client->ZintraIsConnected()) client = nullptr;
    if (mode == ShiftMode::kAxis && !client) {
      session.err << "shift: axis mode needs --controller\n";
      return kExitUsage;
    }
    // All usage errors (offset, mode, folder) are found before the load, so they return kExitUsage
    // without reading the program.
    if (!CheckOutFolder(session, "shift", options->out)) return kExitUsage;
    if (!LoadProgramPair(session, options->src)) return kExitRefused;
    auto range = ParseRecordRange(options->lines, session.program.LineCount());
    if (!range) {
      session.err << "shift: --lines must be FIRST-LAST or N within 2-"
                  << session.program.LineCount() << "\n";
      return kExitUsage;
    }
    ZintraVars vars(client);
    VarAccess* const link = session.context.controller;
    // The session's controller link is swapped for the shift only. It points at the stack-local
    // `vars` and is put back right after, so the save sees the session's own link.
    session.context.controller = client ? &vars : nullptr;
    const RangeShiftResult result = ShiftRecordRange(session.program, mode, range->first,
                                                     range->last, *offset, session.context);
    session.context.controller = link;
    // A link failure stops before the save, so the pair on disk stays as it was.
    if (!result.link_failure.empty()) {
      session.err << "shift: " << result.link_failure << "; nothing shifted, nothing written\n";
      return kExitRefused;
    }
    PrintSummary(session.err, result);
    const bool saved = SaveProgramPair(session, options->out);
    // The pair is written even when some points failed to shift; the exit code is then
    // kExitRefused although files were written.
    return result.ok() && saved ? kExitOk : kExitRefused;
  };
}

}  // namespace velmora::cli
