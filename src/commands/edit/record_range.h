#pragma once
// The records a block command acts on.
#include "program/line_record.h"
#include "program/record_range.h"

namespace velmora {

class Program;

// The range kept within records 2..LineCount (the header is never part of a block).
RecordRange WithinRecords(const Program& program, RecordRange range);
// True when `count` more records still fit into the line table.
bool TableHasRoomFor(const Program& program, int count);
// Motions for the clipboard commands are PTP, LIN and CIRC.
bool IsPathMotion(const LineRecord& record);
// True for the program's closing "END" statement (a record without fold).
bool IsEndStatement(const LineRecord& record);

}  // namespace velmora
