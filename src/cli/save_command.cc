// velmora-cli save PROG.src --out DIR: load the pair and write it to DIR (or, with
// --controller, back to the controller).
#include <memory>
#include <string>

#include "cli/cli_session.h"
#include "cli/program_io.h"
#include "cli/subcommands.h"

namespace velmora::cli {

SubcommandRun SetUpSave(CLI::App& app) {
  struct Options {
    std::string src;
    std::string out;
  };
  auto options = std::make_shared<Options>();
  app.add_option("PROG", options->src, "the source file (.src)")->required();
  AddOutOption(app, options->out, "PROG.src and PROG.dat");
  return [options](CliSession& session) {
    if (!CheckOutFolder(session, "save", options->out)) return kExitUsage;
    if (!LoadProgramPair(session, options->src)) return kExitRefused;
    return SaveProgramPair(session, options->out) ? kExitOk : kExitRefused;
  };
}

}  // namespace velmora::cli
