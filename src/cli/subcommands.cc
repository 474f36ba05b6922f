/*
 * Builds the velmora-cli command line from the subcommand table. Each entry's setup registers its
 * options on a CLI11 subcommand and returns the function that runs it. Parsing picks the one
 * subcommand given, and its final callback copies that function out. Only after a successful parse
 * is a session made, the controller connected and the function called. Results are returned as
 * kExitOk, kExitRefused or kExitUsage.
 */
#include "cli/subcommands.h"

#include <memory>

#include "cli/cli_controller.h"
#include "cli/cli_session.h"

namespace velmora::cli {

// One line per subcommand; the order is the order of the help.
const std::vector<Subcommand>& Subcommands() {
  // A function-local static, built once on the first call; the entries' order is the order the
  // help lists them.
  static const std::vector<Subcommand> table = {
      {"view", "Print the program view text of PROG.src", SetUpView},
      {"records", "Print the loaded program (records, data sections, messages) as JSON",
       SetUpRecords},
      {"save", "Load PROG.src and its data file and write them to a folder as a save does",
       SetUpSave},
      {"clean", "Remove unused points and motion data of PROG and write the pair to a folder",
       SetUpClean},
      {"clean-master", "Remove unused master points and motion data of PROG and write the pair",
       SetUpCleanMaster},
      {"shift", "Shift the points of PROG (BASE, WORLD, TCP or axes); write the pair", SetUpShift},
      {"mirror", "Mirror the points of PROG in the plane Y = 0 and write the pair", SetUpMirror},
      {"plot", "Draw the taught points of PROG as an SVG picture, with a shift's preview",
       SetUpPlot},
      {"diff", "Compare the points and motions of two versions of a program", SetUpDiff},
      {"blockchange",
       "Change velocity, acceleration, approximation, tool or base of the motions of PROG",
       SetUpBlockChange},
      {"limits",
       "Software limits: record the axis range of a running program, set or reset the switches",
       SetUpLimits},
      {"mirror-file",
       "Write a new program whose points are PROG's mirrored (all, or those of --lines)",
       SetUpMirrorFile},
      {"adjust", "Move the points of a cell's programs to another tool or base frame", SetUpAdjust},
      {"backups", "List the backups kept of program NAME, newest (1) first", SetUpBackups},
      {"restore", "Write a backup of program NAME back (the newest, or --version N)", SetUpRestore},
      {"completion", "Print the shell completion script of velmora-cli (bash)", SetUpCompletion},
      {"hotedit", "Correct points of PROG within the limits of hotedit.ini (file or controller)",
       SetUpHotEdit},
      {"refshift",
       "Shift PROG by the displacement of the points taught in REF_2POINT or REF_6POINT",
       SetUpRefShift},
      {"ctl", "Talk to the controller: show, set, dir, get, put, select, cancel", SetUpCtl},
  };
  return table;
}

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"velmora-cli: robot programs from the command line"};
  // Exactly one subcommand is required. Without one, parse throws, and the handler below looks for
  // a mistyped name.
  app.require_subcommand(1);
  app.set_version_flag("--version", "velmora-cli " VELMORA_VERSION);
  CliController controller;
  controller.AddOption(app);
  SubcommandRun run;
  for (const Subcommand& entry : Subcommands()) {
    CLI::App* sub = app.add_subcommand(std::string(entry.name), std::string(entry.help));
    // Every setup runs, so every subcommand's options exist before parsing. The run function is
    // held in a shared_ptr that each callback copies.
    auto run_it = std::make_shared<SubcommandRun>(entry.setup(*sub));
    // Only the parsed subcommand's final callback fires, so `run` ends up holding that
    // subcommand's function. Capturing `run` by reference holds because the callback fires inside
    // app.parse below.
    sub->final_callback([&run, run_it] { run = *run_it; });
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A word left over where a subcommand was expected names no subcommand; CLI11 would only
    // say that one is required.
    if (app.get_subcommands().empty()) {
      // Skips option words and reports the first other leftover word, so "velmora-cli shfit x"
      // prints unknown subcommand "shfit".
      for (const std::string& word : app.remaining()) {
        if (word.empty() || word[0] == '-') continue;
        err << "velmora-cli: unknown subcommand \"" << word
            << "\"\nRun with --help for more information.\n";
        return kExitUsage;
      }
    }
    // app.exit returns 0 for --help and --version, which therefore exit with kExitOk; any other
    // parse error is a usage error.
    return app.exit(e, out, err) == 0 ? kExitOk : kExitUsage;
  }
  CliSession session(out, err);
  // Connecting happens only after a successful parse, so --help and usage errors never reach the
  // controller.
  if (!controller.Connect(session)) return kExitRefused;
  return run ? run(session) : kExitUsage;
}

}  // namespace velmora::cli
