#pragma once
// What block change reads of every record of the marked block: the motion's point, type,
// velocity, acceleration, approximation, tool, base and interpolation frame.
#include <cstdint>
#include <string>
#include <vector>

#include "program/record_range.h"

namespace velmora {

struct CommandEnv;
class Program;
struct LineRecord;

struct BlockEntry {
  int record = 0;
  std::string EntryPoint;  // Point1Name
  int16_t EntryType = 0;   // MotionTypeOf: 1 PTP, 2 LIN, 3 CIRC, 4 user motion, else 0
  int16_t Syntax = 0;      // of the record: 1 TP_USER, 2 TP_BASIS or TP_VW
  double EntryVel = 0;     // from the inline form; -1 when it cannot be read
  int16_t EntryAcc = 0;    // from the motion data; -1 when not found
  std::string EntryCont = "FALSE";
  int32_t EntryTool = 0;
  int32_t EntryBase = 0;
  std::string EntryIpo;
};

// Reads the velocity of the inline form (parameter 5, 6 for a CIRC) into EntryVel and the
// whole number after "ACC" of the motion data into EntryAcc. A velocity that cannot be read
// lists "ErrorReadVel" and gives -1.
void ReadVelAcc(const LineRecord& record, BlockEntry& entry, CommandEnv& env);

// One entry per record of `range` (records parsed first). Only TP_BASIS and TP_VW records
// (Syntax 2) get their values read; the others keep zeros.
std::vector<BlockEntry> BlockEntries(Program& program, RecordRange range, CommandEnv& env);

// The values of one record, as BlockEntries reads them.
BlockEntry ReadBlockEntry(Program& program, int record, CommandEnv& env);

// The index of the first TP_BASIS or TP_VW motion (PTP, LIN, CIRC) whose point is no HOME;
// entries.size() when there is none.
size_t ReferenceEntry(const std::vector<BlockEntry>& entries);

// A point name that block change never touches.
bool IsHomePoint(const std::string& point);

}  // namespace velmora
