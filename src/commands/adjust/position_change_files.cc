/*
 * Builds the texts exchanged with the position-change routine and puts its answer back into data
 * text. WriteChgPosConfig reads the source frame and both interpolation modes from the controller
 * and produces the configuration, WritePointFile gathers the declarations to convert, and
 * RunPositionChange stores both in the working files, calls chg_pos_SIRL_file and writes a log.
 * ReadConvertedPoints groups the answer's declarations by program and name, and
 * ApplyPositionChange swaps them into each data text. The three working files have fixed names, so
 * each run overwrites the previous one until RemoveWorkingFiles deletes them.
 */
#include "commands/adjust/position_change_files.h"

#include <algorithm>
#include <cmath>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "base/var_access.h"
#include "commands/adjust/text_lines.h"
#include "geometry/robotmath/aggregate_parser.h"
#include "geometry/robotmath/position_change.h"
#include "program/dat_sections.h"

namespace velmora {
namespace fs = std::filesystem;
namespace {

// The zero frame as the configuration lines carry it, with integer zeros, unlike kZeroFrameText.
constexpr std::string_view kZeroConfigFrame = "{X 0, Y 0, Z 0, A 0, B 0, C 0}";
constexpr std::string_view kProgramHeader = ";PROGRAM NAME: ";

// The controller variable that holds the interpolation type of a table entry, completed with the
// number and "]".
std::string TypePrefix(AdjustMode mode) {
  return mode == AdjustMode::kTcp ? "TOOL_TYPE[" : "BASE_TYPE[";
}

// Only E6POS, E3POS and POS declarations count, compared in upper case; other position kinds are
// neither sent to the routine nor replaced.
bool IsCartesianDecl(std::string_view line) {
  if (ClassifyDatLine(line) != DatLineKind::kPosition) return false;
  const std::string type = ToUpper(ReadDatStatement(line).keyword);
  return type == "E6POS" || type == "E3POS" || type == "POS";
}

// The interpolation mode of table entry n: "#BASE" or "#TCP"; empty (with the reason listed)
// when it cannot be read or is neither.
std::string ReadIpoMode(CommandEnv& env, AdjustMode mode, int n, std::string_view line_key) {
  // Entry 0 is taken as a base-interpolated frame without asking the controller.
  if (n == 0) return "#BASE";
  const std::string key(ModeKey(mode));
  std::string answer;
  if (!env.controller ||
      !env.controller->ShowVar(TypePrefix(mode) + std::to_string(n) + "]", answer)) {
    env.AddMessage(env.AssistantText(key), msg::kError, env.AssistantText("ErrShowVar"));
    return {};
  }
  const std::string type = ToUpper(AnswerValue(answer));
  // "#NONE" is treated like "#BASE".
  if (Contains(type, "#BASE") || Contains(type, "#NONE")) return "#BASE";
  if (Contains(type, "#TCP")) {
    env.AddMessage(env.AssistantText(key), msg::kError,
                   Trim(type) + ", " + std::string(line_key) + " = #TCP");
    return "#TCP";
  }
  env.AddMessage(env.AssistantText(key), msg::kError,
                 Trim(type) + ", " + std::string(line_key) + " = ");
  return {};
}

}  // namespace

// Keeps the controller's answer from its first "X " on and puts "{" in front, so any type prefix
// is dropped; an answer without "X " fails with `text` left empty.
bool ReadFrameText(VarAccess* controller, AdjustMode mode, int n, std::string& text) {
  text.clear();
  if (n == 0) {
    text = kZeroFrameText;
    return true;
  }
  std::string answer;
  if (!controller ||
      !controller->ShowVar(std::string(TablePrefix(mode)) + std::to_string(n) + "]", answer))
    return false;
  const std::string value = AnswerValue(answer);
  const size_t x = value.find("X ");
  if (x == std::string::npos) return false;
  text = "{" + value.substr(x);
  return true;
}

// The six values are looked up by key, so their order in the text does not matter; a missing key,
// a non-number or an infinite or NaN value fails, and `values` may then be partly written.
bool ParseFrameText(std::string_view text, double values[6]) {
  AggregateParser parsed;
  if (!parsed.Parse(text)) return false;
  const char* keys[] = {"X", "Y", "Z", "A", "B", "C"};
  for (int i = 0; i < 6; ++i) {
    const AggregateItem* item = parsed.Find(keys[i]);
    if (!item || !ParseNumber(item->value, &values[i]) || !std::isfinite(values[i])) return false;
  }
  return true;
}

// Each box is trimmed and its commas become points, e.g. "1,5" gives "X 1.5"; the boxes are not
// checked here.
std::string TargetFrameText(const std::string (&boxes)[6]) {
  const char* keys[] = {"X ", ",Y ", ",Z ", ",A ", ",B ", ",C "};
  std::string text = "{";
  for (int i = 0; i < 6; ++i) text += keys[i] + ReplaceAll(Trim(boxes[i]), ",", ".");
  return text + "}";
}

// Steps run in order: old frame, target frame, old mode, new mode; the first failure lists its
// reason and returns with `config` empty. In TCP mode the frames go into the tool lines and the
// base lines get zeros, in base mode the other way round; the robroot frames are always zero.
bool WriteChgPosConfig(CommandEnv& env, AdjustMode mode, int source, int target,
                       std::string_view target_frame, std::string& config) {
  config.clear();
  const std::string key(ModeKey(mode));
  std::string old_frame;
  if (!ReadFrameText(env.controller, mode, source, old_frame)) {
    env.AddMessage(env.AssistantText(key), msg::kError, env.AssistantText("ErrShowVar"));
    return false;
  }
  double values[6];
  if (!ParseFrameText(target_frame, values)) {
    env.AddMessage(env.AssistantText(key), msg::kInputError, std::string(target_frame));
    return false;
  }
  const std::string old_ipo = ReadIpoMode(env, mode, source, "old_ipo_mode");
  if (old_ipo.empty()) return false;
  const std::string new_ipo = ReadIpoMode(env, mode, target, "new_ipo_mode");
  if (new_ipo.empty()) return false;
  const std::string zero(kZeroConfigFrame), frame(target_frame);
  const bool tcp = mode == AdjustMode::kTcp;
  const std::string lines[] = {"old_base = " + (tcp ? zero : old_frame),
                               "new_base = " + (tcp ? zero : frame),
                               "",
                               "old_tool = " + (tcp ? old_frame : zero),
                               "new_tool = " + (tcp ? frame : zero),
                               "",
                               "old_robroot = " + zero,
                               "new_robroot = " + zero,
                               "",
                               "old_ipo_mode = " + old_ipo,
                               "new_ipo_mode = " + new_ipo};
  // Every line, the blank separators included, ends in "\r\n".
  for (const std::string& line : lines) config += line + "\r\n";
  return true;
}

// A header line is written each time the program differs from the previous point's, even when none
// of its points is written, so `points` is expected to be grouped by program. Duplicates are
// detected by program and upper-case name, and the first declaration is kept.
std::string WritePointFile(const std::vector<AdjustPoint>& points, AdjustMode mode, int source,
                           const std::vector<std::string>& selected) {
  std::string text;
  const std::string* previous = nullptr;
  std::set<std::pair<std::string, std::string>> written;
  for (const AdjustPoint& point : points) {
    if (!previous || *previous != point.program) {
      text += std::string(kProgramHeader) + point.program + "\r\n";
      previous = &point.program;
    }
    if (point.Number(mode) != source) continue;
    if (std::find(selected.begin(), selected.end(), point.program) == selected.end()) continue;
    if (!written.insert({point.program, ToUpper(point.name)}).second) continue;
    text += point.declaration + "\r\n";
  }
  return text;
}

PositionChangeFiles WorkingFiles() {
  const fs::path folder = TempFolder();
  return {folder / ".velmora-adjust-config.txt", folder / ".velmora-adjust-points.txt",
          folder / ".velmora-adjust-result.txt"};
}

void RemoveWorkingFiles() {
  const PositionChangeFiles files = WorkingFiles();
  std::error_code ec;
  for (const fs::path& file : {files.config, files.points, files.result}) fs::remove(file, ec);
}

std::string RunPositionChange(std::string_view config, std::string_view points) {
  const PositionChangeFiles files = WorkingFiles();
  std::error_code ec;
  // Errors creating the folder are ignored; the writes below are attempted regardless.
  fs::create_directories(files.config.parent_path(), ec);
  WriteBytesAtomically(files.config, config);
  WriteBytesAtomically(files.points, points);
  bool any_point = false;
  for (const TextLine& line : SplitTextLines(points))
    if (IsCartesianDecl(line.text)) any_point = true;
  std::string result(points);
  if (any_point) {
    // The routine's answer is as long as it needs; the buffer is sized to what it can return
    // (every number of a line may grow) and read up to its NUL.
    result.clear();
    // For a 1000-byte point text the sizes tried are 6096, 24384 and 97536; the next, 390144,
    // passes the 129536 limit, so the result stays empty when no buffer held a NUL.
    for (size_t size = points.size() * 2 + 4096; size <= points.size() * 64 + 65536; size *= 4) {
      std::string buffer(size, ' ');
      chg_pos_SIRL_file(buffer, points, config);
      const size_t nul = buffer.find('\0');
      if (nul == std::string::npos) continue;  // did not fit: a larger buffer
      result = buffer.substr(0, nul);
      break;
    }
  }
  WriteBytesAtomically(files.result, result);
  // The log is rewritten on every run, also when the routine was not called.
  std::string log = "old text:\r\n\r\n" + std::string(points) + "\r\nreferenz Point:\r\n\r\n" +
                    std::string(config) + "\r\nnew point:\r\n\r\n" + result;
  fs::create_directories(TemplatesFolder(), ec);
  WriteBytesAtomically(TemplatesFolder() / "tcp-base.log", log);
  return result;
}

// Lines before the first ";PROGRAM NAME: " header are ignored; a later declaration of the same
// name in one program replaces the earlier one.
ConvertedPoints ReadConvertedPoints(std::string_view answer) {
  ConvertedPoints converted;
  std::map<std::string, std::string>* current = nullptr;
  for (const TextLine& line : SplitTextLines(answer)) {
    const std::string upper = ToUpper(line.text);
    if (upper.starts_with(kProgramHeader)) {
      // The header is matched on the upper-cased line, so the program key is upper case too.
      current = &converted[Trim(upper.substr(kProgramHeader.size()))];
      continue;
    }
    if (!current || !IsCartesianDecl(line.text)) continue;
    (*current)[ToUpper(ReadDatStatement(line.text).name)] = std::string(line.text);
  }
  return converted;
}

std::string ApplyPositionChange(std::string_view dat_text,
                                const std::map<std::string, std::string>& converted,
                                std::set<std::string>* replaced) {
  std::string text;
  // One eighth extra room allows for converted lines longer than the originals.
  text.reserve(dat_text.size() + dat_text.size() / 8);
  bool ended = false;
  for (const TextLine& line : SplitTextLines(dat_text)) {
    // Once the END line is reached no later declaration is replaced.
    if (!ended && ClassifyDatLine(line.text) == DatLineKind::kEnd) ended = true;
    if (!ended && IsCartesianDecl(line.text)) {
      const std::string name = ToUpper(ReadDatStatement(line.text).name);
      auto found = converted.find(name);
      // With `replaced` given, a name is replaced only at its first declaration; without it, every
      // declaration of that name is replaced.
      if (found != converted.end() && (!replaced || !replaced->contains(name))) {
        text += found->second;
        text += line.end;
        if (replaced) replaced->insert(name);
        continue;
      }
    }
    text += line.text;
    text += line.end;
  }
  return text;
}

}  // namespace velmora
