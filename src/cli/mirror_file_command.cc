// velmora-cli mirror-file SOURCE --to NAME [--comment TEXT] [--lines A-B] [--replace]: a new
// program NAME beside SOURCE (or on the controller) whose points are SOURCE's mirrored in the
// plane Y = 0: every declaration of its data file, or with --lines only the points those records
// use (the rest of the loaded pair copied as a save would write it).
#include <filesystem>
#include <memory>
#include <string>

#include "base/command_env.h"
#include "base/identifier.h"
#include "base/paths.h"
#include "base/strings.h"
#include "cli/cli_session.h"
#include "cli/program_io.h"
#include "cli/record_range.h"
#include "cli/subcommands.h"
#include "commands/files/program_files.h"
#include "commands/mirrorfile/header_lines.h"
#include "commands/mirrorfile/mirror_file.h"
#include "commands/mirrorfile/target_name.h"
#include "commands/save/save_program.h"

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

// The operator's answer to "replace the existing program?", given on the command line.
class ReplaceAnswer : public SaveQuestions {
 public:
  explicit ReplaceAnswer(bool replace) : replace_(replace) {}
  bool AskYesNo(std::string_view, std::string_view) override { return replace_; }

 private:
  bool replace_;
};

int MirrorExitCode(const velmora::Outcome& outcome) {
  return outcome.ok() ? kExitOk : kExitRefused;
}

}  // namespace

SubcommandRun SetUpMirrorFile(CLI::App& app) {
  struct Options {
    std::string src, to, lines;
    std::optional<std::string> comment;
    bool replace = false;
  };
  auto options = std::make_shared<Options>();
  app.add_option("SOURCE", options->src, "the source program (DIR/NAME.src, or NAME)")->required();
  app.add_option("--to", options->to, "the name of the new program")->required();
  app.add_option("--comment", options->comment,
                 "the comment of the new program (default: the source's comment)");
  app.add_option("--lines", options->lines,
                 "FIRST-LAST or N: mirror only the points these records use (default: every "
                 "declaration of the data file)");
  app.add_flag("--replace", options->replace, "replace a program of that name");
  return [options](CliSession& session) {
    CommandEnv& env = session.context;
    if (options->comment && !CheckName(*options->comment, "Comment")) {
      session.err << "mirror-file: --comment may hold only letters, digits, \"_\" and blanks\n";
      return kExitUsage;
    }
    const fs::path path(options->src);
    const std::string name = fs::path(Trim(path.filename().string())).stem().string();
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    ReplaceAnswer answer(options->replace);
    SaveEnvironment save{env, folder, TempFolder(), false, &answer, nullptr};
    if (options->lines.empty()) {
      const std::string comment = options->comment
                                      ? *options->comment
                                      : TrimLeft(ReadProgramComment(FileSource{env, folder}, name));
      return MirrorExitCode(CreateMirrorFile(save, name, options->to, comment));
    }
    const CopyNameCheck check = CheckCopyName(env, options->to);
    if (!LoadProgramPair(session, options->src)) return kExitRefused;
    const auto range = ParseRecordRange(options->lines, session.program.LineCount());
    if (!range) {
      session.err << "mirror-file: --lines must be FIRST-LAST or N within 2-"
                  << session.program.LineCount() << "\n";
      return kExitUsage;
    }
    const std::string comment = options->comment
                                    ? *options->comment
                                    : TrimLeft(ReadProgramComment(FileSource{env, folder}, name));
    return MirrorExitCode(MirrorBlockToFile(session.program, *range, save,
                                            MirrorTarget{options->to, check.accepted, comment}));
  };
}

}  // namespace velmora::cli
