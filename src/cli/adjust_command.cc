// velmora-cli adjust [DIR] (--tool N | --base N) --to M [--frame TEXT] [--programs GLOB]
// [--config FILE]: move every point of a cell's programs that uses tool (or base) N to
// number M with M's frame (the frame given, else M's current one), and write the frame.
// On disk the tables come from the configuration file; with --controller from the controller.
#include <memory>
#include <string>

#include "base/strings.h"
#include "base/textfile.h"
#include "base/wildcard.h"
#include "cli/cli_controller.h"
#include "cli/cli_session.h"
#include "cli/subcommands.h"
#include "commands/adjust/adjust_files.h"
#include "commands/adjust/adjust_scan.h"
#include "commands/adjust/config_tables.h"
#include "commands/adjust/execute_adjust.h"
#include "commands/adjust/interpreter_pause.h"
#include "commands/adjust/position_change_files.h"

namespace velmora::cli {

// CLI11 writes the parsed values into the shared Options, and the returned closure reads them when
// the subcommand runs; -1 marks a number not given, a value the 0-128 ranges never accept.
SubcommandRun SetUpAdjust(CLI::App& app) {
  struct Options {
    std::string folder, frame, programs, config;
    int tool = -1, base = -1, to = -1;
  };
  auto options = std::make_shared<Options>();
  app.add_option("DIR", options->folder, "the folder of the programs (not with --controller)");
  auto* tool = app.add_option("--tool", options->tool, "the tool number the points use now")
                   ->check(CLI::Range(0, 128));
  auto* base = app.add_option("--base", options->base, "the base number the points use now")
                   ->check(CLI::Range(0, 128));
  // Giving both numbers is refused at parsing, while giving neither is only caught when the
  // closure runs.
  tool->excludes(base);
  app.add_option("--to", options->to, "the number the points are to use")
      ->required()
      ->check(CLI::Range(0, 128));
  app.add_option("--frame", options->frame,
                 "the target frame \"{X 0,Y 0,Z 250,A 0,B 0,C 0}\" (default: its current one)");
  app.add_option("--programs", options->programs,
                 "only the programs whose names match (*, ? and #; any letter case)");
  app.add_option("--config", options->config,
                 "the tables' file on disk (default: $CONFIG.DAT in DIR)");
  return [options](CliSession& session) {
    CommandEnv& env = session.context;
    // This comparison is true when both numbers are missing or both are set, so only exactly one
    // given number passes.
    if ((options->tool < 0) == (options->base < 0)) {
      session.err << "adjust: give --tool N or --base N\n";
      return kExitUsage;
    }
    const bool connected = ControllerConnected(env);
    if (!connected && options->folder.empty()) {
      session.err << "adjust: name the folder of the programs, or use --controller\n";
      return kExitUsage;
    }
    const AdjustMode mode = options->tool >= 0 ? AdjustMode::kTcp : AdjustMode::kBase;
    const int source = mode == AdjustMode::kTcp ? options->tool : options->base;
    AdjustFiles files(env, options->folder);
    std::unique_ptr<ConfigTables> tables;
    // Without a controller the tables come from the configuration text and stand in as
    // env.controller, so the scan and the frame read below query them as they would the
    // controller; tables lives until the closure ends.
    if (!connected) {
      if (!options->config.empty()) files.set_config_file(options->config);
      std::string config;
      // An empty configuration counts as unreadable.
      if (!files.ReadConfig(config) || config.empty()) {
        session.err << "adjust: cannot read the tool and base tables ("
                    << (options->config.empty() ? files.ConfigName() : options->config) << ")\n";
        return kExitRefused;
      }
      tables = std::make_unique<ConfigTables>(config);
      env.controller = tables.get();
    }
    InterpreterPause pause(env);
    // The interpreters are stopped before the cell is scanned, and Restore at the end restarts
    // them.
    pause.Stop();
    AdjustScan scan;
    if (!ScanCell(mode, files, env, {}, scan).ok()) return kExitRefused;
    // frame_count is the highest table index, so with 16 the value --to 17 passes the 0-128 range
    // check but is refused here.
    if (source > scan.frame_count || options->to > scan.frame_count) {
      session.err << "adjust: the table has the entries 0-" << scan.frame_count << "\n";
      return kExitUsage;
    }
    AdjustRequest request{mode, source, options->to, options->frame, {}};
    // Without --frame the current frame of the target number is read and used.
    if (request.target_frame.empty() &&
        !ReadFrameText(env.controller, mode, options->to, request.target_frame)) {
      session.err << "adjust: cannot read the frame of " << TablePrefix(mode) << options->to
                  << "]\n";
      return kExitRefused;
    }
    // The pattern is upper-cased before matching, and an empty --programs takes every program the
    // scan found using the source number.
    const std::string glob = ToUpper(options->programs);
    for (const std::string& name : ProgramsUsing(scan, source))
      if (glob.empty() || MatchesPattern(name, glob)) request.programs.push_back(name);
    AdjustReport report;
    const Outcome outcome = ExecuteTcpBaseAdjust(request, files, env, {}, &report);
    // Working files are removed whatever the outcome.
    RemoveWorkingFiles();
    // Every program in the report is printed, including those not written.
    for (const ProgramChange& change : report.programs) {
      session.out << change.name << ": " << change.points << " points changed, " << change.motions
                  << " motions renumbered" << (change.written ? "" : " (not written)") << "\n";
    }
    // A failed restart makes the run fail even when the adjust itself succeeded.
    if (!pause.Restore()) {
      session.err << "adjust: the controller's interpreters could not all be restarted\n";
      return kExitRefused;
    }
    return outcome.ok() ? kExitOk : kExitRefused;
  };
}

}  // namespace velmora::cli
