/*
 * Reads, for each record of a marked block, the motion values that block change shows and edits.
 * BlockEntries parses every record in the clamped range and passes it to ReadBlockEntry.
 * ReadBlockEntry fills point, type and syntax for any record, but reads velocity, acceleration,
 * approximation, tool, base and ipo only for Syntax 2 motions. ReadVelAcc takes the velocity from
 * the inline-form parameter list of the fold line and the acceleration from the ACC component of
 * the motion data. ReferenceEntry then picks the first entry whose values can stand for the block.
 */
#include "commands/blockchange/block_entries.h"

#include <algorithm>
#include <cmath>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "commands/blockchange/inline_form.h"
#include "geometry/tool_base_tables.h"
#include "program/line_record.h"
#include "program/motion.h"
#include "program/program.h"
#include "program/text_view.h"

namespace velmora {

bool IsHomePoint(const std::string& point) {
  // The test is a substring test on the upper-cased name, so "home", "HOME1" and "XHOME" all
  // count.
  return Contains(ToUpper(point), "HOME");
}

void ReadVelAcc(const LineRecord& record, BlockEntry& entry, CommandEnv& env) {
  const std::string_view line = FirstLine(record.Text);
  size_t length = 0;
  const size_t vel = InlineParameter(line, record.MotionType == kCirc ? 6 : 5, &length);
  // A parameter that is not found leaves an empty view, which takes the same error path as a
  // non-numeric value.
  const std::string_view value =
      vel == kNpos ? std::string_view() : TrimView(line.substr(vel, length));
  if (value.empty() || !IsNumeric(value)) {
    env.AddMessage(env.AssistantText("BlockChange"), msg::kError,
                   env.AssistantText("ErrorReadVel"));
    entry.EntryVel = -1;
  } else {
    entry.EntryVel = ReadNumber(value);
  }
  // Acceleration starts at -1 and keeps it when either ACC or the ",", ")" or "}" ending its value
  // is missing.
  entry.EntryAcc = -1;
  const std::string_view data = record.MotionData;
  const size_t acc = ComponentValueStart(data, "ACC");
  if (acc == kNpos) return;
  const size_t end = data.find_first_of(",)}", acc);
  if (end == kNpos) return;
  const double number = ReadNumber(data.substr(acc, end - acc));
  // Rounded, then clamped to fit int16_t: 150.6 gives 151, 40000 gives 32767, and -5 gives -1.
  entry.EntryAcc = static_cast<int16_t>(std::clamp(std::round(number), -1.0, 32767.0));
}

BlockEntry ReadBlockEntry(Program& program, int k, CommandEnv& env) {
  // ReadVelAcc uses the record's MotionType and MotionData, so the record is parsed before any
  // field is read.
  ParseMotionRecord(program, k, env.controller);
  const LineRecord& record = program.Record(k);
  BlockEntry entry;
  entry.record = k;
  entry.EntryPoint = record.Point1Name;
  entry.EntryType = MotionTypeOf(program, record.Text);
  entry.Syntax = record.Syntax;
  if (record.Syntax != 2 || entry.EntryType == kNoMotion) return entry;
  ReadVelAcc(record, entry, env);
  size_t begin = 0;
  const std::string_view title = FoldTitlePart(FirstLine(record.Text), &begin);
  // CONT counts only as a whole word of the title, so "CONTX" does not count; the result is kept
  // as the text "TRUE" or "FALSE".
  entry.EntryCont = FindWord(title, "CONT") != kNpos ? "TRUE" : "FALSE";
  const ToolBaseIpo tool = ParseToolText(record.MotionData);
  entry.EntryTool = tool.tool;
  entry.EntryBase = tool.base;
  entry.EntryIpo = tool.ipo;
  return entry;
}

std::vector<BlockEntry> BlockEntries(Program& program, RecordRange range, CommandEnv& env) {
  std::vector<BlockEntry> entries;
  // The range is clamped to 1..LineCount, so only existing records are read; an empty or inverted
  // range gives no entries.
  const int first = std::max(range.first, 1);
  const int last = std::min(range.last, program.LineCount());
  for (int k = first; k <= last; ++k) entries.push_back(ReadBlockEntry(program, k, env));
  return entries;
}

size_t ReferenceEntry(const std::vector<BlockEntry>& entries) {
  // Only a motion block change can rewrite gives the values: a user-technology motion has
  // none to show.
  for (size_t i = 0; i < entries.size(); ++i) {
    const BlockEntry& entry = entries[i];
    if (entry.EntryType >= kPtp && entry.EntryType <= kCirc && entry.Syntax == 2 &&
        !IsHomePoint(entry.EntryPoint))
      return i;
  }
  return entries.size();
}

}  // namespace velmora
