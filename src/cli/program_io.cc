/*
 * Wraps the file commands for the subcommands: a FileSource's connected state decides whether the
 * pair comes from and goes back to the controller or a disk folder, and each function here asks it
 * the same way. A subcommand calls CheckOutFolder before loading, LoadProgramPair to fill
 * session.program and session.view, and SaveProgramPair to write them back.
 */
#include "cli/program_io.h"

#include <filesystem>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "cli/cli_session.h"
#include "commands/files/start_load.h"
#include "commands/save/save_program.h"

namespace velmora::cli {
namespace fs = std::filesystem;
namespace {

// Answers yes to every question the save asks, so existing files are replaced without asking.
class YesToAll : public SaveQuestions {
 public:
  bool AskYesNo(std::string_view, std::string_view) override { return true; }
};

// This FileSource has an empty folder; it serves only to ask whether the session talks to a
// controller.
bool Connected(CliSession& session) {
  return FileSource{session.context, {}}.connected();
}

}  // namespace

bool LoadProgramPair(CliSession& session, const std::string& src_file) {
  const fs::path path(src_file);
  std::string name = Trim(path.filename().string());
  // A name without a .src extension in any letter case gets one: "prog" becomes "prog.src", while
  // "PROG.SRC" stays as it is.
  if (!EqualsNoCase(fs::path(name).extension().string(), ".src")) name += ".src";
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  CommandEnv& context = session.context;
  if (!start_load(session.program, session.view, FileSource{context, folder}, name)) return false;
  context.AddMessage(context.AssistantText("Load"), msg::kLoaded, "OK");
  return true;
}

void AddOutOption(CLI::App& app, std::string& out, const std::string& what) {
  app.add_option("--out", out,
                 "the folder to write " + what +
                     " to (not with --controller: the pair goes back to the controller)");
}

bool CheckOutFolder(CliSession& session, std::string_view subcommand, const std::string& out) {
  if (Connected(session)) {
    if (!out.empty()) {
      session.err << subcommand << ": --out is not used: the pair goes back to the controller\n";
    }
    return true;
  }
  if (out.empty()) {
    session.err << subcommand << ": --out DIR is required (or --controller)\n";
    return false;
  }
  return true;
}

bool SaveProgramPair(CliSession& session, const std::string& out) {
  YesToAll yes;
  fs::path folder;
  if (!Connected(session)) {
    folder = out;
    std::error_code ec;
    // The error code is not checked; the caller sees only SaveProgram's outcome.
    fs::create_directories(folder, ec);
  }
  SaveEnvironment env{session.context, folder, TempFolder(), false, &yes, nullptr};
  return SaveProgram(session.program, env).ok();
}

}  // namespace velmora::cli
