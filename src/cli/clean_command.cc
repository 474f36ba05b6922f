// velmora-cli clean PROG.src --out DIR and clean-master PROG.src --out DIR: load the pair, remove
// the unused declarations (ordinary or master points, and motion data) and write it to DIR.
#include <memory>
#include <string>

#include "cli/cli_session.h"
#include "cli/program_io.h"
#include "cli/subcommands.h"
#include "commands/edit/clean_file.h"

namespace velmora::cli {
namespace {

SubcommandRun SetUpCleaning(CLI::App& app, Outcome (*clean)(Program&, CommandEnv&)) {
  struct Options {
    std::string src;
    std::string out;
  };
  auto options = std::make_shared<Options>();
  app.add_option("PROG", options->src, "the source file (.src)")->required();
  AddOutOption(app, options->out, "the cleaned PROG.src and PROG.dat");
  const std::string name = app.get_name();
  return [options, clean, name](CliSession& session) {
    if (!CheckOutFolder(session, name, options->out)) return kExitUsage;
    if (!LoadProgramPair(session, options->src)) return kExitRefused;
    clean(session.program, session.context);
    return SaveProgramPair(session, options->out) ? kExitOk : kExitRefused;
  };
}

}  // namespace

SubcommandRun SetUpClean(CLI::App& app) {
  return SetUpCleaning(app, CleanFile);
}

SubcommandRun SetUpCleanMaster(CLI::App& app) {
  return SetUpCleaning(app, CleanMaster);
}

}  // namespace velmora::cli
