// velmora-cli blockchange PROG.src [--lines RECORDS] [--vel V] [--acc A] [--cont TRUE|FALSE]
// [--tool N] [--base N] (--out DIR | --controller ADDR): load the pair, change the motion
// parameters of the records with the block-change command, write the pair.
#include <memory>
#include <optional>
#include <string>

#include "base/strings.h"
#include "cli/cli_session.h"
#include "cli/program_io.h"
#include "cli/record_range.h"
#include "cli/subcommands.h"
#include "commands/blockchange/block_change.h"
#include "geometry/tool_base_tables.h"

namespace velmora::cli {
namespace {

// There is one option name per block field, in BlockField order, and the same index picks the
// option's help, its value and, on refusal, the option named in the error.
constexpr std::string_view kFieldOptions[kBlockFieldCount] = {"--vel", "--acc", "--cont", "--tool",
                                                              "--base"};

// "blockchange: 3 motions changed, 1 left unchanged (user technology), 0 with a value not
// written"
void PrintBlockSummary(std::ostream& err, const BlockChangeResult& result) {
  // The summary goes to the error stream, and each entry of unchanged_user follows it, the first
  // after a colon and the rest after commas.
  err << "blockchange: " << result.changed << " motions changed, " << result.unchanged_user.size()
      << " left unchanged (user technology)";
  for (size_t i = 0; i < result.unchanged_user.size(); ++i)
    err << (i == 0 ? ": " : ", ") << result.unchanged_user[i];
  err << ", " << result.failed << " with a value not written\n";
}

}  // namespace

SubcommandRun SetUpBlockChange(CLI::App& app) {
  struct Options {
    std::string src, lines, out;
    // Each value is optional so that a field not given stays distinct from one given as empty
    // text.
    std::optional<std::string> values[kBlockFieldCount];
  };
  auto options = std::make_shared<Options>();
  app.add_option("PROG", options->src, "the source file (.src)")->required();
  app.add_option("--lines", options->lines,
                 "FIRST-LAST or N: the records to change, numbered as view shows them "
                 "(default: all)");
  const char* helps[kBlockFieldCount] = {
      "velocity: 1 to 100 (%) when the first motion is a PTP, else 0.001 to 2 (m/s)",
      "acceleration: 1 to 100 (%)", "approximation: TRUE or FALSE",
      "tool number: 0 to the controller's MAX_TOOL (16 without a controller)",
      "base number: 0 to the controller's MAX_BASE (16 without a controller)"};
  // Each option binds its own optional slot, so CLI11 sets the slot only when that option appears.
  for (int i = 0; i < kBlockFieldCount; ++i)
    app.add_option(std::string(kFieldOptions[i]), options->values[i], helps[i]);
  AddOutOption(app, options->out, "the changed PROG.src and PROG.dat");
  return [options](CliSession& session) {
    bool any = false;
    for (const auto& value : options->values) any |= value.has_value();
    // Without a field option nothing would change, so the run stops before loading.
    if (!any) {
      session.err << "blockchange: give at least one of --vel, --acc, --cont, --tool, --base\n";
      return kExitUsage;
    }
    if (!CheckOutFolder(session, "blockchange", options->out)) return kExitUsage;
    if (!LoadProgramPair(session, options->src)) return kExitRefused;
    Program& program = session.program;
    // An empty --lines takes every record, and a range outside 2 to LineCount is a usage error.
    auto range = ParseRecordRange(options->lines, program.LineCount());
    if (!range) {
      session.err << "blockchange: --lines must be FIRST-LAST or N within 2-" << program.LineCount()
                  << "\n";
      return kExitUsage;
    }
    // Without a controller the default limits stand; with one, its MaxTool and MaxBase apply.
    BlockLimits limits;
    if (VarAccess* controller = session.context.controller) {
      const ToolBaseLimits read = ReadToolBaseLimits(controller);
      limits = {read.MaxTool, read.MaxBase};
    }
    BlockChangeState state;
    ChangeDataPane pane;
    if (!StartBlockChange(program, {range->first, range->last}, limits, state, session.context,
                          &pane)) {
      session.err << "blockchange: the records hold no motion to change; nothing written\n";
      return kExitRefused;
    }
    // The boxes StartBlockChange left in the pane are the starting values: fields not given keep
    // them, and given fields overwrite them.
    BlockChangeValues boxes = pane.boxes;
    for (int i = 0; i < kBlockFieldCount; ++i) {
      if (options->values[i]) boxes[static_cast<BlockField>(i)] = *options->values[i];
    }
    BlockChangeResult result;
    const Outcome outcome = ApplyBlockChange(program, state, boxes, session.context, &result);
    // A refused value stops the run before anything is written, and failed_field picks the option
    // to name.
    if (outcome.status == Status::kRefused) {
      const int field = static_cast<int>(result.failed_field);
      session.err << "blockchange: " << kFieldOptions[field] << " \"" << boxes[result.failed_field]
                  << "\" refused; nothing written\n";
      return kExitUsage;
    }
    PrintBlockSummary(session.err, result);
    // With no motion changed the pair is not saved, and the exit code depends on the outcome
    // alone.
    if (result.changed == 0) return outcome.ok() ? kExitOk : kExitRefused;
    const bool saved = SaveProgramPair(session, options->out);
    // The outcome and the save must both succeed for kExitOk.
    return outcome.ok() && saved ? kExitOk : kExitRefused;
  };
}

}  // namespace velmora::cli
