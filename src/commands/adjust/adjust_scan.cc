/*
 * Scans a cell's programs before a tool or base adjustment. ScanCell lists the files and keeps
 * programs that have both a .src and a .dat whose data file mentions E6POS. It reads each pair
 * and, through CollectPoints, gathers every Cartesian point a motion uses, with that motion's tool
 * and base numbers. Along the way it asks before long jobs, shows progress, and logs counts and
 * times as message lines. The mode picks the message key, message number and table prefix, and
 * ProgramsUsing later queries the filled AdjustScan by frame number.
 */
#include "commands/adjust/adjust_scan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "commands/adjust/adjust_files.h"
#include "commands/adjust/motion_numbers.h"
#include "commands/adjust/text_lines.h"
#include "geometry/tool_base_tables.h"
#include "program/dat_sections.h"

namespace velmora {
namespace {

bool IsCartesianType(std::string_view type) {
  const std::string upper = ToUpper(type);
  // Only these three Cartesian types are collected; axis-type points are left out.
  return upper == "E6POS" || upper == "E3POS" || upper == "POS";
}

std::string Minutes(double minutes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", minutes);
  return text;
}

double MinutesSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60.0;
}

// The auxiliary point of the circular motion in each top-level fold, by the fold's FDAT key
// and by its technology point key.
std::map<std::string, std::string> AuxiliaryPoints(const std::vector<TextLine>& src) {
  std::map<std::string, std::string> aux;
  int depth = 0;
  std::vector<std::string> keys;
  std::string circ_aux;
  for (const TextLine& line : src) {
    const std::string upper = ToUpper(Trim(line.text));
    if (upper.starts_with(";FOLD")) {
      if (depth++ == 0) {
        keys.clear();
        circ_aux.clear();
        if (IsNumberedFold(line.text)) keys.push_back(ToUpper(FoldPointKey(line.text)));
      }
    } else if (upper.starts_with(";ENDFOLD")) {
      // Stored only when the fold held a CIRC. Every key of that fold then maps to the CIRC's
      // auxiliary point.
      if (depth > 0 && --depth == 0 && !circ_aux.empty())
        for (const std::string& key : keys) aux[key] = circ_aux;
    } else if (depth > 0 && upper.starts_with("FDAT_ACT=F")) {
      // "FDAT_ACT=FP1" gives "P1"; dropping the F makes it match the keys that CollectPoints uses.
      keys.push_back(Trim(upper.substr(10)));
    } else if (depth > 0 && upper.starts_with("CIRC ")) {
      std::string first = Trim(upper.substr(5));
      // Keeps the first argument only, so "CIRC XP2,XP3" gives "XP2", which becomes "P2" once the
      // X is removed.
      first = first.substr(0, first.find_first_of(", \t"));
      if (first.starts_with("X")) first.erase(0, 1);
      circ_aux = first;
    }
  }
  return aux;
}

}  // namespace

std::string_view ModeKey(AdjustMode mode) {
  return mode == AdjustMode::kTcp ? "mnuTCPadj" : "FrameAdjust";
}

std::string_view ModeNumber(AdjustMode mode) {
  return mode == AdjustMode::kTcp ? msg::kTcpAdjust : msg::kBaseAdjust;
}

std::string_view TablePrefix(AdjustMode mode) {
  return mode == AdjustMode::kTcp ? "TOOL_DATA[" : "BASE_DATA[";
}

std::vector<std::string> BuildProgramList(const std::vector<std::string>& files,
                                          AdjustFiles& source, CommandEnv& env) {
  std::set<std::string> data_files;
  for (const std::string& file : files) {
    const std::string upper = ToUpper(file);
    // Upper-case base names of all .DAT files, for the pairing check below.
    if (upper.ends_with(".DAT")) data_files.insert(upper.substr(0, upper.size() - 4));
  }
  std::vector<std::string> programs;
  std::set<std::string> seen;
  for (const std::string& file : files) {
    const std::string upper = ToUpper(file);
    if (!upper.ends_with(".SRC")) continue;
    const std::string name = upper.substr(0, upper.size() - 4);
    // Programs with these four names are never listed for adjustment.
    if (name == "P00" || name == "A50" || name == "A20" || name == "A10") continue;
    // A program needs a .DAT in the list too. Names that differ only in case are counted once.
    if (!data_files.contains(name) || !seen.insert(name).second) continue;
    std::string dat;
    // A data file that cannot be read, or has no "E6POS" in any case, drops the program.
    if (source.Read(name + ".DAT", dat) && Contains(ToUpper(dat), "E6POS"))
      programs.push_back(name);
    // Lets pending events run between the reads of a long file list.
    env.progress.ProcessEvents();
  }
  return programs;
}

std::vector<AdjustPoint> CollectPoints(std::string_view program, std::string_view src_text,
                                       std::string_view dat_text) {
  const std::vector<TextLine> dat = SplitTextLines(dat_text);
  const std::vector<TextLine> src = SplitTextLines(src_text);
  // Cartesian declarations before ENDDAT by upper-case name; motions in file order.
  std::map<std::string, size_t> positions;
  struct Motion {
    std::string key;
    std::string_view line;
    NumberSource source;
  };
  std::vector<Motion> motions;
  for (size_t i = 0; i < dat.size(); ++i) {
    const DatLineKind kind = ClassifyDatLine(dat[i].text);
    if (kind == DatLineKind::kEnd) break;
    const DatStatement statement = ReadDatStatement(dat[i].text);
    if (!statement.declaration) continue;
    const std::string name = ToUpper(statement.name);
    if (kind == DatLineKind::kPosition && IsCartesianType(statement.keyword) &&
        Contains(dat[i].text, "{")) {
      positions.emplace(name, i);
    } else if (ToUpper(statement.keyword) == "FDAT" && name.starts_with("F")) {
      // "FP1" gives the motion key "P1"; the tool and base numbers are then read from this FDAT
      // line.
      motions.push_back({name.substr(1), dat[i].text, NumberSource::kFdat});
    }
  }
  for (const TextLine& line : src) {
    // Numbered folds in the source add their own motion entries, read with the fold's number keys.
    // A point used by both an FDAT and a fold is therefore collected once per entry.
    if (IsNumberedFold(line.text))
      motions.push_back({ToUpper(FoldPointKey(line.text)), line.text, NumberSource::kFold});
  }
  const std::map<std::string, std::string> aux = AuxiliaryPoints(src);
  std::vector<AdjustPoint> points;
  for (const Motion& motion : motions) {
    const AdjustMode tool_mode = AdjustMode::kTcp, base_mode = AdjustMode::kBase;
    auto tool = ReadMotionNumber(motion.line, NumberKey(motion.source, tool_mode));
    auto base = ReadMotionNumber(motion.line, NumberKey(motion.source, base_mode));
    // A motion lacking either its tool or its base number contributes no points.
    if (!tool || !base || motion.key.empty()) continue;
    std::vector<std::string> keys = {motion.key};
    // A circular motion also adjusts its auxiliary point, unless that point is the motion's own
    // key.
    if (auto found = aux.find(motion.key); found != aux.end() && found->second != motion.key)
      keys.push_back(found->second);
    for (const std::string& key : keys) {
      std::vector<size_t> found_lines;
      // For key "P1" this looks for the declarations "MP1", "XP1" and "P1"; the lines found are
      // then put in data-file order.
      for (const std::string& name : {"M" + key, "X" + key, key}) {
        if (auto at = positions.find(name); at != positions.end())
          found_lines.push_back(at->second);
      }
      std::sort(found_lines.begin(), found_lines.end());
      found_lines.erase(std::unique(found_lines.begin(), found_lines.end()), found_lines.end());
      for (size_t index : found_lines) {
        AdjustPoint point;
        point.declaration = std::string(dat[index].text);
        point.name = std::string(ReadDatStatement(dat[index].text).name);
        point.tool = *tool;
        point.base = *base;
        point.source = motion.source;
        point.program = std::string(program);
        point.motion = motion.key;
        points.push_back(std::move(point));
      }
    }
  }
  return points;
}

Outcome ScanCell(AdjustMode mode, AdjustFiles& source, CommandEnv& env, const AdjustDialog& dialog,
                 AdjustScan& scan) {
  CommandScope scope(env);
  const auto start = std::chrono::steady_clock::now();
  const std::string key(ModeKey(mode));
  // The scan is reset at the start. A cancel or refusal returns with whatever programs and points
  // were gathered up to then.
  scan = AdjustScan{};
  scan.mode = mode;
  env.AddMessage(env.AssistantText(key), ModeNumber(mode), env.AssistantText("On"));
  const ToolBaseLimits limits = ReadToolBaseLimits(env.controller);
  scan.frame_count = mode == AdjustMode::kTcp ? limits.MaxTool : limits.MaxBase;
  // A frame count below 1 refuses the scan before any file is listed.
  if (scan.frame_count < 1) {
    env.AddMessage(env.AssistantText(key), msg::kError, env.AssistantText("ErrShowVar"));
    return scope.Refused();
  }
  env.progress.Show(5);
  scan.files = source.List();
  env.progress.Show(8);
  std::vector<std::string> names = BuildProgramList(scan.files, source, env);
  env.progress.Show(20);
  const auto scan_start = std::chrono::steady_clock::now();
  int progress = 30;
  for (size_t i = 0; i < names.size(); ++i) {
    if (dialog.StopRequested()) return scope.Cancelled();
    std::string src, dat;
    source.Read(names[i] + ".SRC", src);
    source.Read(names[i] + ".DAT", dat);
    // Counted before the emptiness check, so a program whose files read empty is still listed with
    // its line count but gives no points and adds nothing to the total.
    const int lines = static_cast<int>(SplitTextLines(src).size());
    scan.programs.push_back({names[i], lines});
    if (!src.empty() && !dat.empty()) {
      scan.total_lines += lines;
      // The prompt estimates 50 lines per minute: a 500-line program shows "10.00" minutes.
      if (lines > 200) {
        const std::string prompt =
            names[i] + "(.src/.dat)\r\n" +
            env.AssistantTextWithParam("DlgDoCalculation", Minutes(lines / 50.0));
        if (!dialog.Ask(prompt, env.AssistantText("TcpAndBaseToDoInquiry"))) {
          return scope.Cancelled();
        }
        env.AddMessage(env.AssistantText(key), msg::kBaseAdjust, env.AssistantText("waiting....."));
      }
      std::vector<AdjustPoint> points = CollectPoints(names[i], src, dat);
      std::move(points.begin(), points.end(), std::back_inserter(scan.points));
    }
    if ((i + 1) % 4 == 0) {
      // Every fourth program advances the bar by 18 divided by the program count, at least 1. With
      // 6 programs it moves by 3; with 40 programs, 18/40 is 0 and it moves by 1. It wraps to 0
      // past 100.
      progress += std::max<int>(1, 18 / static_cast<int>(names.size()));
      if (progress > 100) progress = 0;
      env.progress.Show(progress);
    }
    env.progress.ProcessEvents();
  }
  if (dialog.StopRequested()) return scope.Cancelled();
  env.AddMessage(env.AssistantText(key), msg::kBaseAdjust,
                 env.AssistantText("TcpAndBaseTotalFile") +
                     "(*.src/*.dat): " + std::to_string(2 * scan.programs.size()));
  env.AddMessage(
      env.AssistantText(key), msg::kBaseAdjust,
      env.AssistantText("TcpAndBaseTotalpoints") + ": " + std::to_string(scan.total_lines));
  env.AddMessage(
      env.AssistantText(key), msg::kBaseAdjust,
      env.AssistantText("TcpAndBaseTotaltime") + "(min): " + Minutes(MinutesSince(scan_start)));
  if (scan.total_lines > 1000) {
    // The whole-cell estimate uses 1000 lines per minute for TCP and 60 for base: 3000 lines give
    // "3.00" and "50.00" minutes.
    const double minutes =
        mode == AdjustMode::kTcp ? scan.total_lines / 1000.0 : scan.total_lines / 60.0;
    const std::string prompt = env.AssistantTextWithParam("DlgDoCalculation", Minutes(minutes));
    if (!dialog.Ask(prompt, env.AssistantText("TcpAndBaseToDoInquiry"))) return scope.Cancelled();
    env.AddMessage(env.AssistantText(key), msg::kBaseAdjust, env.AssistantText("waiting....."));
  }
  env.progress.Show(100);
  env.AddMessage(
      env.AssistantText(key), msg::kBaseAdjust,
      env.AssistantText("TcpAndBaseTotaltime") + "(min): " + Minutes(MinutesSince(start)));
  return scope.Ok();
}

std::vector<std::string> ProgramsUsing(const AdjustScan& scan, int number) {
  std::vector<std::string> names;
  for (const AdjustPoint& point : scan.points) {
    // AdjustPoint::Number picks the tool or base number by the scan's mode. Each program name is
    // added once, in the order of its first matching point.
    if (point.Number(scan.mode) != number) continue;
    if (std::find(names.begin(), names.end(), point.program) == names.end())
      names.push_back(point.program);
  }
  return names;
}

}  // namespace velmora
