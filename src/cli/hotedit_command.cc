// velmora-cli hotedit PROG.src --mode base|tool|world|tts --offset TEXT [--lines RECORDS]
// [--tts-point aux|target] (--out DIR | --controller ADDR [--restore]): one hot-edit run with
// the limits of hotedit.ini. Without a controller the correction goes into the pair written to
// --out; with one, every corrected point is written into the controller's data list, then kept
// (or, with --restore, taken back), and each point's value is printed.
#include <memory>
#include <string>

#include "base/numbers.h"
#include "base/strings.h"
#include "cli/cli_session.h"
#include "cli/offset_option.h"
#include "cli/program_io.h"
#include "cli/record_range.h"
#include "cli/subcommands.h"
#include "commands/hotedit/hotedit.h"
#include "controller/zintra_comm.h"
#include "controller/zintra_vars.h"
#include "geometry/position_text.h"

namespace velmora::cli {
namespace {

// The option check already limits the input to the four names; lowered, anything but tool, world
// or tts lands on base.
HotEditMode HotModeOf(const std::string& lower) {
  if (lower == "tool") return HotEditMode::kTool;
  if (lower == "world") return HotEditMode::kWorld;
  if (lower == "tts") return HotEditMode::kTts;
  return HotEditMode::kBase;
}

// "XP1 new {X 101,...}": each value the run wrote and what the controller and the pair hold.
void PrintPoints(std::ostream& out, const HotEditRun& run) {
  // at_new decides which declaration is shown, the new value or the old one taken back.
  for (const HotEditPoint& point : run.points) {
    out << point.name << (point.at_new ? " new " : " old ")
        << PointAggregate(point.at_new ? point.new_decl : point.old_decl) << '\n';
  }
}

}  // namespace

SubcommandRun SetUpHotEdit(CLI::App& app) {
  struct Options {
    std::string src, mode, offset, lines, tts_point, out;
    bool restore = false;
  };
  auto options = std::make_shared<Options>();
  app.add_option("PROG", options->src, "the source file (.src)")->required();
  app.add_option("--mode", options->mode, "base, tool, world or tts (any letter case)")
      ->required()
      ->check(CLI::IsMember({"base", "tool", "world", "tts"}, CLI::ignore_case));
  app.add_option("--offset", options->offset,
                 "exactly \"{X 1,Y 0,Z 0,A 0,B 0,C 0}\" (mm, degrees; tts uses X, Y, Z), "
                 "checked against the limits of hotedit.ini")
      ->required();
  app.add_option("--lines", options->lines,
                 "FIRST-LAST or N: the records to correct, numbered as view shows them "
                 "(tts: the first one; default: all)");
  app.add_option("--tts-point", options->tts_point,
                 "aux or target: the point of an arc a tts correction changes")
      ->check(CLI::IsMember({"aux", "target"}, CLI::ignore_case));
  app.add_flag("--restore", options->restore,
               "with --controller: write the old values back after the new ones");
  AddOutOption(app, options->out, "the corrected PROG.src and PROG.dat");
  return [options](CliSession& session) {
    const HotEditMode mode = HotModeOf(ToLower(options->mode));
    std::string problem;
    std::optional<ShiftOffset> offset = ParseOffsetOption(options->offset, false, &problem);
    if (!offset) {
      session.err << "hotedit: --offset " << problem << "; nothing written\n";
      return kExitUsage;
    }
    cZintraComm* client = session.context.zintra;
    // A client that is not connected counts as none, so the run takes the disk path and --restore
    // is refused.
    if (client && !client->ZintraIsConnected()) client = nullptr;
    if (options->restore && !client) {
      session.err << "hotedit: --restore needs --controller\n";
      return kExitUsage;
    }
    if (!CheckOutFolder(session, "hotedit", options->out)) return kExitUsage;
    if (!LoadProgramPair(session, options->src)) return kExitRefused;
    // Runs after loading because the range is checked against the program's line count. Records
    // start at 2, so "5-3" or "1" are rejected as the message states.
    auto range = ParseRecordRange(options->lines, session.program.LineCount());
    if (!range) {
      session.err << "hotedit: --lines must be FIRST-LAST or N within 2-"
                  << session.program.LineCount() << "\n";
      return kExitUsage;
    }
    // For this run the context's controller access goes through vars, or is null without a client.
    // Every return after this point puts the previous value back.
    ZintraVars vars(client);
    VarAccess* const link = session.context.controller;
    session.context.controller = client ? &vars : nullptr;
    HotEditSession hot;
    hot.settings.file = HotEditIniPath();
    hot.settings.only_tts = client != nullptr;  // on the controller: the online limits
    HotEditFrame frame;
    int code = kExitOk;
    // Turns a failed write of the pair into a failed Outcome. On the controller path it is handed
    // to ConfirmHotEdit; on the disk path it is called only after a whole confirmation.
    auto save = [&] {
      velmora::Outcome saved;
      if (!SaveProgramPair(session, options->out)) saved.status = Status::kFailed;
      return saved;
    };
    if (OpenHotEdit(session.program, {range->first, range->last}, mode, hot, session.context,
                    &frame)
            .ok()) {
      InputBoxes fields;
      // The six offset values are formatted as input fields, with every comma in the text turned
      // into a point.
      for (size_t k = 0; k < 6; ++k) fields[k] = AllCommasToPoints(FormatNumber((*offset)[k]));
      // "aux" maps to 2, "target" to 3, and an absent or other value to 0.
      const int choice = ToLower(options->tts_point) == "aux"      ? 2
                         : ToLower(options->tts_point) == "target" ? 3
                                                                   : 0;
      HotEditCalculation calculation;
      CalculateHotEdit(session.program, hot, fields, choice, session.context, &calculation);
      // A clamped correction still goes on, but the run ends with exit code 1.
      if (calculation.clamped) code = kExitRefused;
      // Nothing locked means no point was corrected, so the edit is cancelled and the controller
      // link restored before returning.
      if (!calculation.locked) {
        session.err << "hotedit: nothing corrected, nothing written\n";
        CancelHotEdit(session.program, hot, session.context);
        session.context.controller = link;
        return kExitRefused;
      }
      velmora::Outcome ended;
      if (client) {
        // Changes are enabled first; then --restore takes the values back, or the confirm keeps
        // them with save available.
        EnableHotEditChanges(session.program, hot, session.context);
        if (options->restore) {
          ended = RestoreHotEdit(session.program, hot, session.context);
        } else {
          ended = ConfirmHotEdit(session.program, hot, session.context, save);
        }
      } else {
        // A correction that did not go through whole writes nothing.
        ended = ConfirmHotEdit(session.program, hot, session.context, {});
        if (!ended.ok()) session.err << "hotedit: a point was not corrected, nothing written\n";
        // A failed write after a full confirmation still fails the run.
        if (ended.ok() && !save().ok()) code = kExitRefused;
      }
      // The points are printed whatever the outcome, so a partial run shows what was written.
      PrintPoints(session.out, hot.run);
      if (!ended.ok()) code = kExitRefused;
    } else {
      // An edit that could not be opened prints nothing here and exits with 1.
      code = kExitRefused;
    }
    session.context.controller = link;
    return code;
  };
}

}  // namespace velmora::cli
