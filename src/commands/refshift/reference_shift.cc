/*
 * Writes and selects a reference program on the controller, and shifts a record range of the
 * loaded program by the displacement its taught points give. ExecuteReferenceShift computes that
 * displacement only while run.offset_pending is set. It deselects the reference program, reads its
 * .src and .dat from the disk folder, reads the points, computes the offset and stores it in the
 * run. Later calls reuse the stored offset. ShiftBlockByReference then hands the offset to
 * MoveKartWorld and reports the range that was shifted.
 */
#include "commands/refshift/reference_shift.h"

#include <tuple>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "commands/files/program_files.h"
#include "commands/refshift/reference_points.h"
#include "commands/save/save_program.h"
#include "controller/zintra_comm.h"
#include "geometry/cls_prg_move.h"
#include "program/program.h"

namespace velmora {
namespace {

// Timeout passed both to SelectModul and to CancelModul.
constexpr int32_t kSelectTimeout = 3000;

std::string_view ShiftNumber(ReferenceVariant variant) {
  return variant == ReferenceVariant::kTwoPoint ? msg::kTwoPointShift : msg::kSixPointShift;
}

// `CancelReferenceProgram`: the reference program is deselected when it is the selected one.
void CancelReferenceProgram(const SaveEnvironment& env, ReferenceVariant variant) {
  // Nothing is cancelled without a link, or when the selected program cannot be asked for. Any
  // other selected program stays selected.
  if (!env.connected()) return;
  cZintraComm& client = *env.context.zintra;
  std::string answer;
  if (!client.ShowVar("$PRO_NAME1[]", answer, 0)) return;
  if (IsReferenceProgramSelected(answer, variant)) client.CancelModul(kSelectTimeout);
}

// `ShiftBlockByReference`.
Outcome ShiftBlockByReference(Program& program, RecordRange range, const ReferenceShiftRun& run,
                              CommandEnv& env) {
  CommandScope scope(env);
  ClsPrgMove move(program, env);
  // The run's variant picks the matching reference-shift kind of the mover before the move.
  move.set_reference_shift(run.variant == ReferenceVariant::kTwoPoint ? ReferenceShift::kTwoPoint
                                                                      : ReferenceShift::kSixPoint);
  std::string error;
  // On failure the mover's own error text is reported and the program is left as the mover left
  // it.
  if (!move.MoveKartWorld(range.first, range.last, run.reference_offset, error)) {
    env.AddMessage(env.AssistantText("Error"), msg::kInputError, error);
    return scope.Failed();
  }
  // A record's point name, or its number when the record has none.
  auto name_or_number = [&](int n) {
    const std::string& name = program.Record(n).Point1Name;
    return name.empty() ? std::to_string(n) : name;
  };
  const std::string& last = program.Record(range.last).Point1Name;
  const std::string point = env.AssistantText("Point");
  // Example: range 5..9 whose last record has no name gives "Point <name of 5> To Point start + 4
  // shifted", where 4 is last minus first.
  env.AddMessage(
      ReferenceShiftText(env, run.variant), ShiftNumber(run.variant),
      point + " " + name_or_number(range.first) + " " + env.AssistantText("To") + " " + point +
          (last.empty() ? " start + " + std::to_string(range.last - range.first) : " " + last) +
          " " + env.AssistantText("shifted"));
  Outcome outcome = scope.Ok();
  // The view is rebuilt with the cursor on the first shifted record.
  outcome.view.rebuild = true;
  outcome.view.current = range.first;
  return outcome;
}

}  // namespace

Outcome WriteAndSelectReferenceProgram(ReferenceVariant variant, const SaveEnvironment& env,
                                       bool* written) {
  CommandEnv& context = env.context;
  // Reset first, so that `written` is true only after WriteProgramPair succeeded; a null pointer
  // is allowed.
  if (written) *written = false;
  CommandScope scope(context);
  std::string name = ReferenceProgramName(variant);
  // An empty Program is enough here: for the reference names ControllerFolder answers with the
  // existing file's folder or a fixed folder, never the loaded program's.
  Program placement;
  std::string reason;
  if (!WriteProgramPair(placement, env, name, BuildReferenceSource(variant),
                        BuildReferenceData(variant), &reason)) {
    context.AddMessage(context.AssistantText("DownloadDatFile"), msg::kInputError,
                       context.AssistantText("download_wurde_nicht_funktioniert") +
                           (reason.empty() ? "" : ": " + reason));
    return scope.Failed();
  }
  if (written) *written = true;
  std::string file = name + ".src";
  // Without a link the files are still written to disk (`written` true), but the step fails.
  if (!env.connected() || !context.zintra->SelectModul(file, "", false, kSelectTimeout)) {
    context.AddMessage("NOXA_Connect.ZintraCommands.SelectModul", msg::kInputError,
                       "select_modul_wurde_nicht_funktioniert");
    return scope.Failed();
  }
  return scope.Ok();
}

Outcome ExecuteReferenceShift(Program& program, RecordRange range, const std::string& reference,
                              ReferenceShiftRun& run, const SaveEnvironment& env) {
  CommandEnv& context = env.context;
  CommandScope scope(context);
  // Refused unless the range is non-empty, starts at record 2 or later and ends within LineCount.
  if (range.empty() || range.first < 2 || range.last > program.LineCount()) return scope.Refused();
  if (run.offset_pending) {
    CancelReferenceProgram(env, run.variant);
    const FileSource files{context, env.disk_folder};
    std::string source, data;
    for (const auto& [extension, text, missing] :
         {std::tuple{".src", &source, "NoSrcFileFound"}, {".dat", &data, "NoDatFileFound"}}) {
      if (GetThisFile(files, reference + extension, *text)) continue;
      context.AddMessage(ReferenceShiftText(context, run.variant), msg::kInputError,
                         context.AssistantText(missing) + ": " + reference);
      return scope.Refused();
    }
    ReferencePoints points;
    // The readers report their own messages. A refusal leaves offset_pending set, so the next call
    // tries again.
    if (!ReadReferencePoints(source, data, run.variant, context, &points)) return scope.Refused();
    std::string offset = ComputeReferenceOffset(points, run.variant, context);
    if (offset.empty()) return scope.Refused();
    // The offset is stored, and the flag cleared, only after both reading and computing succeeded.
    run.reference_offset = std::move(offset);
    run.offset_pending = false;
  }
  const Outcome shifted = ShiftBlockByReference(program, range, run, context);
  // The shift's status closes this scope, and its view settings are carried over into the returned
  // outcome.
  Outcome outcome = scope.Finish(shifted.status);
  outcome.view = shifted.view;
  return outcome;
}

}  // namespace velmora
