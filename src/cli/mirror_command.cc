// velmora-cli mirror PROG.src --out DIR [--lines FIRST-LAST]: load the pair, mirror its points in
// the plane Y = 0 (all declarations of the data file, or the points the records use), write it.
#include <memory>
#include <optional>
#include <string>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "cli/cli_session.h"
#include "cli/program_io.h"
#include "cli/record_range.h"
#include "cli/subcommands.h"
#include "commands/mirror/mirror_points.h"

namespace velmora::cli {

// Registers PROG, --lines and --out on the subcommand and returns the run closure; the options sit
// in a shared block, so the closure, which runs after CLI11 has parsed the arguments into that
// block, still reaches them.
SubcommandRun SetUpMirror(CLI::App& app) {
  struct Options {
    std::string src, lines, out;
  };
  auto options = std::make_shared<Options>();
  app.add_option("PROG", options->src, "the source file (.src)")->required();
  app.add_option("--lines", options->lines,
                 "FIRST-LAST or N: mirror only the points these records use (default: every "
                 "declaration of the data file)");
  AddOutOption(app, options->out, "PROG.src and the mirrored PROG.dat");
  return [options](CliSession& session) {
    // The usage check comes before loading, so a missing --out is refused without reading the
    // program.
    if (!CheckOutFolder(session, "mirror", options->out)) return kExitUsage;
    if (!LoadProgramPair(session, options->src)) return kExitRefused;
    std::optional<RecordRange> range;
    // An empty --lines leaves range empty, so every declaration of the data file is mirrored; a
    // given range is checked against the loaded program's line count, which is why this follows
    // loading.
    if (!options->lines.empty()) {
      range = ParseRecordRange(options->lines, session.program.LineCount());
      if (!range) {
        session.err << "mirror: --lines must be FIRST-LAST or N within 2-"
                    << session.program.LineCount() << "\n";
        return kExitUsage;
      }
    }
    // Saving follows only a successful mirror, so a refusal writes nothing.
    if (!MirrorProgramPoints(session.program, range, session.context)) return kExitRefused;
    if (!SaveProgramPair(session, options->out)) return kExitRefused;
    CommandEnv& env = session.context;
    env.AddMessage(env.AssistantText("MirrorFileCreated"), msg::kMirrorAndNames,
                   env.AssistantText("OK"));
    return kExitOk;
  };
}

}  // namespace velmora::cli
