// MoveAxis: every point of a range moved by axis angles, through the controller's inverse and
// forward kinematics with the point's own tool, base and interpolation mode.
#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "base/var_access.h"
#include "geometry/axis_offset.h"
#include "geometry/cls_prg_move.h"
#include "geometry/shift_progress.h"
#include "program/declarations.h"
#include "program/motion.h"
#include "program/program.h"

namespace velmora {
namespace {

// Shifts every point of a record range by an axis-angle offset. Each record whose point 1 has a
// name other than XHOME first gets its tool, base and mode made active on the controller. Then
// each of its up to four declarations (point 1, master 1, point 2, master 2) is turned into axis
// angles by INVERSE, has the offset added, and is turned back into a position by FORWARD. The
// controller's $TOOL, $BASE and $IPO_MODE are read before the loop and set back after it. Results
// are written back only when the controller link held, and each step is traced and appended to the
// log.
constexpr const char* kAxisLog = "axisshift.log";

// The text before the first '=', or the whole declaration when it has none; e.g. "P1={E6POS: X 1}"
// gives "P1".
std::string NamePart(std::string_view declaration) {
  return std::string(declaration.substr(0, declaration.find('=')));
}

}  // namespace

bool ClsPrgMove::MoveAxis(int32_t nStart, int32_t nEnde, const std::string& sOffset,
                          std::string& sError) {
  CommandEnv& ctx = context();
  // An inverted range gives no results, and the loops below then do not run.
  const int32_t count = nEnde >= nStart ? nEnde - nStart + 1 : 0;
  std::vector<Result> results(static_cast<size_t>(count));
  ShiftProgress progress(ctx.progress, nEnde - nStart + 2);
  const std::string header = "MoveAxis: Start=" + std::to_string(nStart) +
                             " Ende=" + std::to_string(nEnde) + " Offset=" + sOffset + "\r\n";
  trace_.Write(header);
  AppendToTempFile(kAxisLog, header);
  // The axis offset "{A1 .., ..., A6 ..}" as the manual shift built it from its entry boxes.
  const std::string& offset = sOffset;

  // Clears failures left by an earlier pass, so LinkLost reflects only this one.
  link_failure_.clear();
  if (controller_) controller_->ClearLinkFailure();
  // The shift makes each point's tool, base and mode the controller's active ones; they are put
  // back afterwards, whatever happened, so that jogging afterwards uses the frames it used before.
  std::vector<std::pair<std::string, std::string>> active;
  // Only variables the controller answered are stored, so only those are restored; with no
  // controller, none are.
  for (const char* name : {"$TOOL", "$BASE", "$IPO_MODE"}) {
    std::string answer;
    if (controller_ && controller_->ShowVar(name, answer))
      active.emplace_back(name, AnswerValue(answer));
  }
  bool ok = true;
  // Stops at the first record after the link breaks; the remaining results stay unshifted.
  for (int32_t i = nStart; i <= nEnde && !LinkLost(); ++i) {
    Result& result = results[static_cast<size_t>(i - nStart)];
    LineRecord* record = RecordAt(i);
    if (!record) continue;
    if (!record->Parsed) ParseMotionRecord(*program_, i, controller_);
    // A record with neither name nor declaration is skipped quietly; one named XHOME, or with a
    // declaration but no name, makes the result false and stays as it was.
    if (record->Point1Name.empty() || record->Point1Name == "XHOME") {
      if (!record->Point1Name.empty() || !record->Point1Decl.empty()) ok = false;
      continue;
    }
    progress.Advance();
    result.shifted = true;
    // When the frames cannot be set, a lost link ends the loop; otherwise only this record is
    // marked and skipped.
    if (!SetControllerToolBase(record->MotionData)) {
      if (LinkLost()) break;
      result.shifted = false;
      result.reason = NamePart(record->Point1Decl) + T("NoSetTool");
      AppendToTempFile(kAxisLog, result.reason);
      continue;
    }
    // Binds each declaration to the result field its converted text goes to; second picks the
    // separator in the INVERSE call, and master only the trace label.
    struct Point {
      const std::string& decl;
      std::string& new_decl;
      bool second;
      bool master;
    } points[] = {{record->Point1Decl, result.decl1, false, false},
                  {record->MasterDecl1, result.master1, false, true},
                  {record->Point2Decl, result.decl2, true, false},
                  {record->MasterDecl2, result.master2, true, true}};
    for (Point& p : points) {
      if (p.decl.empty()) continue;
      std::string reason;
      // A failure in any of the four marks the whole record unshifted with the latest reason, but
      // the texts that did convert stay in the result.
      if (std::optional<std::string> moved =
              ConvertAxisPoint(p.decl, p.second, offset, reason, p.master)) {
        p.new_decl = *moved;
      } else {
        result.shifted = false;
        result.reason = reason;
      }
      if (!reason.empty()) AppendToTempFile(kAxisLog, reason);
    }
  }

  // Captured before the clear, so the restore gets a fresh attempt while the pass still counts as
  // broken.
  const std::string link_failure = controller_ ? controller_->LinkFailure() : std::string();
  std::string restore_failed;
  if (controller_) controller_->ClearLinkFailure();  // the restore tries once more
  // active is filled only when controller_ is set, so controller_ is non-null here.
  for (const auto& [name, value] : active) {
    if (!controller_->SetVar(name, value))
      restore_failed += (restore_failed.empty() ? "" : ", ") + name;
  }
  // A failed restore adds a message but does not change the return value.
  if (!restore_failed.empty()) {
    const std::string line = restore_failed + T("NoSetTool");
    AppendToTempFile(kAxisLog, line);
    ctx.AddMessage(T("mnuJoint"), msg::kNotShifted, line);
  }
  // The restore above runs first, so the frames are set back even when nothing is written.
  if (!link_failure.empty()) {
    // A program half moved by axis values is no path anyone taught: nothing is written.
    sError = ReportLinkFailure(link_failure, T("mnuJoint"), msg::kNotShifted);
    AppendToTempFile(kAxisLog, sError);
    trace_.Flush();
    return false;
  }

  WriteBackRules rules;
  // With all_records, a record's converted texts are written even when another declaration of the
  // same record failed.
  rules.all_records = true;
  rules.skip_home_point1 = rules.skip_home_master1 = true;
  WriteBack(results, nStart, nEnde, rules, nullptr);

  std::string last_message;
  for (int32_t i = nStart; i <= nEnde; ++i) {
    const Result& result = results[static_cast<size_t>(i - nStart)];
    const LineRecord* record = RecordAt(i);
    if (result.shifted || !record) continue;
    trace_.Write("P" + std::to_string(record->MotionNo) + ": " + result.reason);
    last_message = PointMessage(i - nStart, "CantMove");
    ctx.AddMessage(T("mnuJoint"), msg::kNotShifted, last_message);
  }
  // sError keeps only the last message; unshifted points do not make the return false, since only
  // XHOME or unnamed points clear ok.
  if (!last_message.empty()) sError = last_message;
  trace_.Flush();
  return ok;
}

// Returns the declaration rebuilt as name={...} from the FORWARD answer, or nullopt with reason
// naming the step that failed: INVERSE, offset addition or FORWARD.
std::optional<std::string> ClsPrgMove::ConvertAxisPoint(std::string_view declaration, bool second,
                                                        const std::string& offset,
                                                        std::string& reason, bool master) {
  auto note = [&](const std::string& entry) {
    trace_.Write(entry);
    AppendToTempFile(kAxisLog, entry);
  };
  const std::string name = NamePart(declaration);
  const std::string value = ValueAfterEquals(declaration);
  note((master ? "Vorher(MP): " : "Vorher: ") + std::string(declaration));

  std::string answer;
  // INVERSE is asked first with the offset as an extra argument and then retried with the value
  // alone; the second point's call has no blank after the comma.
  bool answered =
      controller_ &&
      controller_->ShowVar("INVERSE (" + value + (second ? "," : ", ") + offset + ",0)", answer);
  if (!answered)
    answered = controller_ && controller_->ShowVar("INVERSE (" + value + ",0)", answer);
  if (!answered) {
    reason = name + T("ErrInverse");
    return std::nullopt;
  }
  const std::string axes = AnswerValue(answer);
  note("Achsspez.: " + name + "=" + axes);

  // The offset is added only when the answer, upper-cased, holds "E6AXIS: A1"; otherwise sum stays
  // empty and the point fails.
  std::string sum = Contains(ToUpper(axes), "E6AXIS: A1") ? AddAxisOffset(axes, offset) : "";
  if (sum.empty()) {
    reason = name + T("ErrAddAxisOffset") + "(" + axes + offset + ")";
    return std::nullopt;
  }
  note("mit Offset: " + name + "=" + sum);

  answered = controller_ && controller_->ShowVar("FORWARD (" + sum + ",0)", answer);
  const std::string position = answered ? AnswerValue(answer) : std::string();
  // Searched in the raw answer. 8 is the length of "={E6POS:", so the type tag is dropped; e.g.
  // "...={E6POS: X 1, Y 2}" becomes name + "={ X 1, Y 2}".
  const size_t cut = answer.find("={E6POS:");
  // An empty E6POS answer, or one without the "={E6POS:" marker, counts as a FORWARD failure.
  if (!answered || Trim(position) == "{E6POS:}" || cut == std::string::npos) {
    reason = name + T("ErrForward");
    return std::nullopt;
  }
  note("kartes.: " + name + "=" + position + "\r\n");
  // The controller's own form of the value, blank after the brace included.
  return name + "={" + answer.substr(cut + 8);
}

}  // namespace velmora
