// velmora-cli mirror PROG.src --out DIR [--lines FIRST-LAST]: load the pair, mirror its points in
// the plane Y = 0 (all declarations of the data file, or the points the records use), write it.
#include <memory>
#include <string>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "cli/cli_session.h"
#include "cli/program_io.h"
#include "cli/record_range.h"
#include "cli/subcommands.h"
#include "geometry/cls_prg_move.h"
#include "program/dat_sections.h"

namespace velmora::cli {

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
    if (!CheckOutFolder(session, "mirror", options->out)) return kExitUsage;
    if (!LoadProgramPair(session, options->src)) return kExitRefused;
    Program& program = session.program;
    CommandEnv& context = session.context;
    ClsPrgMove move(program, context);
    if (options->lines.empty()) {
      std::string mirrored = move.MirrorE6Pos(BuildDatText(program), 0);
      if (mirrored.empty()) {
        context.AddMessage(context.AssistantText("FileMirroring"), msg::kMirrorAndNames,
                           context.AssistantText("ErrMirror"));
        return kExitRefused;
      }
      SplitDatSections(program, mirrored);
    } else {
      auto range = ParseRecordRange(options->lines, program.LineCount());
      if (!range) {
        session.err << "mirror: --lines must be FIRST-LAST or N within 2-" << program.LineCount()
                    << "\n";
        return kExitUsage;
      }
      std::string positions = program.DatPositions() + "\r\n";
      std::string error;
      if (!move.MoveMirror(range->first, range->last, error, positions)) {
        context.AddMessage(context.AssistantText("FileMirroring"), msg::kMirrorAndNames, error);
        return kExitRefused;
      }
      program.ReplaceSection(DatSection::kPositions, positions);
    }
    if (!SaveProgramPair(session, options->out)) return kExitRefused;
    context.AddMessage(context.AssistantText("MirrorFileCreated"), msg::kMirrorAndNames,
                       context.AssistantText("OK"));
    return kExitOk;
  };
}

}  // namespace velmora::cli
