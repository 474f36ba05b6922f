/*
 * Builds the records that Paste and Reverse path insert. PasteNames starts its counters at the
 * first free numbers in the data file and keeps a DeclaredNames set. RenamedMotion draws from it
 * to give a motion new point names, declare them and rename its motion data. UnchangedCopy and
 * DeclareOwnData cover records that keep their names. InsertPasted then places the vector and
 * reads the motions again against the grown data file.
 */
#include "commands/edit/pasted_motion.h"

#include <algorithm>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "commands/edit/declare.h"
#include "commands/edit/record_range.h"
#include "commands/edit/rename.h"
#include "program/declarations.h"
#include "program/folds.h"
#include "program/loader.h"
#include "program/motion.h"
#include "program/program.h"

namespace velmora {
namespace {

bool IsHome(std::string_view name) {
  return EqualsNoCase(name, "XHOME");
}

// A HOME motion without motion data refers to its frame data as FHOME.
void FixHomeFrameReference(LineRecord& record, std::string_view original_point) {
  if (!IsHome(original_point) || !record.MotionData.empty()) return;
  // Positions found in the upper-case copy are used on the original text; upper-casing keeps the
  // length, so the offsets match.
  const std::string upper = ToUpper(record.Text);
  if (record.Syntax == 1) {
    const size_t at = upper.find("FXHOME");
    if (at != std::string::npos) record.Text.replace(at, 6, "FHOME");
  } else {
    const size_t at = upper.find("FHOME");
    if (at != std::string::npos) record.Text.replace(at, 5, "FHOME");
  }
}

void ClearMasters(LineRecord& record) {
  // New points have no master declarations; the originals' masters stay with the originals.
  record.MasterDecl1.clear();
  record.MasterDecl2.clear();
  record.MasterName1.clear();
  record.MasterName2.clear();
  record.MasterPos1 = {};
}

// Renames one point of the record; the old name is returned for the motion-data renaming.
std::string RenamePoint(Program& program, CommandEnv& env, LineRecord& record, std::string& name,
                        std::string& declaration, std::string_view value, PasteNames& names) {
  // `name` refers into the record and is overwritten below, so the old name is kept first.
  const std::string old_name = name;
  // XHOME keeps its name; only its declaration text takes the new value, and nothing is declared
  // for it.
  if (IsHome(name)) {
    declaration = name + "=" + std::string(value);
    return old_name;
  }
  name = names.NextPoint(record.Syntax);
  declaration = name + "=" + std::string(value);
  // The record's texts are renamed before the declaration is appended under the new name.
  RenamePointInSection(old_name, name, record);
  DeclarePoint(program, env, names.declared(), declaration);
  return old_name;
}

}  // namespace

PasteNames::PasteNames(const Program& program, std::string_view letter)
    : letter_(letter),
      next_point_(NextPointNumber(program, letter)),
      data_(NextMotionDataNumbers(program)),
      declared_(program) {}

std::string PasteNames::NextPoint(int syntax) {
  // With letter "C" and counter 7, syntax 2 gives "XC7" and any other syntax gives "C7"; the
  // counter then stands at 8.
  return (syntax == 2 ? "X" : "") + letter_ + std::to_string(next_point_++);
}

LineRecord RenamedMotion(Program& program, CommandEnv& env, const LineRecord& base,
                         std::string_view value, PasteNames& names) {
  LineRecord record = base;
  // Marked modified so that the copy counts as changed, not as the original.
  record.Modified = true;
  ClearMasters(record);
  // The old names are kept for RenameMotionData, which looks up the data names built from them,
  // and for the XHOME test below.
  std::string old1 = record.Point1Name, old2 = record.Point2Name;
  if (!record.Point1Name.empty()) {
    RenamePoint(program, env, record, record.Point1Name, record.Point1Decl, value, names);
  }
  // The auxiliary point takes its value from the base's own Point2Decl, not from `value`.
  if (!record.Point2Name.empty() && !IsHome(record.Point2Name)) {
    RenamePoint(program, env, record, record.Point2Name, record.Point2Decl,
                ValueAfterEquals(base.Point2Decl), names);
  }
  if (record.Syntax == 2) {
    // Syntax-2 records carry their data in MotionData and MotionData2. Each is renamed with the
    // shared counters, then declared.
    if (!record.MotionData.empty()) {
      RenameMotionData(old1, record.Point1Name, names.data(), record, MotionDataSlot::kFirst);
      DeclareMotionData(program, names.declared(), record.MotionData);
    }
    if (!record.MotionData2.empty()) {
      RenameMotionData(old2, record.Point2Name, names.data(), record, MotionDataSlot::kSecond);
      DeclareMotionData(program, names.declared(), record.MotionData2);
    }
  } else {
    RestoreUserMotionData(program, names.declared(), record);
  }
  FixHomeFrameReference(record, old1);
  // The fold header is read again so that the record's fields match its renamed text.
  ParseFoldHeader(record.Text, record);
  return record;
}

LineRecord UnchangedCopy(const LineRecord& entry) {
  LineRecord record = entry;
  record.Modified = true;
  return record;
}

void DeclareOwnData(Program& program, CommandEnv& env, const LineRecord& entry,
                    DeclaredNames& declared) {
  if (!entry.Point1Name.empty() && !IsHome(entry.Point1Name)) {
    DeclarePoint(program, env, declared, entry.Point1Decl);
  }
  if (!entry.Point2Name.empty() && !IsHome(entry.Point2Name)) {
    DeclarePoint(program, env, declared, entry.Point2Decl);
  }
  if (entry.Syntax == 2) {
    DeclareMotionData(program, declared, entry.MotionData);
    DeclareMotionData(program, declared, entry.MotionData2);
  } else {
    RestoreUserMotionData(program, declared, entry);
  }
}

int PasteInsertionPoint(const Program& program, int current) {
  // A program of two records takes the paste after record 1.
  if (program.LineCount() == 2) return 1;
  // Otherwise `current` is clamped to 1..LineCount, and an END there moves the insertion one
  // record back. With 10 records and current 10 being END, the paste goes after 9.
  int after = std::clamp(current, 1, program.LineCount());
  if (after > 1 && IsEndStatement(program.Record(after))) --after;
  return after;
}

ViewUpdate InsertPasted(Program& program, int after, int current, std::vector<LineRecord> records,
                        VarAccess* controller) {
  // The count is taken before the vector is moved into the program.
  const int count = static_cast<int>(records.size());
  program.InsertRecords(after, std::move(records));
  // The data sections stay as they are while the inserted records are read again, so one index
  // of them serves every record.
  const MotionLookups lookups(program, count > 1, controller);
  for (int k = after + 1; k <= after + count; ++k) {
    if (!IsPathMotion(program.Record(k))) continue;
    LineRecord& record = program.EditRecord(k);
    // Clearing Parsed makes ParseMotionRecord read the record again from its new text.
    record.Parsed = false;
    ParseMotionRecord(program, record, lookups);
    record.Pos1 = CartesianComponents(ToUpper(record.Point1Decl));
  }
  // The current record is kept at 2 or above, since record 1 is the header.
  return {.rebuild = true, .current = std::max(current, 2), .keep_current_shown = false};
}

void ListTableFull(CommandEnv& context, std::string_view text_key, std::string_view number) {
  context.AddMessage(
      context.AssistantText(text_key), number,
      context.AssistantText("not_OK") + ": " +
          context.AssistantTextWithParam("LineTableLimit", std::to_string(kMaxRecords - 1)));
}

// Both Paste and Reverse path list this message under msg::kReversePath; only the text key
// differs.
void ListClipboardEmpty(CommandEnv& context, std::string_view text_key) {
  context.AddMessage(context.AssistantText(text_key), msg::kReversePath,
                     context.AssistantText("no Data in Temp, ") + context.AssistantText("not_OK"));
}

}  // namespace velmora
