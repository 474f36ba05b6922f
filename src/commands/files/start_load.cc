/*
 * Loads a program as a source/data pair named from one file name, reading both texts through the
 * FileSource helpers. start_load reads the tech keywords, fetches NAME.src and then NAME.dat,
 * reads the motion commands and passes both texts to LoadProgramIntoView. The names are stored on
 * the program only after that load succeeds. Refuse turns a missing file or a controller error
 * into messages.
 */
#include "commands/files/start_load.h"

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "controller/zintra_comm.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/program_settings.h"

namespace velmora {
namespace {

// Lists the refusal; with the controller's reason when the controller failed.
// `name` is shown after the text; `file` is the file that could not be read.
void Refuse(const FileSource& source, std::string_view key, std::string_view name,
            std::string_view file, bool controller_failed) {
  CommandEnv& context = source.context;
  if (controller_failed) {
    // The controller's own error text is listed first, under "SelDat".
    context.AddMessage(context.AssistantText("SelDat"), msg::kError,
                       source.context.zintra->LastErrorText());
  }
  std::string result = context.AssistantText(key);
  if (!name.empty()) result += " " + std::string(name);
  // A controller that failed (not one that lacks the file) is not reported as a missing file.
  const std::string& cause = controller_failed ? context.zintra->LastErrorCause() : std::string();
  // For any other controller cause, the plain not-found text is replaced by the read-failure text
  // for `file` plus the controller's reason.
  if (controller_failed && cause != "MODULE_NOT_FOUND" && cause != "FILE_NOT_FOUND") {
    result = context.AssistantTextWithParam("ControllerReadFailed", file) + ": " +
             context.zintra->LastErrorReason();
  }
  context.AddMessage(context.AssistantText("Editor"), msg::kError, result);
}

}  // namespace

Outcome start_load(Program& program, ViewState& view, const FileSource& source,
                   std::string_view DateiName) {
  const CommandScope scope(source.context);
  ReadUserTechKeywords(program);
  const std::string name = Trim(DateiName);
  // The last four characters are dropped as the extension, so "PROG.src" gives "PROG". A name of
  // four characters or fewer gives an empty base, and then ".src" and ".dat" are fetched.
  const std::string base = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  const std::string src_name = base + ".src";
  const std::string dat_name = base + ".dat";

  std::string src_text, dat_text;
  const bool src_read = GetThisFile(source, src_name, src_text);
  if (!src_read || src_text.empty()) {
    // Counts as a controller failure only when connected and the fetch itself failed; a file that
    // was read but is empty is reported as missing.
    Refuse(source, "NoSrcFileFound", src_name, src_name, source.connected() && !src_read);
    return scope.Failed();
  }
  const bool makro = Contains(ToUpper(base), "MAKRO");
  bool dat_read = true;
  // The data file is not fetched for MAKRO names. dat_read then stays true, so no controller error
  // can be reported for it.
  if (!Contains(ToUpper(dat_name), "MAKRO")) dat_read = GetThisFile(source, dat_name, dat_text);
  // A MAKRO program loads with empty data text; any other program needs a non-empty data file.
  if (!makro && dat_text.empty()) {
    Refuse(source, "NoDatFileFound", "", dat_name, source.connected() && !dat_read);
    return scope.Failed();
  }
  ReadUserMotionCommands(program);
  if (!LoadProgramIntoView(program, view, source.context, dat_text, src_text)) {
    return scope.Refused();
  }
  // Set only after a successful load, so a refused load keeps the previous names.
  program.ProgramBaseName = base;
  program.SrcFileName = src_name;
  program.DatFileName = dat_name;
  return scope.Ok();
}

}  // namespace velmora
