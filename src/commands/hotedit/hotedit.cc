/*
 * Runs a hot-edit session that shifts the selected motion points or edits their limits.
 * OpenHotEdit resets the run and fills the dialog frame. CalculateHotEdit checks the entries and
 * computes the new point values. EnableHotEditChanges writes them to the controller.
 * ConfirmHotEdit, RestoreHotEdit or CancelHotEdit finish the session through EndHotEdit. The
 * session's HotEditRun carries the state between these calls: the line range, old and new records,
 * the points to write, a log text and error flags. Calculation puts the old records back, so the
 * document changes point by point as the controller takes each value. The order is enforced:
 * calculation is refused before opening or when already done, and enabling or confirming is
 * refused before calculation.
 */
#include "commands/hotedit/hotedit.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "base/var_access.h"
#include "commands/hotedit/tts_neighbour.h"
#include "controller/zintra_comm.h"
#include "geometry/cls_prg_move.h"
#include "geometry/first_occurrence.h"
#include "program/declarations.h"
#include "program/motion.h"
#include "program/program.h"
#include "program/program_settings.h"

namespace velmora {
namespace {

constexpr const char* kHotCrLf = "\r\n";
constexpr const char* kHotPlusMinus = "\xB1";  // the single-byte code page's plus-minus sign

std::string HotWithoutFirst(const std::string& name) {
  // Drops the first character; a name of one character or an empty name gives an empty text.
  return name.size() > 1 ? name.substr(1) : std::string();
}

std::string HotProgramName(const Program& program) {
  // Uses the source file's stem when no base name is set; either way the result is upper-cased for
  // the data path and the log.
  if (!program.ProgramBaseName.empty()) return ToUpper(program.ProgramBaseName);
  return ToUpper(std::filesystem::path(program.SrcFileName).stem().string());
}

class HotTexts {
 public:
  explicit HotTexts(const CommandEnv& env) : env_(env) {}
  std::string operator()(std::string_view key) const { return env_.AssistantText(key); }

 private:
  const CommandEnv& env_;
};

// Maps a slot to the LineRecord member holding its declaration. kMaster2, and any value outside
// the enum, give MasterDecl2.
std::string LineRecord::*HotSlotField(HotEditPoint::Slot slot) {
  switch (slot) {
    case HotEditPoint::kPoint1:
      return &LineRecord::Point1Decl;
    case HotEditPoint::kMaster1:
      return &LineRecord::MasterDecl1;
    case HotEditPoint::kPoint2:
      return &LineRecord::Point2Decl;
    case HotEditPoint::kMaster2:
      break;
  }
  return &LineRecord::MasterDecl2;
}

// Puts `to` in place of `from` for one value: in the record at once, in DatPositions through
// `swaps`, which the pass applies in one go at its end (in the order they were made).
void HotInstallDeclaration(Program& program, const HotEditPoint& point, const std::string& from,
                           const std::string& to, std::vector<Replacement>* swaps) {
  // An unchanged value adds no swap and leaves the Modified flag alone.
  if (from == to) return;
  swaps->push_back({from, to});
  LineRecord& record = program.EditRecord(point.line);
  record.*HotSlotField(point.slot) = to;
  // Only point 1 and master 1 also refresh their parsed Cartesian components; the second-slot
  // declarations change only as text.
  if (point.slot == HotEditPoint::kPoint1) record.Pos1 = CartesianComponents(ToUpper(to));
  if (point.slot == HotEditPoint::kMaster1) record.MasterPos1 = CartesianComponents(ToUpper(to));
  record.Modified = true;
}

void HotAccept(Program& program, HotEditPoint& point, std::vector<Replacement>* swaps) {
  HotInstallDeclaration(program, point, point.old_decl, point.new_decl, swaps);
  point.at_new = true;
}

void HotTakeBack(Program& program, HotEditPoint& point, const LineRecord& old_record,
                 std::vector<Replacement>* swaps) {
  HotInstallDeclaration(program, point, point.new_decl, point.old_decl, swaps);
  point.at_new = false;
  // A line whose values are all old again is as it was, Modified flag and all.
  LineRecord& record = program.EditRecord(point.line);
  // Compared with the record saved before the calculation. The old Modified flag comes back only
  // when all four declarations match; otherwise the line stays modified.
  if (record.Point1Decl == old_record.Point1Decl && record.Point2Decl == old_record.Point2Decl &&
      record.MasterDecl1 == old_record.MasterDecl1 && record.MasterDecl2 == old_record.MasterDecl2)
    record.Modified = old_record.Modified;
}

void HotWriteLogFile(const std::string& log) {
  // A log that cannot be written changes nothing else.
  std::error_code ignored;
  // The folder is created first because the log lives in TemplatesFolder; a folder error is
  // ignored.
  std::filesystem::create_directories(TemplatesFolder(), ignored);
  WriteBytesAtomically(HotEditLogPath(), log);
}

const LineRecord& HotOldRecord(const HotEditRun& run, int line) {
  // Records are stored from run.first on, so line run.first is index 0; `line` must lie in [first,
  // last].
  return run.old_records[static_cast<size_t>(line - run.first)];
}

// The values enabling writes, in the order it writes them.
void HotCollectPoints(HotEditRun& run) {
  run.points.clear();
  for (int line = run.first; line <= run.last; ++line) {
    const LineRecord& now = run.new_records[static_cast<size_t>(line - run.first)];
    const LineRecord& before = HotOldRecord(run, line);
    // Skips lines with no motion number that also had no tech command before the calculation.
    if (now.MotionNo <= 0 && before.TechCommand <= 0) continue;
    auto add = [&](HotEditPoint::Slot slot, const std::string& name) {
      const std::string& new_decl = now.*HotSlotField(slot);
      // An empty new declaration is not written.
      if (new_decl.empty()) return;
      HotEditPoint point;
      point.line = line;
      point.slot = slot;
      point.name = name;
      point.old_decl = before.*HotSlotField(slot);
      point.new_decl = new_decl;
      run.points.push_back(std::move(point));
    };
    if (!now.Point1Decl.empty()) {
      add(HotEditPoint::kPoint1, now.Point1Name);
      // The master of point 1 is collected only when point 1 itself has a new declaration.
      add(HotEditPoint::kMaster1, now.MasterName1);
    }
    // Second points are written in the correction states, and in TTS only with choice 2.
    const bool tts_aux = run.state == kHotTts && run.tts_choice == 2;
    if ((tts_aux || IsCorrectionState(run.state)) && !now.Point2Decl.empty()) {
      add(HotEditPoint::kPoint2, now.Point2Name);
      add(HotEditPoint::kMaster2, now.MasterName2);
    }
  }
}

bool HotLeadsLine(const HotEditPoint& point) {
  // A point slot starts a new program header in the log; its master value follows under the same
  // header.
  return point.slot == HotEditPoint::kPoint1 || point.slot == HotEditPoint::kPoint2;
}

// The values of the arc or line TTS corrects, as the caller's state asks; see tts_neighbour.h.
bool HotComputeTts(Program& program, HotEditRun& run, const std::string& offset, CommandEnv& env,
                   bool* failed) {
  const TtsPath path =
      FindTtsNeighbour(program, run.first, run.tts_choice, run.direction_z, env.controller);
  // With no neighbour, the input error is listed and false makes the caller refuse; *failed is
  // left untouched.
  if (!path.found) {
    env.AddMessage(env.AssistantText("Hotedit"), msg::kInputError,
                   env.AssistantText("Selektierter Punkt nicht gefunden"));
    return false;
  }
  run.corrected_kind = path.corrected_kind;
  // TTS always corrects one line: the range collapses to run.first, and only that record is saved.
  run.corrected_line = run.first;
  run.last = run.first;
  run.old_records.assign(1, program.Record(run.first));
  ClsPrgMove move(program, env);
  move.set_tool_direction_z(run.direction_z);
  std::string error;
  // The line indices and kinds are narrowed to int16_t for MoveKartTTS.
  const bool moved = move.MoveKartTTS(
      path.p0, path.p1, path.p2, static_cast<int16_t>(path.start), static_cast<int16_t>(path.end),
      static_cast<int16_t>(path.start_kind), static_cast<int16_t>(path.end_kind),
      static_cast<int16_t>(run.first), static_cast<int16_t>(path.corrected_kind), offset, error);
  *failed = !moved || error.starts_with(env.AssistantText("Error")) || error.starts_with("Error");
  return true;
}

std::string HotCalculationMessage(const Program& program, const HotEditRun& run, bool failed,
                                  const HotTexts& T) {
  const LineRecord& first = program.Record(run.first);
  const LineRecord& last = program.Record(run.last);
  if (failed) {
    // For a failure, the motion numbers follow T("Point") directly, e.g. "<Point>12 - 15:
    // <ChangeNotPossible>" for a range.
    std::string text = T("Point") + std::to_string(first.MotionNo);
    if (run.first != run.last) text += " - " + std::to_string(last.MotionNo);
    return text + ": " + T("ChangeNotPossible");
  }
  switch (run.state) {
    case kHotOnlineLimits:
    case kHotOfflineLimits:
      return T("set") + " " + T("Limits") + " " + T("activ");
    case kHotTtsLimits:
      return run.inputs_valid ? T("OK") : T("not") + " " + T("OK");
    case kHotTts: {
      if (!run.inputs_valid) return T("not") + " " + T("OK");
      const LineRecord& line = program.Record(run.corrected_line);
      // corrected_kind 2 means the second point of the line was corrected.
      if (run.corrected_kind == 2) {
        return T("Point") + " " + HotWithoutFirst(line.Point2Name) + "  " + T("To") + " " +
               T("Point") + " " + HotWithoutFirst(line.Point2Name) + " " + T("calculated");
      }
      return T("Point") + " " + HotWithoutFirst(line.Point1Name) + " " + T("calculated");
    }
    default:
      break;
  }
  // TCP
  if (run.first != run.last) {
    return T("Point") + " " + HotWithoutFirst(first.Point1Name) + " " + T("To") + " " +
           HotWithoutFirst(last.Point1Name) + " " + T("calculated");
  }
  if (!first.Point2Name.empty())
    return T("Point") + " " + HotWithoutFirst(first.Point2Name) + " " + T("To") + " ";
  return std::string();
}

// The point writes of a pass. A point is written only right after a "$DATAPATH[]" the
// controller took; the data path for the next point travels with each value, so that a point
// costs one round trip, not two.
class PointWrites {
 public:
  // For three points, the first Write sets the path, then sends value 1 with the path. The second
  // sends value 2 with the path, and the third sends value 3 alone. That is four calls instead of
  // six.
  PointWrites(CommandEnv& env, std::string data_path)
      : env_(env), data_path_(std::move(data_path)) {}

  // `more`: another point follows.
  bool Write(const std::string& name, const std::string& value, bool more) {
    // Without a controller, every write counts as taken.
    if (!env_.controller) return true;
    // The path is set on its own only when the previous batch did not leave it set.
    if (!path_set_ && !env_.controller->SetVar("$DATAPATH[]", data_path_)) return false;
    // Cleared before writing, so a value that fails makes the next call set the path again.
    path_set_ = false;
    if (!more) return env_.controller->SetVar(name, value);
    const std::vector<bool> taken =
        env_.controller->SetVars({{name, value}, {"$DATAPATH[]", data_path_}});
    // True only when both results came back and the data path was taken.
    path_set_ = taken.size() == 2 && taken[1];
    // The first value's result decides; an empty reply counts as a failure.
    return !taken.empty() && taken[0];
  }

 private:
  CommandEnv& env_;
  std::string data_path_;
  bool path_set_ = false;
};

// When enabling, every collected point's new value is written. When disabling, the old value is
// written back only for points that are at their new value.
void HotWritePass(Program& program, HotEditRun& run, CommandEnv& env, bool enabling) {
  const HotTexts T(env);
  const std::string data_path = run.DataPath();
  const std::string lead = "/R1/" + run.program_name + ".SRC" + kHotCrLf;
  std::vector<PendingWrite> pending;
  std::vector<Replacement> swaps;
  // DatPositions takes the values the controller took, all at once at the end of the pass.
  auto install = [&] {
    if (swaps.empty()) return;
    std::string positions = program.DatPositions();
    ReplaceFirstOccurrences(positions, swaps);
    program.ReplaceSection(DatSection::kPositions, std::move(positions));
  };
  // A link that broke before gets one more try: the first call connects again.
  if (run.online) env.controller->ClearLinkFailure();
  const auto written = [&](const HotEditPoint& point) { return enabling || point.at_new; };
  // Index of the final point this pass writes, so that its write queues no data path; it stays
  // points.size() when no point is written.
  size_t last_written = run.points.size();
  for (size_t i = 0; i < run.points.size(); ++i) {
    if (written(run.points[i])) last_written = i;
  }
  PointWrites writes(env, data_path);
  for (size_t i = 0; i < run.points.size(); ++i) {
    HotEditPoint& point = run.points[i];
    if (!written(point)) continue;
    const std::string value = PointAggregate(enabling ? point.new_decl : point.old_decl);
    if (HotLeadsLine(point)) run.log += lead;
    run.log += point.name + " : " + value + kHotCrLf;
    // Offline, every value counts as taken and only the document changes.
    if (!run.online || writes.Write(point.name, value, i != last_written)) {
      // Only points not yet at new are accepted, so a repeated enable adds no swaps.
      if (enabling && !point.at_new) HotAccept(program, point, &swaps);
      if (!enabling) HotTakeBack(program, point, HotOldRecord(run, point.line), &swaps);
    } else {
      // Failed writes are queued with their point index for the retries.
      pending.push_back({i, point.name, value});
    }
  }
  if (pending.empty()) {
    install();
    return;
  }
  const std::vector<PendingWrite> failed =
      RetryFailedPointWrites(env, data_path, std::move(pending), [&](size_t i) {
        HotEditPoint& point = run.points[i];
        if (enabling && !point.at_new) HotAccept(program, point, &swaps);
        if (!enabling) HotTakeBack(program, point, HotOldRecord(run, point.line), &swaps);
      });
  install();
  // The link failure text is listed once, and only when some value failed for good.
  if (const std::string link = env.controller ? env.controller->LinkFailure() : std::string();
      !failed.empty() && !link.empty()) {
    env.AddMessage(T("Hotedit"), msg::kInputError, link);
  }
  for (const PendingWrite& write : failed) {
    const HotEditPoint& point = run.points[write.point];
    // A value the controller did not take stays what it was, in the document too; the message
    // says which value that is.
    const std::string held = PointAggregate(point.at_new ? point.new_decl : point.old_decl);
    if (enabling) {
      env.AddMessage(T("Hotedit"), msg::kInputError,
                     T("Failed_to_Update_Position") + " " + write.name + " = " + held);
      // When enabling, a point already at new from an earlier pass is not an error.
      if (!point.at_new) run.error = true;
    } else {
      env.AddMessage(T("Hotedit"), msg::kInputError,
                     T("Error_Updating_Point") + " " + write.name + " = " + held);
      run.error = true;
    }
  }
}

// The lines of the run lose their bullets.
void HotClearMarks(HotEditRun& run) {
  run.marked.clear();
}

}  // namespace

std::string HotEditRun::DataPath() const {
  // The quoted form written to $DATAPATH[], e.g. "\"/R1/PROG.SRC\"".
  return "\"/R1/" + program_name + ".SRC\"";
}

std::string PointAggregate(const std::string& declaration) {
  const std::string upper = ToUpper(declaration);
  const size_t brace = upper.find('{');
  // The text from the first '{' on, upper-cased: "decl e6pos xp1={x 1}" gives "{X 1}". A
  // declaration without '{' gives an empty value.
  return brace == std::string::npos ? std::string() : upper.substr(brace);
}

std::filesystem::path HotEditLogPath() {
  return TemplatesFolder() / "Log.Txt";
}

bool WritePointValue(CommandEnv& env, const std::string& data_path, const std::string& name,
                     const std::string& value) {
  // Two round trips, path then value; with no controller the write counts as taken.
  if (!env.controller) return true;
  if (!env.controller->SetVar("$DATAPATH[]", data_path)) return false;
  return env.controller->SetVar(name, value);
}

std::vector<PendingWrite> RetryFailedPointWrites(CommandEnv& env, const std::string& data_path,
                                                 std::vector<PendingWrite> pending,
                                                 const std::function<void(size_t)>& accepted) {
  std::vector<PendingWrite> failed;
  bool first = true;
  for (PendingWrite& write : pending) {
    // The first pending value gets four attempts and the rest get three each, so three pending
    // values try at most 4+3+3 = 10 times.
    const int attempts = first ? 4 : 3;
    first = false;
    bool done = false;
    for (int attempt = 0; attempt < attempts && !done; ++attempt) {
      done = WritePointValue(env, data_path, write.name, write.value);
    }
    if (done) {
      accepted(write.point);
    } else {
      failed.push_back(std::move(write));
    }
  }
  return failed;
}

Outcome OpenHotEdit(Program& program, RecordRange selection, HotEditMode mode,
                    HotEditSession& session, CommandEnv& env, HotEditFrame* opened) {
  const CommandScope scope(env);
  const HotTexts T(env);
  HotEditRun& run = session.run;
  // Resets the run, dropping everything from an earlier session.
  run = HotEditRun();
  run.mode = mode;
  run.program_name = HotProgramName(program);
  // Online needs a controller, and either no client or a connected one.
  run.online = env.controller && (!env.zintra || env.zintra->ZintraIsConnected());
  const int count = program.LineCount();
  // The ends may come in either order; both are clamped to [0, LineCount].
  run.first = std::clamp(std::min(selection.first, selection.last), 0, count);
  run.last = std::clamp(std::max(selection.first, selection.last), 0, count);
  if (!program.loaded() || run.first < 2) return scope.Refused();

  run.log = "Block Start = " + std::to_string(run.first) + kHotCrLf +
            "Block End = " + std::to_string(run.last) + kHotCrLf + "Old Point:" + kHotCrLf;
  for (int line = run.first; line <= run.last; ++line) {
    const LineRecord& record = program.Record(line);
    run.log += record.Point1Name + "==" + record.Point1Decl + kHotCrLf;
  }
  // Sets the data path once at opening; the write passes set it again before their writes.
  if (run.online) env.controller->SetVar("$DATAPATH[]", run.DataPath());

  const HotEditModeInfo& info = HotModeInfo(mode);
  // `opened` must not be null; it is reset before it is filled.
  HotEditFrame& frame = *opened;
  frame = HotEditFrame();
  switch (mode) {
    case HotEditMode::kBase:
    case HotEditMode::kTool:
    case HotEditMode::kWorld: {
      const char* what = mode == HotEditMode::kBase   ? "BASE"
                         : mode == HotEditMode::kTool ? "TOOL"
                                                      : "WORLD";
      frame.status_label = T("Shifting") + ": " + T(what) + "  ";
      break;
    }
    case HotEditMode::kOnlineLimits:
      frame.status_label = "Online: " + T("Limits") + " " + T("Base") + " / " + T("World") + "  ";
      break;
    case HotEditMode::kTts:
      frame.status_label = T("Shifting") + ": " + "TTS  ";
      break;
    case HotEditMode::kTtsLimits:
      frame.status_label = "Setup: " + T("Limits") + " " + T("TTS") + "  ";
      break;
    case HotEditMode::kOfflineLimits:
      frame.status_label = "Offline: " + T("Limits") + " " + T("BASE/WORLD/TCP") + "  ";
      break;
  }
  // The message number comes from the mode's info.
  env.AddMessage(T("HotEdit"), info.message_no, Trim(frame.status_label));

  run.state = info.state;
  run.open = true;
  if (run.state == kHotOnlineLimits) LoadLimitMaxima(session.settings, LimitGroup::kOnline);
  if (run.state == kHotTtsLimits) LoadLimitMaxima(session.settings, LimitGroup::kTts);
  if (run.state == kHotOfflineLimits) LoadLimitMaxima(session.settings, LimitGroup::kOffline);
  frame.state = run.state;
  frame.boxes = PrefillHotEditFields(session.settings, run.state);
  // Sent only when online, after the state and the boxes are set.
  if (run.online) env.controller->SetVar("$NUMSTATE", "TRUE");
  const std::string title =
      T(session.settings.only_tts ? "HotEdit-Online:  " : "HotEdit-Offline:  ");
  const LineRecord& line = program.Record(run.first);
  switch (run.state) {
    case kHotBase:
      frame.caption = title + T("MovePrgBase");
      break;
    case kHotWorld:
      frame.caption = title + T("MovePrgWorld");
      break;
    case kHotTcp:
      frame.caption = title + T("MovePrgTcp");
      break;
    case kHotOnlineLimits:
      frame.caption = T("HotEdit-Online:  ") + T("Limits") + T(": Base / World");
      break;
    case kHotOfflineLimits:
      frame.caption = T("HotEdit-Offline:  ") + T("Limits") + T(": Base / World / Tcp");
      break;
    case kHotTtsLimits:
      frame.caption = T("HotEdit-Online") + " : " + T("Limits") + "  " + T(": TTS");
      break;
    // TTS caption: "( P2 , P1 )" without their first characters, or just "( P1 )" when the line
    // has no second point.
    default: {
      std::string points = " ( ";
      if (!line.Point2Name.empty()) points += HotWithoutFirst(line.Point2Name) + " , ";
      frame.caption = T("HotEdit-Online") + " : " + T("Point") + " - " + T("TTS") + points +
                      HotWithoutFirst(line.Point1Name) + " ) ";
      break;
    }
  }
  static constexpr std::array<std::string_view, 6> kLetters = {"X", "Y", "Z", "A", "B", "C"};
  // States that use only XYZ show three fields; the labels and units are still filled for all six.
  frame.fields = UsesOnlyXyz(run.state) ? 3 : 6;
  for (size_t k = 0; k < 6; ++k) {
    const std::string letter(kLetters[k]);
    const bool mm = k < 3;
    if (IsCorrectionState(run.state)) {
      frame.labels[k] = letter + "=";
      frame.units[k] = mm ? "[mm]" : "[deg.]";
    } else if (run.state == kHotOnlineLimits || run.state == kHotOfflineLimits) {
      frame.labels[k] = letter + "= " + kHotPlusMinus;
      frame.units[k] = mm ? "[mm]" : "[deg]";
    } else {
      frame.labels[k] = letter + " = " + (run.state == kHotTtsLimits ? kHotPlusMinus : "");
      frame.units[k] = " [mm]";
    }
  }
  // Modes up to kTts in enum order get the offset text on the status label and a bullet on every
  // line of the range.
  if (static_cast<int>(mode) <= static_cast<int>(HotEditMode::kTts)) {
    frame.status_label += BuildOffsetText(run.state, frame.boxes).text;
    frame.bullets = true;
    for (int k = run.first; k <= run.last; ++k) run.marked.push_back(k);
  }
  run.fields = frame.boxes;
  frame.info = ShowHotEditInfo(session.settings, mode, run.state, env);
  return scope.Ok();
}

Outcome CalculateHotEdit(Program& program, HotEditSession& session, const InputBoxes& entered,
                         int tts_choice, CommandEnv& env, HotEditCalculation* calculated) {
  const CommandScope scope(env);
  const InputBoxes fields = entered;  // `entered` may be the result's own fields
  const HotTexts T(env);
  HotEditRun& run = session.run;
  HotEditCalculation& result = *calculated;
  result = HotEditCalculation();
  result.fields = fields;
  // Refused before opening, and again after a calculation until EndHotEdit clears the flag.
  if (!run.open || run.calculated) return scope.Refused();
  run.tts_choice = tts_choice;
  run.direction_z = IsToolDirectionZ();
  if (run.state == kHotTts) {
    env.AddMessage(T("Hotedit"), msg::kHotEditPointNote,
                   T("stossrichtungZ") + " = " + T(run.direction_z ? "True" : "False"));
  }
  ReadUserTechKeywords(program);
  run.error = false;
  run.corrected_kind = 0;

  // Every entry is checked, so that each one beyond its limit or not numeric is listed.
  run.inputs_valid = true;
  const int count = UsesOnlyXyz(run.state) ? 3 : 6;
  for (int k = 0; k < count; ++k) {
    const size_t i = static_cast<size_t>(k);
    const EntryCheck check = ValidateHotEditEntry(session.settings, run.state, k, fields[i], env);
    result.fields[i] = check.field;
    result.clamped = result.clamped || check.clamped;
    if (!check.valid) {
      // The focus goes to the first invalid entry, while the remaining entries are still checked.
      if (result.focus_field < 0) result.focus_field = k;
      run.inputs_valid = false;
    }
  }
  run.fields = result.fields;

  if (!run.inputs_valid) {
    // Only the TTS states list a message for invalid entries; the others just refuse.
    if (run.state == kHotTts || run.state == kHotTtsLimits)
      env.AddMessage(T("Hotedit"), msg::kInputError, HotCalculationMessage(program, run, false, T));
    return scope.Refused();
  }

  bool failed = false;
  if (IsCorrectionState(run.state) || run.state == kHotTts) {
    const std::string offset = BuildOffsetText(run.state, result.fields).text;
    // Saved before the move, so the positions text can be put back afterwards.
    const std::string positions = program.DatPositions();
    if (run.state == kHotTts) {
      if (!HotComputeTts(program, run, offset, env, &failed)) return scope.Refused();
    } else {
      // Saves the old records of first..last for the write passes and for restoring.
      run.old_records.assign(program.table().records.begin() + run.first,
                             program.table().records.begin() + run.last + 1);
      ClsPrgMove move(program, env);
      std::string error;
      bool moved = false;
      if (run.state == kHotBase) moved = move.MoveKartBase(run.first, run.last, offset, error);
      if (run.state == kHotWorld) moved = move.MoveKartWorld(run.first, run.last, offset, error);
      if (run.state == kHotTcp) moved = move.MoveKartTcp(run.first, run.last, offset, error);
      // Any error text marks each HOME point in the range as unchangeable and sets the run error.
      if (!error.empty()) {
        for (int line = run.first; line <= run.last; ++line) {
          if (!ToUpper(program.Record(line).Point1Name).ends_with("HOME")) continue;
          run.error = true;
          env.AddMessage(T("Hotedit"), msg::kHotEditPointNote, "HOME-P: " + T("ChangeNotPossible"));
        }
      }
      failed = !moved;
    }
    // A point that was not computed makes the confirmation say so.
    if (failed) run.error = true;
    run.log += std::string("New Points") + kHotCrLf;
    run.new_records.clear();
    for (int line = run.first; line <= run.last; ++line) {
      const LineRecord& record = program.Record(line);
      run.log += record.Point1Name + "==" + record.Point1Decl + kHotCrLf;
      run.new_records.push_back(record);
    }
    // The document keeps its old values until the controller takes new ones.
    for (int line = run.first; line <= run.last; ++line)
      program.EditRecord(line) = HotOldRecord(run, line);
    // Puts back the positions text saved before the move; the values reach it through the swaps
    // once the controller takes them.
    program.ReplaceSection(DatSection::kPositions, positions);
    // Needs new_records and old_records filled for the whole range, which the lines above ensure.
    HotCollectPoints(run);
  }
  // Only states ordered after kHotWorld get the calculation message.
  if (run.state > kHotWorld)
    env.AddMessage(T("Hotedit"), msg::kInputError, HotCalculationMessage(program, run, failed, T));

  run.calculated = true;
  run.changes_enabled = false;
  // Locks the fields once a calculation has finished.
  result.locked = true;
  return failed ? scope.Failed() : scope.Ok();
}

Outcome EnableHotEditChanges(Program& program, HotEditSession& session, CommandEnv& env) {
  const CommandScope scope(env);
  const HotTexts T(env);
  HotEditRun& run = session.run;
  if (!run.calculated) return scope.Refused();
  run.log += std::string("Enabling Changes") + kHotCrLf;
  // Limit states write nothing here; their values are stored at confirmation.
  if (!IsLimitState(run.state)) {
    for (int line = run.first; line <= run.last; ++line) {
      const LineRecord& now = run.new_records[static_cast<size_t>(line - run.first)];
      if (now.MotionNo <= 0 && HotOldRecord(run, line).TechCommand <= 0) continue;
      // A line with a motion but no new point 1 is logged and listed as missing, and it makes the
      // run fail.
      if (!now.Point1Decl.empty()) continue;
      run.error = true;
      const std::string number = std::to_string(now.MotionNo);
      run.log += number + " : " + kHotCrLf + " Point not exist" + kHotCrLf;
      env.AddMessage(T("Hotedit"), msg::kInputError, "Point not exist: " + number);
    }
    HotWritePass(program, run, env, true);
  }
  run.log += std::string("Changes Enabled") + kHotCrLf;
  run.changes_enabled = true;
  // Failed when any error so far is set, including errors from the calculation.
  Outcome outcome = scope.Finish(run.error ? Status::kFailed : Status::kOk);
  outcome.view.rebuild = true;
  return outcome;
}

Outcome DisableHotEditChanges(Program& program, HotEditSession& session, CommandEnv& env) {
  const CommandScope scope(env);
  HotEditRun& run = session.run;
  if (!run.open) return scope.Refused();
  run.log += std::string("Disabling Changes") + kHotCrLf;
  // Keeps this pass's errors apart from earlier ones: `kept` decides this outcome, while run.error
  // keeps both.
  const bool error_before = run.error;
  run.error = false;
  HotWritePass(program, run, env, false);
  const bool kept = run.error;
  run.error = error_before || kept;
  run.log += std::string("Changes Disabled") + kHotCrLf;
  run.changes_enabled = false;
  Outcome outcome = scope.Finish(kept ? Status::kFailed : Status::kOk);
  outcome.view.rebuild = true;
  // The cursor goes to the line after the range, at most LineCount.
  outcome.view.current = std::min(run.last + 1, program.LineCount());
  return outcome;
}

Outcome ConfirmHotEdit(Program& program, HotEditSession& session, CommandEnv& env,
                       const std::function<Outcome()>& save) {
  const CommandScope scope(env);
  const HotTexts T(env);
  HotEditRun& run = session.run;
  HotEditSettings& settings = session.settings;
  if (!run.calculated) return scope.Refused();
  // Writes every point again; the document changes only for points not yet at new.
  EnableHotEditChanges(program, session, env);
  // Written after enabling, so the log includes that pass.
  HotWriteLogFile(run.log);
  bool ok = !run.error;
  std::string result;
  if (IsLimitState(run.state)) {
    // In limit states, the result depends only on storing the limits, not on run.error.
    ok = StoreUserLimits(settings, run.state, run.fields, env).ok();
  } else if (run.state == kHotTts) {
    // Saves only an error-free TTS run, and only when a save callback is given.
    if (!run.error && save) ok = save().ok();
    const LineRecord& line = program.Record(run.corrected_line);
    const std::string name = run.corrected_kind == 2 ? line.Point2Name : line.Point1Name;
    result = T("Point") + " " + name + (run.error ? " not " : " ") + T("shifted");
    // The XYZ entries, trimmed and with commas turned into points, become the last TTS values.
    for (size_t k = 0; k < 3; ++k) settings.tts.last[k] = AllCommasToPoints(Trim(run.fields[k]));
    ++settings.tts_corrections;
  } else {
    if (!run.error) {
      const bool online = settings.only_tts;
      // Online TCP shifts are not cached; other error-free shifts update the online or offline
      // cache.
      if (!online || run.state != kHotTcp) {
        LimitCache& cache = online ? settings.online : settings.offline;
        for (size_t k = 0; k < 6; ++k) cache.last[k] = AllCommasToPoints(Trim(run.fields[k]));
        ++(online ? settings.online_corrections : settings.offline_corrections);
      }
    }
    const LineRecord& first = program.Record(run.first);
    if (run.first != run.last && !run.error) {
      result = T("Point") + " " + first.Point1Name + " " + T("To") + " " +
               program.Record(run.last).Point1Name + " " + T("shifted");
    } else {
      result = T("Point") + " " + first.Point1Name + (run.error ? " not " : " ") + T("shifted");
    }
  }
  if (!IsLimitState(run.state)) env.AddMessage(T("Hotedit"), msg::kInputError, result);
  HotClearMarks(run);
  Outcome outcome = scope.Finish(ok ? Status::kOk : Status::kFailed);
  // EndHotEdit closes the run, and its view flags replace the outcome's view.
  outcome.view = EndHotEdit(session).view;
  return outcome;
}

Outcome RestoreHotEdit(Program& program, HotEditSession& session, CommandEnv& env) {
  const CommandScope scope(env);
  const HotTexts T(env);
  HotEditRun& run = session.run;
  if (!run.open) return scope.Refused();
  // Writing the old values back decides both the message and the outcome.
  const bool restored = DisableHotEditChanges(program, session, env).ok();
  HotWriteLogFile(run.log);
  HotClearMarks(run);
  env.AddMessage(T("Hotedit"), msg::kInputError,
                 restored ? T("OldValuesRestored") : T("OldValuesRestored") + ": " + T("not_OK"));
  Outcome outcome = scope.Finish(restored ? Status::kOk : Status::kFailed);
  outcome.view = EndHotEdit(session).view;
  return outcome;
}

Outcome CancelHotEdit(Program& program, HotEditSession& session, CommandEnv& env) {
  const CommandScope scope(env);
  // A closed run has nothing to undo, so the result is a plain cancel.
  if (!session.run.open) return scope.Cancelled();
  const Outcome restored = RestoreHotEdit(program, session, env);
  // A restore that fails reports failure rather than a cancel.
  Outcome outcome = scope.Finish(restored.ok() ? Status::kCancelled : Status::kFailed);
  outcome.view = restored.view;
  return outcome;
}

Outcome EndHotEdit(HotEditSession& session) {
  HotEditRun& run = session.run;
  // Clears the flags so that a new OpenHotEdit can start. Records, points and the log stay until
  // OpenHotEdit resets the run.
  run.open = false;
  run.calculated = false;
  run.changes_enabled = false;
  run.tts_choice = 0;
  run.marked.clear();
  Outcome outcome;
  outcome.view.rebuild = true;
  outcome.view.keep_current_shown = true;
  return outcome;
}

}  // namespace velmora
