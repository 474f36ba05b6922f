// velmora-cli refshift PROG --reference REF_2POINT|REF_6POINT [--lines A-B] (--out DIR |
// --controller ADDR): shifts the points of PROG (or of the records of --lines) by the
// displacement the reference program's taught points give, and writes the pair.
#include <memory>
#include <string>

#include "base/command_env.h"
#include "base/paths.h"
#include "base/strings.h"
#include "cli/cli_session.h"
#include "cli/program_io.h"
#include "cli/record_range.h"
#include "cli/subcommands.h"
#include "commands/refshift/reference_shift.h"
#include "commands/save/save_program.h"

namespace velmora::cli {

// Registers the options, then returns the run. The run checks the reference name, the out folder,
// the load and the range, in that order, before shifting and writing.
SubcommandRun SetUpRefShift(CLI::App& app) {
  struct Options {
    std::string src, reference, lines, out;
  };
  auto options = std::make_shared<Options>();
  app.add_option("PROG", options->src, "the source file (.src)")->required();
  app.add_option("--reference", options->reference,
                 "the reference program with the taught points: REF_2POINT or REF_6POINT "
                 "(beside PROG, or on the controller)")
      ->required();
  app.add_option("--lines", options->lines,
                 "FIRST-LAST or N: shift only the points these records use (default: all)");
  AddOutOption(app, options->out, "PROG.src and the shifted PROG.dat");
  return [options](CliSession& session) {
    // Trimmed and upper-cased, so " ref_2point " is accepted; the upper-case name is also what the
    // shift receives.
    const std::string reference = ToUpper(Trim(options->reference));
    ReferenceShiftRun run;
    if (reference == "REF_2POINT") {
      run.variant = ReferenceVariant::kTwoPoint;
    } else if (reference == "REF_6POINT") {
      run.variant = ReferenceVariant::kSixPoint;
    } else {
      session.err << "refshift: --reference must be REF_2POINT or REF_6POINT\n";
      return kExitUsage;
    }
    // Checked before the load, so a bad out folder is a usage error and no program file is read.
    if (!CheckOutFolder(session, "refshift", options->out)) return kExitUsage;
    if (!LoadProgramPair(session, options->src)) return kExitRefused;
    // Parsed only after the load because its upper bound is the record count. An empty --lines
    // gives records 2 to LineCount.
    const auto range = ParseRecordRange(options->lines, session.program.LineCount());
    if (!range) {
      session.err << "refshift: --lines must be FIRST-LAST or N within 2-"
                  << session.program.LineCount() << "\n";
      return kExitUsage;
    }
    const std::filesystem::path src(options->src);
    // The reference program is looked for in PROG's folder, or in "." when PROG has no folder
    // part.
    const std::filesystem::path folder = src.parent_path().empty() ? "." : src.parent_path();
    SaveEnvironment env{session.context, folder, TempFolder(), false, nullptr, nullptr};
    // A failed shift returns before SaveProgramPair, so nothing is written.
    if (!ExecuteReferenceShift(session.program, *range, reference, run, env).ok())
      return kExitRefused;
    return SaveProgramPair(session, options->out) ? kExitOk : kExitRefused;
  };
}

}  // namespace velmora::cli
