/*
 * Bounds and tests for block commands: ranges are clipped to records 2..LineCount, and a paste
 * fits while LineCount plus its count stays within kMaxRecords.
 */
#include "commands/edit/record_range.h"

#include <algorithm>

#include "base/strings.h"
#include "program/program.h"

namespace velmora {

RecordRange WithinRecords(const Program& program, RecordRange range) {
  range.first = std::max(range.first, 2);
  range.last = std::min(range.last, program.LineCount());
  return range;
}

bool TableHasRoomFor(const Program& program, int count) {
  return program.LineCount() + count <= kMaxRecords;
}

bool IsPathMotion(const LineRecord& record) {
  return record.MotionType >= kPtp && record.MotionType <= kCirc;
}

bool IsEndStatement(const LineRecord& record) {
  // CRLFs and blanks are dropped and case is ignored, so "end\r\n" counts.
  return ToUpper(Trim(ReplaceAll(record.Text, kCrLf, ""))) == "END";
}

}  // namespace velmora
