/*
 * Runs the block-change mode for the motions of a marked record range. StartBlockChange resets the
 * state, reads the block's entries, picks the reference motion and fills the pane from it; it must
 * succeed (state.active set) before ApplyBlockChange or CancelBlockChange do anything.
 * ValidateField and LeaveField check one box at a time, and ApplyBlockChange checks all five again
 * before it rewrites motions on copies of their records, copies back the successful ones, moves
 * their data declarations to the end of the motion section and reparses them. Both ending calls
 * clear state.active and ask for a view rebuild.
 */
#include "commands/blockchange/block_change.h"

#include <algorithm>
#include <cmath>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/var_access.h"
#include "commands/blockchange/motion_edits.h"
#include "geometry/position_text.h"
#include "geometry/tool_base_tables.h"
#include "program/folds.h"
#include "program/motion.h"
#include "program/program.h"
#include "program/text_view.h"

namespace velmora {
namespace {

// Allowed box characters: digits only, or with a decimal point or comma for a LIN/CIRC velocity.
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kDecimal = ".,0123456789";

void ListBlockChange(CommandEnv& env, const std::string& result) {
  env.AddMessage(env.AssistantText("ChangeBlock"), msg::kCleaning, result);
}

// A number as the operator sees it: the general format with the locale's separator.
std::string ShownNumber(double value) {
  return ToLocaleNumberText(FormatNumber(value));
}

// Commas become points before reading, so "0,5" and "0.5" give the same number.
double BoxNumber(const std::string& text) {
  return ReadNumber(AllCommasToPoints(Trim(text)));
}

// Rounds to the nearest whole number and clamps to ±1e9 so the cast to int cannot overflow; "2,6"
// gives 3.
int BoxWhole(const std::string& text) {
  return static_cast<int>(std::clamp(std::round(BoxNumber(text)), -1e9, 1e9));
}

// For n <= 0 no controller read happens and every label shows a zero; a failed read lists
// "ErrShowVar" and also leaves the values at zero.
std::array<std::string, 6> FrameLabels(std::string_view table, int n, CommandEnv& env) {
  std::array<double, 6> values{};
  if (n > 0) {
    std::string answer;
    const std::string name = std::string(table) + "[" + std::to_string(n) + "]";
    if (env.controller && env.controller->ShowVar(name, answer)) {
      const Frame frame = FrameOfText(ToUpper(AnswerValue(answer)));
      values = {frame.x, frame.y, frame.z, frame.a, frame.b, frame.c};
    } else {
      env.AddMessage(env.AssistantText("BlockChange"), msg::kError,
                     env.AssistantText("ErrShowVar"));
    }
  }
  static constexpr std::array<std::string_view, 6> kNames = {"X", "Y", "Z", "A", "B", "C"};
  std::array<std::string, 6> labels;
  for (size_t i = 0; i < 6; ++i) {
    labels[i] = std::string(kNames[i]) + " = " +
                (n > 0 ? ShownNumber(values[i]) : ToLocaleNumberText("0.0"));
  }
  return labels;
}

// "  [ folder\NAME ]" of the program.
std::string ProgramPlace(const Program& program) {
  // The folder is everything before the last '/' or '\', kept as written; e.g. "R1/a.src" with
  // base name "A" gives "  [ R1\A ]".
  const std::string& file = program.SrcFileName;
  const size_t slash = file.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash);
  const std::string name = program.ProgramBaseName.empty() ? file : program.ProgramBaseName;
  return "  [ " + (folder.empty() ? name : folder + "\\" + name) + " ]";
}

// A velocity of one kind of motion applies to motions of the same kind: PTP to PTP, LIN and
// CIRC to each other.
bool SameVelocityKind(int a, int b) {
  // Every type other than PTP counts as the second kind, not only LIN and CIRC.
  auto kind = [](int type) { return type == kPtp ? 1 : 2; };
  return kind(a) == kind(b);
}

// The tolerance scales with the larger magnitude and is at least 1e-9: 100 and 100.00000001 differ
// by 1e-8, below 1e-7, so they count as equal.
bool Differs(double a, double b) {
  return std::fabs(a - b) > 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// The names of the motion-data lines "name={...}" of a record.
std::vector<std::string> DataLines(std::string_view data) {
  // Splits only at "\r\n" and returns whole lines containing "={"; the caller cuts the names out
  // of them.
  std::vector<std::string> lines;
  while (!data.empty()) {
    size_t end = data.find("\r\n");
    const std::string_view line = data.substr(0, end);
    data = end == kNpos ? std::string_view() : data.substr(end + 2);
    if (line.find("={") != kNpos) lines.emplace_back(line);
  }
  return lines;
}

// The declarations of the changed records' motion data, taken out of the section and written
// anew at its end.
void RewriteMotionData(Program& program, const std::vector<int>& records) {
  // Works on a copy of the motion section; the section is replaced only when at least one line is
  // appended.
  std::string motion = program.DatMotion();
  std::string appended;
  for (int k : records) {
    const std::vector<std::string> lines = DataLines(program.Record(k).MotionData);
    std::vector<std::string> names;
    // The name is the trimmed text before the first '='.
    for (const std::string& line : lines) names.push_back(Trim(line.substr(0, line.find('='))));
    std::vector<std::string> prefixes;
    motion = RemoveDeclarations(motion, names, &prefixes);
    for (size_t i = 0; i < lines.size(); ++i) {
      // A line is appended only when RemoveDeclarations gave it a non-empty prefix; `prefixes` is
      // indexed like `names`.
      if (!prefixes[i].empty()) appended += prefixes[i] + lines[i] + "\r\n";
    }
  }
  if (appended.empty()) return;
  // The section gets a final line end first, so the first appended declaration starts on its own
  // line.
  if (!motion.empty() && !EndsWith(motion, "\r\n")) motion += "\r\n";
  program.ReplaceSection(DatSection::kMotion, motion + appended);
}

}  // namespace

std::string& BlockChangeValues::operator[](BlockField f) {
  switch (f) {
    case BlockField::kVel:
      return vel;
    case BlockField::kAcc:
      return acc;
    case BlockField::kCont:
      return cont;
    case BlockField::kTool:
      return tool;
    case BlockField::kBase:
      // kBase leaves the switch so every path ends in a return.
      break;
  }
  return base;
}

const std::string& BlockChangeValues::operator[](BlockField f) const {
  // Shares the non-const lookup; the object is not modified through it.
  return const_cast<BlockChangeValues&>(*this)[f];
}

bool BlockChangeState::ReferencePtp() const {
  // False also when the block has no reference motion (reference equal to the entry count).
  return reference < entries.size() && entries[reference].EntryType == kPtp;
}

std::array<std::string, 6> ShowToolData(int n, CommandEnv& env) {
  return FrameLabels("TOOL_DATA", n, env);
}

std::array<std::string, 6> ShowBaseData(int n, CommandEnv& env) {
  return FrameLabels("BASE_DATA", n, env);
}

Outcome StartBlockChange(Program& program, RecordRange selection, BlockLimits limits,
                         BlockChangeState& state, CommandEnv& env, ChangeDataPane* shown) {
  const CommandScope scope(env);
  env.AddMessage(env.AssistantText("mnuChangeIdent"), msg::kCleaning, env.AssistantText("On"));
  // The state is reset first, so a refusal leaves it inactive with no old values.
  state = BlockChangeState();
  state.range = {std::min(selection.first, selection.last),
                 std::max(selection.first, selection.last)};
  // The range is ordered, then kept from record 2 up to the program's last line.
  state.range.first = std::max(state.range.first, 2);
  state.range.last = std::min(state.range.last, program.LineCount());
  state.limits = limits;
  state.entries = BlockEntries(program, state.range, env);
  state.reference = ReferenceEntry(state.entries);
  // ReferenceEntry gives the entry count when the block holds no motion.
  if (state.reference == state.entries.size()) {
    ListBlockChange(env, env.AssistantText("NoMotionInBlock"));
    return scope.Refused();
  }
  state.active = true;
  // "$NUMSTATE" is set only when a controller is connected; the mode opens regardless.
  if (env.controller) env.controller->SetVar("$NUMSTATE", "TRUE");

  ListBlockChange(env, "Copy");
  const BlockEntry& ref = state.entries[state.reference];
  state.old_vel = ref.EntryVel;
  state.old_acc = ref.EntryAcc;
  state.old_cont = ref.EntryCont;
  state.old_tool = ref.EntryTool;
  state.old_base = ref.EntryBase;

  // `shown` must not be null; it is dereferenced without a check.
  ChangeDataPane& pane = *shown;
  pane = ChangeDataPane();
  pane.old_caption = env.AssistantText("OldData") + "  " + ref.EntryPoint;
  pane.tool_list_last = limits.max_tool;
  pane.base_list_last = limits.max_base;
  pane.old_labels.tool = pane.boxes.tool = std::to_string(ref.EntryTool);
  pane.old_labels.base = pane.boxes.base = std::to_string(ref.EntryBase);
  pane.old_labels.cont = pane.boxes.cont = ref.EntryCont;
  // The current value comes first and the other boolean second; a value other than "TRUE" gets
  // "TRUE" as the second choice.
  pane.cont_list = {ref.EntryCont, ref.EntryCont == "TRUE" ? "FALSE" : "TRUE"};
  pane.vel_unit = ref.EntryType == kPtp ? "%" : "m/s";
  pane.old_labels.vel = ShownNumber(ref.EntryVel) + " " + pane.vel_unit;
  pane.boxes.vel = ShownNumber(ref.EntryVel);
  pane.old_labels.acc = ShownNumber(ref.EntryAcc) + " %";
  pane.boxes.acc = ShownNumber(ref.EntryAcc);
  pane.tool_frame = ShowToolData(ref.EntryTool, env);
  pane.base_frame = ShowBaseData(ref.EntryBase, env);
  return scope.Ok();
}

FieldCheck ValidateField(const std::string& text, BlockField field, const BlockChangeState& state,
                         CommandEnv& env) {
  // On failure `text` carries what the box should show: the original text, or the limit that was
  // passed.
  FieldCheck check{false, text};
  auto fail = [&](std::string result, std::string box) {
    ListBlockChange(env, result);
    check.text = std::move(box);
    return check;
  };
  auto fail_key = [&](std::string_view key, std::string box) {
    return fail(env.AssistantText(key), std::move(box));
  };
  const std::string value = Trim(text);
  if (field == BlockField::kCont) {
    const std::string upper = ToUpper(value);
    // Case does not matter, and the box keeps its text as typed.
    if (upper != "TRUE" && upper != "FALSE") return fail_key("OnlyTrueOrFalseAllowed", text);
    check.ok = true;
    return check;
  }
  const bool ptp = state.ReferencePtp();
  // Digits only for acceleration, tool, base and a PTP velocity, so a sign or a decimal is refused
  // there; only a LIN/CIRC velocity takes '.' or ','.
  const std::string_view allowed = field == BlockField::kVel && !ptp ? kDecimal : kDigits;
  if (value.empty()) return fail_key("EmptyFieldIsNotAllowed", text);
  if (value.find_first_not_of(allowed) != std::string::npos)
    return fail_key("InvalidCharacterInSelectedField", text);
  const double number = BoxNumber(value);
  switch (field) {
    case BlockField::kVel:
      if (ptp) {
        // A PTP velocity is a percentage, 1 to 100; "150" fails and the box is set to "100".
        if (number > 100) return fail_key("ValueGreater100NotAllowed", "100");
        if (number < 1) return fail_key("ValueLower1NotAllowed", "1");
      } else {
        if (number > 2) return fail_key("ValueGreater2.0NotAllowed", "2");
        if (number < 0.001)
          return fail_key("ValueLower0.001NotAllowed", ToLocaleNumberText("0.001"));
      }
      break;
    case BlockField::kAcc:
      if (number > 100) return fail_key("ValueGreater100NotAllowed", "100");
      if (number < 1) return fail_key("ValueLower1NotAllowed", "1");
      break;
    case BlockField::kTool:
    case BlockField::kBase: {
      const bool tool = field == BlockField::kTool;
      const int limit = tool ? state.limits.max_tool : state.limits.max_base;
      // Only an upper limit is checked; a negative number cannot pass the digits-only check above.
      if (number > limit) {
        return fail(env.AssistantText("ValueGreater16NotAllowed") +
                        (tool ? "  Tool > " : "  Base > ") + std::to_string(limit),
                    std::to_string(limit));
      }
      break;
    }
    case BlockField::kCont:
      break;
  }
  check.ok = true;
  return check;
}

FieldCheck LeaveField(const std::string& text, BlockField field, const BlockChangeState& state,
                      CommandEnv& env) {
  std::string value = text;
  if (field == BlockField::kVel || field == BlockField::kAcc) {
    // ",5" becomes "0.5" and ".5" becomes "0.5" before the check.
    if (value.starts_with(","))
      value = "0." + value.substr(1);
    else if (value.starts_with("."))
      value = "0" + value;
  }
  if (Trim(value).empty()) {
    // An empty velocity or tool box is listed as an error, the other fields as an input error;
    // ValidateField is not called, so nothing is listed twice.
    const bool urgent = field == BlockField::kVel || field == BlockField::kTool;
    env.AddMessage(env.AssistantText("Editor"), urgent ? msg::kError : msg::kInputError,
                   env.AssistantText("EmptyFieldIsNotAllowed"));
    return {false, value};
  }
  return ValidateField(value, field, state, env);
}

Outcome ApplyBlockChange(Program& program, BlockChangeState& state, const BlockChangeValues& boxes,
                         CommandEnv& env, BlockChangeResult* applied) {
  const CommandScope scope(env);
  BlockChangeResult& result = *applied;
  result = BlockChangeResult();
  result.boxes = boxes;
  if (!state.active) return scope.Refused();
  // Checked in box order; `result.boxes` holds the corrected texts of the boxes checked so far and
  // the first failing box is reported in failed_field.
  for (BlockField field : {BlockField::kVel, BlockField::kAcc, BlockField::kCont, BlockField::kTool,
                           BlockField::kBase}) {
    const FieldCheck check = ValidateField(boxes[field], field, state, env);
    result.boxes[field] = check.text;
    if (check.ok) continue;
    result.failed_field = field;
    return scope.Refused();
  }
  const int tool = BoxWhole(boxes.tool);
  const int base = BoxWhole(boxes.base);
  const int acc = BoxWhole(boxes.acc);
  const double vel = BoxNumber(boxes.vel);
  const std::string vel_text = FormatNumber(vel);
  const std::string cont = ToUpper(Trim(boxes.cont));
  const int reference_type = state.entries[state.reference].EntryType;

  std::vector<int> changed;
  for (const BlockEntry& entry : state.entries) {
    if (IsHomePoint(entry.EntryPoint) || entry.EntryType <= 0) continue;
    // A change is wanted only when the box differs both from this motion's value and from the
    // reference's old value: with old tool 1 and box 3, a motion on tool 2 changes, one on tool 3
    // does not, and a box left at 1 changes nothing.
    const bool want_tool = tool != entry.EntryTool && tool != state.old_tool;
    const bool want_base = base != entry.EntryBase && base != state.old_base;
    const bool want_vel = Differs(vel, entry.EntryVel) && Differs(vel, state.old_vel) &&
                          SameVelocityKind(entry.EntryType, reference_type);
    const bool want_acc = acc != entry.EntryAcc && acc != state.old_acc;
    const bool want_cont = cont != entry.EntryCont && cont != state.old_cont;
    if (!want_tool && !want_base && !want_vel && !want_acc && !want_cont) continue;
    // Only syntax-2 motions up to CIRC are rewritten; the others are listed and counted in
    // unchanged_user.
    if (entry.Syntax != 2 || entry.EntryType > kCirc) {
      // Nothing of a user-technology motion is written: the operator hears which stay as they are.
      result.unchanged_user.push_back(entry.EntryPoint);
      ListBlockChange(env, entry.EntryPoint + ": " + env.AssistantText("UserMotionNotChanged"));
      continue;
    }
    // The edits go to a copy, so a motion whose every change failed leaves the program untouched.
    LineRecord record = program.Record(entry.record);
    bool any = false, failed = false;
    // A motion counts once in `failed` however many of its values failed, and is copied back when
    // any value was written.
    auto step = [&](bool wanted, bool done) {
      if (!wanted) return;
      any |= done;
      failed |= !done;
    };
    // The `want_… &&` keeps each Change call from running when that value is not wanted.
    step(want_tool, want_tool && ChangeTool(record, tool, env));
    step(want_base, want_base && ChangeBase(record, base, env));
    step(want_vel, want_vel && ChangeVel(record, vel_text, env));
    step(want_acc, want_acc && ChangeAcc(record, acc, env));
    step(want_cont, want_cont && ChangeCont(record, cont == "TRUE", env));
    if (failed) ++result.failed;
    if (!any) continue;
    LineRecord& target = program.EditRecord(entry.record);
    target.Text = record.Text;
    target.MotionData = record.MotionData;
    target.Modified = true;
    changed.push_back(entry.record);
  }
  result.changed = static_cast<int>(changed.size());

  // With nothing changed the mode stays active so the operator can edit the boxes again; the
  // outcome is failed only when some write failed.
  if (changed.empty()) {
    ListBlockChange(env, env.AssistantText("not") + " " + env.AssistantText("changed"));
    return result.failed > 0 ? scope.Failed() : scope.Ok();
  }
  // The declarations are moved before the records are reparsed, and each changed entry is then
  // read again so the state matches the new text.
  RewriteMotionData(program, changed);
  for (int k : changed) {
    LineRecord& record = program.EditRecord(k);
    record.Parsed = false;
    ParseFoldHeader(record.Text, record);
    for (BlockEntry& entry : state.entries) {
      if (entry.record == k) entry = ReadBlockEntry(program, k, env);
    }
  }
  ListBlockChange(env, ProgramPlace(program));
  ListBlockChange(env, env.AssistantText("mnuExit"));
  state.active = false;
  Outcome outcome = scope.Finish(result.failed > 0 ? Status::kFailed : Status::kOk);
  outcome.view.rebuild = true;
  // The view returns to the first record of the block.
  outcome.view.current = state.range.first;
  return outcome;
}

Outcome CancelBlockChange(Program& program, BlockChangeState& state, CommandEnv& env) {
  const CommandScope scope(env);
  // Refused without a started block change; otherwise only the listing and a view rebuild, with no
  // record touched.
  if (!state.active) return scope.Refused();
  state.active = false;
  ListBlockChange(env, ProgramPlace(program));
  ListBlockChange(env, env.AssistantText("mnuExit"));
  Outcome outcome = scope.Cancelled();
  outcome.view.rebuild = true;
  return outcome;
}

}  // namespace velmora
