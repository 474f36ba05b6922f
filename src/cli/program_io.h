#pragma once
// Loading and saving the subcommands' program pair through the file commands: from and to the
// controller while the session is connected (--controller), else the disk.
#include <CLI/CLI.hpp>
#include <string>

namespace velmora::cli {

class CliSession;

// Loads the pair of `src_file` ("DIR/PROG.src"; through the controller only its name counts)
// with start_load and lists "Load" "010" "OK". False, with the refusal listed, when nothing was
// loaded.
bool LoadProgramPair(CliSession& session, const std::string& src_file);

// Adds the --out option every writing subcommand has.
void AddOutOption(CLI::App& app, std::string& out, const std::string& what);

// Usage check before anything is loaded: without a controller `out` must name a folder. False,
// with the reason on standard error, when it does not; with a controller an --out given is
// said to be unused.
bool CheckOutFolder(CliSession& session, std::string_view subcommand, const std::string& out);

// Saves the loaded pair as the save command does, without questions: back to the controller,
// else into the folder `out` (created when missing), replacing the pair's files there whatever
// their letter case. True when both files were written.
bool SaveProgramPair(CliSession& session, const std::string& out);

}  // namespace velmora::cli
