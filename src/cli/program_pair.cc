/*
 * Loads and saves a program as a .src/.dat pair on disk. When a controller is connected, both jobs
 * go to the controller path instead. Loading reads the source and finds the data file beside it
 * without regard to case. It then reads the user keyword and motion command tables and fills the
 * session's program and view. Saving writes the data file only when some data section holds text,
 * then writes the source. Both steps report their outcome as a message line in the session's
 * command environment.
 */
#include "cli/program_pair.h"

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "cli/cli_controller.h"
#include "cli/cli_session.h"
#include "program/dat_sections.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/program_settings.h"

namespace velmora::cli {
namespace fs = std::filesystem;

namespace {

// Matches anywhere in the name and in any letter case, so "MyMakro1" counts as a macro and needs
// no data file.
bool IsMakro(std::string_view name) {
  return Contains(ToUpper(name), "MAKRO");
}

void ListRefusal(CommandEnv& context, std::string_view result) {
  context.AddMessage(context.AssistantText("Editor"), msg::kError, result);
}

}  // namespace

bool LoadProgramPair(CliSession& session, const fs::path& src_file) {
  Program& program = session.program;
  CommandEnv& context = session.context;
  // With a controller, every local file check below is skipped.
  if (ControllerConnected(context)) return LoadFromController(session, src_file);
  std::error_code ec;
  if (!fs::is_regular_file(src_file, ec)) {
    ListRefusal(context, context.AssistantText("NoSrcFileFound") + " " + src_file.string());
    return false;
  }
  ReadUserTechKeywords(program);
  const std::string name = Trim(src_file.filename().string());
  // Strips a ".src" extension in any letter case, so "Prog.SRC" gives "Prog". Any other name is
  // kept whole, so "Prog.txt" looks for "Prog.txt.dat".
  const std::string base = EqualsNoCase(fs::path(name).extension().string(), ".src")
                               ? name.substr(0, name.size() - 4)
                               : name;
  const std::string src_text = ReadTextFile(src_file);
  std::string dat_text;
  if (!IsMakro(base)) {
    fs::path folder = src_file.parent_path().empty() ? fs::path(".") : src_file.parent_path();
    if (auto dat_file = FindFileNoCase(folder, base + ".dat")) dat_text = ReadTextFile(*dat_file);
    // A data file that exists but reads empty is refused the same way as a missing one.
    if (dat_text.empty()) {
      ListRefusal(context, context.AssistantText("NoDatFileFound"));
      return false;
    }
  }
  ReadUserMotionCommands(program);
  // The three file names are set only after a successful load, so a refused load leaves the
  // program's names unchanged.
  if (!LoadProgramIntoView(program, session.view, context, dat_text, src_text)) return false;
  program.ProgramBaseName = base;
  program.SrcFileName = base + ".src";
  program.DatFileName = base + ".dat";
  context.AddMessage(context.AssistantText("Load"), msg::kLoaded, "OK");
  return true;
}

bool SaveProgramPair(CliSession& session, const fs::path& folder) {
  Program& program = session.program;
  CommandEnv& context = session.context;
  if (ControllerConnected(context)) return SaveToController(session);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // A program whose four data sections are all empty, such as a macro loaded without a data file,
  // gets no .dat written.
  const bool without_dat = program.DatOther().empty() && program.DatPositions().empty() &&
                           program.DatMotion().empty() && program.DatTail().empty();
  bool written = true;
  if (!without_dat) {
    written =
        WriteTextFileByLines(folder / (program.ProgramBaseName + ".dat"), BuildDatText(program));
  }
  // The .src is written only when the .dat write (if any) succeeded, so a failed .dat leaves the
  // .src on disk untouched.
  written = written && WriteTextFileByLines(folder / (program.ProgramBaseName + ".src"),
                                            BuildSrcText(program));
  std::string result = written
                           ? context.AssistantText("saved")
                           : context.AssistantText("not") + " " + context.AssistantText("saved");
  context.AddMessage(context.AssistantText("SaveCaption"), msg::kSaved, result);
  return written;
}

}  // namespace velmora::cli
