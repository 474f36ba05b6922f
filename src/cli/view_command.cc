// velmora-cli view PROG.src: the program view, each record's text after its record number (the
// number --lines takes). --plain prints the view text alone, byte for byte.
#include <cstdio>
#include <memory>
#include <string>

#include "cli/cli_session.h"
#include "cli/program_io.h"
#include "cli/subcommands.h"

namespace velmora::cli {
namespace {

// Each line of a record's display text, the first after the number, the others indented.
std::string NumberedView(const Program& program, const ViewState& shown) {
  std::string out;
  out.reserve(shown.ViewText.size() + 8 * static_cast<size_t>(program.LineCount()));
  const std::string_view view = shown.ViewText;
  for (int n = 1; n <= program.LineCount(); ++n) {
    const LineRecord& record = program.Record(n);
    if (record.ViewLength <= 0) continue;
    std::string_view text =
        view.substr(static_cast<size_t>(record.ViewStart), static_cast<size_t>(record.ViewLength));
    char number[16];
    std::snprintf(number, sizeof number, "%5d  ", n);
    bool first = true;
    while (!text.empty()) {
      size_t end = text.find('\n');
      end = end == std::string_view::npos ? text.size() : end + 1;
      out += first ? std::string_view(number) : std::string_view("       ");
      out += text.substr(0, end);
      text.remove_prefix(end);
      first = false;
    }
  }
  return out;
}

}  // namespace

SubcommandRun SetUpView(CLI::App& app) {
  struct Options {
    std::string src;
    bool plain = false;
  };
  auto options = std::make_shared<Options>();
  app.add_option("PROG", options->src, "the source file (.src)")->required();
  app.add_flag("--plain", options->plain, "the view text alone, without record numbers");
  return [options](CliSession& session) {
    if (!LoadProgramPair(session, options->src)) return kExitRefused;
    const std::string text =
        options->plain ? session.view.ViewText : NumberedView(session.program, session.view);
    session.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return kExitOk;
  };
}

}  // namespace velmora::cli
