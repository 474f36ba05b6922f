/*
 * Runs the manual shift. StartManualShift stores the mode and range in ManualShiftState and fills
 * the frame. ApplyManualShift builds an offset text from the boxes, hands it to ShiftPoints, which
 * picks one ClsPrgMove method by mode, and lists the text ReportText builds. ApplyManualShift
 * always ends through CancelManualShift, so one activation serves exactly one Enter, shifted or
 * not.
 */
#include "commands/manualshift/manual_shift.h"

#include <algorithm>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "base/var_access.h"
#include "geometry/cls_prg_move.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora {
namespace {

constexpr std::array<std::string_view, 6> kCartesianLabels = {"X=", "Y=", "Z=", "A=", "B=", "C="};
constexpr std::array<std::string_view, 6> kAxisLabels = {"A1=", "A2=", "A3=", "A4=", "A5=", "A6="};
constexpr std::array<std::string_view, 6> kCartesianUnits = {"[mm]",   "[mm]",   "[mm]",
                                                             "[deg.]", "[deg.]", "[deg.]"};
constexpr std::array<std::string_view, 6> kAxisUnits = {"[deg.]", "[deg.]", "[deg.]",
                                                        "[deg.]", "[deg.]", "[deg.]"};

// lang-key: MovePrgBase
// lang-key: MovePrgWorld
// lang-key: MovePrgTcp
// lang-key: MovePrgAxis
const ShiftModeInfo kModes[] = {
    {"mnuCartBase", "MovePrgBase", msg::kShiftBaseOpened, kCartesianLabels, kCartesianUnits},
    {"mnuCartWorld", "MovePrgWorld", msg::kShiftWorldOpened, kCartesianLabels, kCartesianUnits},
    {"mnuCartTCP", "MovePrgTcp", msg::kShiftTcpOpened, kCartesianLabels, kCartesianUnits},
    {"mnuJoint", "MovePrgAxis", msg::kShiftAxisOpened, kAxisLabels, kAxisUnits},
};

bool EndsWithHome(const std::string& name) {
  return ToUpper(name).ends_with("HOME");
}

std::string ReportText(const Program& program, CommandEnv& context, const ManualShiftState& state,
                       bool shifted, const std::string& error) {
  auto text = [&](std::string_view key) { return context.AssistantText(key); };
  if (shifted) {
    // A one-record range names only its point; otherwise both ends are named, as in "Point P1 To
    // P5 shifted".
    std::string report = text("Point") + " " + program.Record(state.first).Point1Name + " ";
    if (state.first != state.last) {
      report += text("To") + " " + program.Record(state.last).Point1Name + " ";
    }
    return report + text("shifted");
  }
  // In the Cartesian modes, a failure with an error text over a range that holds any point name
  // ending in HOME (any case) reports the HOME text instead of the method's error.
  if (state.mode != ShiftMode::kAxis && !error.empty()) {
    for (int k = state.first; k <= state.last; ++k) {
      if (EndsWithHome(program.Record(k).Point1Name)) {
        return text("mnuManEnt") + " HOME-P: " + text("ChangeNotPossible");
      }
    }
  }
  // A failure always says so, also when the method left no text of its own.
  return error.empty() ? text("not_OK") : error;
}

}  // namespace

const ShiftModeInfo& ModeInfo(ShiftMode mode) {
  // kModes is in the order of the enum values 1 to 4, so the value minus one is the index; other
  // values fall outside the table.
  return kModes[static_cast<int>(mode) - 1];
}

bool ShiftPoints(Program& program, RecordRange range, ShiftMode mode, const std::string& offset,
                 CommandEnv& env, std::string* error) {
  ClsPrgMove move(program, env);
  // Any mode outside the three Cartesian cases, kAxis included, reaches MoveAxis; `error` must
  // point to a string.
  switch (mode) {
    case ShiftMode::kBase:
      return move.MoveKartBase(range.first, range.last, offset, *error);
    case ShiftMode::kWorld:
      return move.MoveKartWorld(range.first, range.last, offset, *error);
    case ShiftMode::kTcp:
      return move.MoveKartTcp(range.first, range.last, offset, *error);
    case ShiftMode::kAxis:
      break;
  }
  return move.MoveAxis(range.first, range.last, offset, *error);
}

Outcome StartManualShift(Program& /*program*/, RecordRange selection, ShiftMode mode,
                         ManualShiftState& state, CommandEnv& context, ManualShiftFrame* opened) {
  const CommandScope scope(context);
  const ShiftModeInfo& info = ModeInfo(mode);
  state.active = true;
  state.mode = mode;
  state.first = selection.first;
  state.last = selection.last;
  if (context.controller) context.controller->SetVar("$NUMSTATE", "TRUE");

  ManualShiftFrame& frame = *opened;
  // The frame is reset first, so nothing from an earlier opening remains; `opened` must not be
  // null.
  frame = ManualShiftFrame();
  frame.input_frame_state = static_cast<int>(mode);
  frame.caption = context.AssistantText(info.caption_key);
  for (size_t i = 0; i < 6; ++i) {
    frame.labels[i] = info.labels[i];
    frame.units[i] = info.units[i];
  }
  // A zero frame text gives "0,0000" in every box, because 0 formats as "0" and gets ",0000"
  // appended.
  frame.boxes = FillInputBoxes("{X 0.0, Y 0.0, Z 0.0, A 0.0, B 0.0, C 0.0}",
                               frame.input_frame_state, InputBoxes{});
  context.AddMessage(frame.caption, info.message_no, context.AssistantText("On"));
  return scope.Ok();
}

Outcome ApplyManualShift(Program& program, ManualShiftState& state, const InputBoxes& boxes,
                         CommandEnv& context, ManualShiftResult* applied) {
  const CommandScope scope(context);
  ManualShiftResult& result = *applied;
  result = ManualShiftResult();
  result.boxes = boxes;
  // When the state is inactive, the result keeps the boxes as given, and nothing is shifted or
  // listed.
  if (!state.active) return scope.Refused();
  // The ends are put in order and clamped to 0..LineCount, and the state keeps the cleaned range.
  // For example, first 9 and last 4 in a 6-line program become 4 and 6.
  const int first = std::clamp(std::min(state.first, state.last), 0, program.LineCount());
  const int last = std::clamp(std::max(state.first, state.last), 0, program.LineCount());
  state.first = first;
  state.last = last;

  const OffsetEntry offset = BuildOffsetText(static_cast<int>(state.mode), boxes);
  result.offset = offset.text;
  result.boxes = offset.boxes;
  std::string error;
  // A range that begins before record 2 is never handed to a shift method and reports not_OK.
  if (first >= 2) {
    result.shifted = ShiftPoints(program, {first, last}, state.mode, offset.text, context, &error);
  }
  result.report = first >= 2 ? ReportText(program, context, state, result.shifted, error)
                             : context.AssistantText("not_OK");
  context.AddMessage(context.AssistantText("Manualshift"), msg::kInputError, result.report);
  Outcome outcome = scope.Finish(result.shifted ? Status::kOk : Status::kFailed);
  // The status comes from the scope, but the view comes from the cancel, so the view is rebuilt
  // after every Enter.
  outcome.view = CancelManualShift(state).view;
  return outcome;
}

Outcome CancelManualShift(ManualShiftState& state) {
  state.active = false;
  Outcome outcome;
  outcome.view.rebuild = true;
  return outcome;
}

}  // namespace velmora
