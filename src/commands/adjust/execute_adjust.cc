/*
 * Carries out a TCP or base adjustment in stages that all finish before the first write. It checks
 * the target frame, builds the conversion setup and the new configuration text, then re-reads the
 * selected programs and converts their points on the source number in one run. Motion numbers,
 * fold titles and declarations are then rewritten in memory. Only a complete result reaches the
 * writes, and a failed write puts the old texts back.
 */
#include "commands/adjust/execute_adjust.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "commands/adjust/adjust_files.h"
#include "commands/adjust/motion_numbers.h"
#include "commands/adjust/position_change_files.h"
#include "commands/adjust/text_lines.h"
#include "program/dat_sections.h"

namespace velmora {
namespace {

// A text split into lines with each line's own ending kept beside it, so Join gives back the input
// byte for byte when no line was edited.
struct EditableText {
  std::vector<std::string> lines;
  std::vector<std::string> ends;

  explicit EditableText(std::string_view text) {
    for (const TextLine& line : SplitTextLines(text)) {
      lines.emplace_back(line.text);
      ends.emplace_back(line.end);
    }
  }
  std::string Join() const {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + ends[i];
    return text;
  }
};

// One program carried through the pass: the texts as read serve the rollback, the new texts the
// writes, and points holds only its points on the source number.
struct ProgramWork {
  std::string name;
  std::string src, dat;          // as read
  std::string new_src, new_dat;  // as to be written
  std::vector<AdjustPoint> points;
  ProgramChange change;
};

// Changes the number of one motion in the program's texts and relabels its fold. False when
// its motion line does not hold the source number (then nothing is changed).
bool ChangeMotion(const AdjustRequest& request, const AdjustPoint& point, EditableText& src,
                  EditableText& dat) {
  const int s = request.source, t = request.target;
  if (point.source == NumberSource::kFdat) {
    const std::string fdat = "F" + point.motion;
    for (std::string& line : dat.lines) {
      if (ClassifyDatLine(line) == DatLineKind::kEnd) break;
      const DatStatement statement = ReadDatStatement(line);
      if (!statement.declaration || !EqualsNoCase(statement.keyword, "FDAT") ||
          !EqualsNoCase(statement.name, fdat))
        continue;
      // An FDAT whose number is not the source number fails the whole motion, and the DAT line is
      // left as it was.
      if (!ChangeMotionNumber(line, point.source, request.mode, s, t)) return false;
      // The fold of the motion that uses this FDAT shows the number in its title.
      int depth = 0;
      size_t fold_line = 0;
      // depth counts nested folds and fold_line keeps the line of the outermost open fold, so that
      // fold's title is relabelled for each FDAT_ACT line inside it; an FDAT_ACT outside every
      // fold relabels nothing.
      for (size_t i = 0; i < src.lines.size(); ++i) {
        const std::string upper = ToUpper(Trim(src.lines[i]));
        if (upper.starts_with(";FOLD")) {
          if (depth++ == 0) fold_line = i;
        } else if (upper.starts_with(";ENDFOLD")) {
          if (depth > 0) --depth;
        } else if (depth > 0 && upper.starts_with("FDAT_ACT=") &&
                   Trim(upper.substr(9)) == ToUpper(fdat)) {
          RelabelFold(src.lines[fold_line], request.mode, s, t);
        }
      }
      return true;
    }
    return false;
  }
  // Fold motions: every numbered fold with this point key whose number field holds the source
  // number is changed; the result is false only when none was.
  bool changed = false;
  for (std::string& line : src.lines) {
    if (!IsNumberedFold(line) || !EqualsNoCase(FoldPointKey(line), point.motion)) continue;
    if (!ChangeMotionNumber(line, point.source, request.mode, s, t)) continue;
    RelabelFold(line, request.mode, s, t);
    changed = true;
  }
  return changed;
}

}  // namespace

// Only the first line that starts, ignoring case, with the head and then an equals sign is
// replaced. The closing bracket in the head keeps TOOL_DATA[1] from matching TOOL_DATA[10].
// Example: "  tool_data[2] = {X 0}" with n 2 becomes "  TOOL_DATA[2]=" + frame, with indentation
// and line ending kept.
bool SetConfigFrame(std::string_view config, AdjustMode mode, int n, std::string_view frame,
                    std::string& result) {
  const std::string head = std::string(TablePrefix(mode)) + std::to_string(n) + "]";
  result.clear();
  bool found = false;
  for (const TextLine& line : SplitTextLines(config)) {
    const std::string upper = ToUpper(Trim(line.text));
    if (!found && upper.starts_with(head) && Trim(upper.substr(head.size())).starts_with("=")) {
      const size_t indent = line.text.find_first_not_of(" \t");
      result += std::string(line.text.substr(0, indent)) + head + "=" + std::string(frame);
      result += line.end.empty() ? std::string_view() : line.end;
      found = true;
      continue;
    }
    result += line.text;
    result += line.end;
  }
  return found;
}

Outcome ExecuteTcpBaseAdjust(const AdjustRequest& request, AdjustFiles& files, CommandEnv& env,
                             const AdjustDialog& dialog, AdjustReport* report) {
  CommandScope scope(env);
  const std::string key(ModeKey(request.mode));
  const std::string_view number = ModeNumber(request.mode);
  const std::string title = env.AssistantText(key);
  auto not_executed = [&] {
    env.AddMessage(title, number,
                   env.AssistantText("error") + ", " + env.AssistantText("not execution"));
  };
  if (report) *report = AdjustReport{};
  env.progress.Show(15);

  double values[6];
  if (!ParseFrameText(request.target_frame, values)) {
    env.AddMessage(title, msg::kInputError, request.target_frame);
    not_executed();
    return scope.Refused();
  }
  // The null frame is no table entry: only the null frame can be its target.
  if (request.target == 0 && std::any_of(values, values + 6, [](double v) { return v != 0; })) {
    env.AddMessage(title, msg::kInputError, "0: " + request.target_frame);
    not_executed();
    return scope.Refused();
  }

  // The configuration first: without it nothing is to be changed.
  std::string config;
  // config receives the conversion setup that RunPositionChange uses below; a failure here ends
  // the pass before any program is read.
  if (!WriteChgPosConfig(env, request.mode, request.source, request.target, request.target_frame,
                         config)) {
    not_executed();
    return scope.Failed();
  }
  std::string old_config_file, new_config_file;
  // Target 0 has no table line, so the configuration file is neither read nor changed. For a
  // positive target the file must read, be non-empty and hold the target's line.
  if (request.target > 0) {
    if (!files.ReadConfig(old_config_file) || old_config_file.empty() ||
        !SetConfigFrame(old_config_file, request.mode, request.target, request.target_frame,
                        new_config_file)) {
      env.AddMessage(title, msg::kError,
                     files.ConfigName() + ": " + std::string(TablePrefix(request.mode)) +
                         std::to_string(request.target) + "]");
      not_executed();
      return scope.Refused();
    }
  }
  env.progress.Show(30);

  // Every program read and its points collected anew.
  std::vector<ProgramWork> work;
  std::vector<AdjustPoint> all_points;
  for (const std::string& name : request.programs) {
    // A stop is honoured between programs, while nothing has been written yet.
    if (dialog.StopRequested()) {
      env.AddMessage(title, number, env.AssistantText("mnuExit"));
      return scope.Cancelled();
    }
    ProgramWork program;
    program.name = ToUpper(name);
    if (!files.Read(program.name + ".SRC", program.src) || program.src.empty() ||
        !files.Read(program.name + ".DAT", program.dat) || program.dat.empty()) {
      env.AddMessage(title, msg::kError, env.AssistantText("ErrorReadingFile") + program.name);
      not_executed();
      return scope.Refused();
    }
    std::vector<AdjustPoint> points = CollectPoints(program.name, program.src, program.dat);
    // all_points keeps every point of every program whatever its number, while the program keeps
    // only its points on the source number; a program with none leaves the work and the report.
    all_points.insert(all_points.end(), points.begin(), points.end());
    for (AdjustPoint& point : points)
      if (point.Number(request.mode) == request.source) program.points.push_back(std::move(point));
    if (!program.points.empty()) work.push_back(std::move(program));
    env.progress.ProcessEvents();
  }
  env.progress.Show(40);

  // The conversion of every point on the source number.
  std::vector<std::string> selected;
  for (const ProgramWork& program : work) selected.push_back(program.name);
  const std::string point_text = WritePointFile(all_points, request.mode, request.source, selected);
  env.progress.Show(50);
  const ConvertedPoints converted = ReadConvertedPoints(RunPositionChange(config, point_text));
  env.progress.Show(60);

  // The new texts.
  bool complete = true;
  for (ProgramWork& program : work) {
    EditableText src(program.src), dat(program.dat);
    // Several points can share one motion, since a circular motion's auxiliary points carry their
    // motion's numbers. Each motion, keyed by number source and upper-case key, is changed once.
    std::set<std::pair<int, std::string>> motions_done;
    std::map<std::string, std::string> program_points;
    const auto found = converted.find(program.name);
    for (const AdjustPoint& point : program.points) {
      const std::string name = ToUpper(point.name);
      // With source equal to target no motion line changes; only the declarations are converted.
      if (request.source != request.target &&
          motions_done.insert({static_cast<int>(point.source), ToUpper(point.motion)}).second) {
        if (!ChangeMotion(request, point, src, dat)) {
          env.AddMessage(title, msg::kError, program.name + ": " + point.name);
          complete = false;
          continue;
        }
        ++program.change.motions;
      }
      // converted is looked up by upper-case program and point name; a point missing from it makes
      // the pass incomplete.
      if (found == converted.end() || !found->second.contains(name)) {
        env.AddMessage(title, msg::kError, program.name + ": " + point.name);
        complete = false;
        continue;
      }
      program_points[name] = found->second.at(name);
    }
    std::set<std::string> replaced;
    // replaced receives the names ApplyPositionChange actually rewrote; fewer than requested makes
    // the pass incomplete.
    program.new_dat = ApplyPositionChange(dat.Join(), program_points, &replaced);
    program.new_src = src.Join();
    program.change.name = program.name;
    program.change.points = static_cast<int>(replaced.size());
    if (replaced.size() != program_points.size()) complete = false;
  }
  // Any error above refuses the pass with every file untouched, because the new texts exist only
  // in memory.
  if (!complete) {
    not_executed();
    return scope.Refused();
  }
  if (dialog.StopRequested()) {
    env.AddMessage(title, number, env.AssistantText("mnuExit"));
    return scope.Cancelled();
  }

  // The writes: program by program, then the frame; a failure puts back what was written.
  auto unit_of = [](const ProgramWork& program, bool new_texts) {
    std::vector<ProgramFileText> unit;
    const std::string& dat = new_texts ? program.new_dat : program.dat;
    const std::string& src = new_texts ? program.new_src : program.src;
    unit.push_back({program.name + ".DAT", dat});
    if (program.new_src != program.src) unit.push_back({program.name + ".SRC", src});
    return unit;
  };
  // Writes back the old texts of programs marked written; one that cannot be written back stays
  // marked, so the report shows it as changed.
  auto roll_back = [&](size_t count) {
    for (size_t i = 0; i < count; ++i) {
      if (!work[i].change.written) continue;
      if (files.WriteUnit(unit_of(work[i], false))) {
        work[i].change.written = false;
      } else {
        env.AddMessage(title, msg::kError, env.AssistantText("ErrorWritingFile") + work[i].name);
      }
    }
  };
  auto finish_report = [&] {
    if (!report) return;
    for (const ProgramWork& program : work) report->programs.push_back(program.change);
  };
  std::vector<std::vector<ProgramFileText>> units;
  for (const ProgramWork& program : work) units.push_back(unit_of(program, true));
  const std::vector<bool> written = files.WriteUnits(units);
  if (std::find(written.begin(), written.end(), false) != written.end()) {
    for (size_t i = 0; i < work.size(); ++i) {
      work[i].change.written = written[i];
      if (!written[i])
        env.AddMessage(title, msg::kError, env.AssistantText("ErrorWritingFile") + work[i].name);
    }
    roll_back(work.size());
    finish_report();
    not_executed();
    return scope.Failed();
  }
  for (ProgramWork& program : work) program.change.written = true;
  // The configuration goes last and only when its text changed. If it cannot be written, every
  // program is put back so none is left on the target number without its frame.
  if (request.target > 0 && new_config_file != old_config_file &&
      !files.WriteConfig(new_config_file)) {
    env.AddMessage(title, msg::kError, env.AssistantText("ErrorWritingFile") + files.ConfigName());
    roll_back(work.size());
    finish_report();
    not_executed();
    return scope.Failed();
  }
  // config_written is true for any positive target, even when the new text equalled the old and no
  // write was made.
  if (report) report->config_written = request.target > 0;
  finish_report();
  for (const ProgramWork& program : work) {
    env.AddMessage(title, number,
                   program.name + ": " + std::to_string(program.change.points) + " " +
                       env.AssistantText("TcpAndBaseTotalpoints"));
  }
  env.progress.Show(100);
  env.AddMessage(title, number, env.AssistantText("ok") + ", " + env.AssistantText("success"));
  Outcome outcome = scope.Ok();
  outcome.view.rebuild = true;
  return outcome;
}

}  // namespace velmora
