/*
 * Shifts every point of a record range by one numeric offset and counts what happened to each
 * record. ShiftRecordRange checks the offset with OffsetProblem and sorts each record with KindOf.
 * It then runs the mode's ClsPrgMove method through RunShift over stretches free of kInsane
 * records, and reads each record's Modified mark to tell shifted from failed points. The marks are
 * cleared before the runs and merged back afterwards.
 */
#include "commands/manualshift/shift_range.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/command_env.h"
#include "base/strings.h"
#include "geometry/cls_prg_move.h"
#include "geometry/position_text.h"
#include "program/declarations.h"
#include "program/motion.h"
#include "program/program.h"

namespace velmora {
namespace {

constexpr std::array<std::string_view, 6> kCartesianNames = {"X", "Y", "Z", "A", "B", "C"};
constexpr std::array<std::string_view, 6> kAxisNames = {"A1", "A2", "A3", "A4", "A5", "A6"};

// Point values beyond this are no taught positions; shifting them could overflow.
constexpr double kLargestPointValue = 1e12;

enum class RecordKind { kNoPoint, kShiftable, kHome, kAxis, kInsane };

bool SaneValues(std::string_view declaration) {
  if (declaration.empty()) return true;
  const Pose6 values = CartesianComponents(ToUpper(declaration));
  return std::all_of(values.begin(), values.end(), [](double v) {
    return std::isfinite(v) && std::fabs(v) <= kLargestPointValue;
  });
}

// What the mode's shift method will do with the record, as far as the record tells.
RecordKind KindOf(const LineRecord& record, ShiftMode mode) {
  if (record.Point1Name.empty() && record.Point1Decl.empty()) return RecordKind::kNoPoint;
  // A declaration without a name, or the XHOME point, counts as HOME. It is tallied as skipped,
  // never as shifted or failed.
  if (record.Point1Name.empty() || record.Point1Name == "XHOME") return RecordKind::kHome;
  if (mode != ShiftMode::kAxis) {
    const std::string value = ToUpper(ValueAfterEquals(record.Point1Decl));
    // In the Cartesian modes, a value missing any of X, Y, Z, A, B or C is taken as an axis
    // position; "{A1 0, A2 0, ...}" has no X, for instance.
    for (std::string_view letter : kCartesianNames)
      if (!Contains(value, letter)) return RecordKind::kAxis;
    // All four declarations are checked, and only in the Cartesian modes; in AXIS mode every named
    // point is kShiftable.
    const bool sane = SaneValues(record.Point1Decl) && SaneValues(record.Point2Decl) &&
                      SaneValues(record.MasterDecl1) && SaneValues(record.MasterDecl2);
    if (!sane) return RecordKind::kInsane;
  }
  return RecordKind::kShiftable;
}

bool RunShift(ClsPrgMove& move, ShiftMode mode, int first, int last, const std::string& offset) {
  // The method's error text is dropped. The caller judges each run by the Modified marks and
  // LinkFailure.
  std::string error;
  switch (mode) {
    case ShiftMode::kBase:
      return move.MoveKartBase(first, last, offset, error);
    case ShiftMode::kWorld:
      return move.MoveKartWorld(first, last, offset, error);
    case ShiftMode::kTcp:
      return move.MoveKartTcp(first, last, offset, error);
    case ShiftMode::kAxis:
      return move.MoveAxis(first, last, offset, error);
  }
  return false;
}

}  // namespace

std::string OffsetProblem(ShiftMode mode, const ShiftOffset& offset) {
  const auto& names = mode == ShiftMode::kAxis ? kAxisNames : kCartesianNames;
  for (size_t i = 0; i < offset.size(); ++i) {
    // Rotations (indices 3 to 5), and every value in AXIS mode, are held to the degree limit; the
    // rest to the millimetre limit. Only the first offending value is reported.
    const bool angle = mode == ShiftMode::kAxis || i >= 3;
    const double limit = angle ? kMaxShiftDegrees : kMaxShiftMillimetres;
    const std::string what = std::string(names[i]) + " " + FormatNumber(offset[i]);
    // This test comes before the limit test because a NaN compares false with the limit and would
    // pass it.
    if (!std::isfinite(offset[i])) return std::string(names[i]) + " is not a finite number";
    if (std::fabs(offset[i]) > limit) {
      return what + " is beyond +-" + FormatNumber(limit) + (angle ? " degrees" : " mm");
    }
  }
  return std::string();
}

std::string OffsetText(ShiftMode mode, const ShiftOffset& offset) {
  const auto& names = mode == ShiftMode::kAxis ? kAxisNames : kCartesianNames;
  std::string text = "{";
  for (size_t i = 0; i < offset.size(); ++i) {
    if (i > 0) text += ",";
    text += std::string(names[i]) + " " + FormatNumber(offset[i]);
  }
  return text + "}";
}

RangeShiftResult ShiftRecordRange(Program& program, ShiftMode mode, int first, int last,
                                  const ShiftOffset& offset, CommandEnv& env) {
  VarAccess* const controller = env.controller;
  RangeShiftResult result;
  result.problem = OffsetProblem(mode, offset);
  if (!result.problem.empty()) {
    result.refused = true;
    return result;
  }
  // Records before 2 are never shifted, and the end is cut to the program. A range that becomes
  // empty returns with every count at zero.
  first = std::max(first, 2);
  last = std::min(last, program.LineCount());
  if (first > last) return result;

  // The shift methods mark exactly the records they shifted as Modified: the marks are taken
  // off for the run and put back afterwards.
  std::vector<char> was_modified;
  std::vector<RecordKind> kinds;
  for (int n = first; n <= last; ++n) {
    if (!program.Record(n).Parsed) ParseMotionRecord(program, n, controller);
    LineRecord& record = program.EditRecord(n);
    was_modified.push_back(record.Modified);
    record.Modified = false;
    kinds.push_back(KindOf(record, mode));
  }
  const std::string text = OffsetText(mode, offset);
  // Each pass undoes itself when the link fails; the copy undoes the passes before it.
  std::optional<Program> before;
  // A copy of the whole program is kept only when there is a controller. It replaces the program
  // when a run reports a link failure.
  if (controller) before.emplace(program);
  ClsPrgMove move(program, env);
  // Records whose values must not be shifted are left out: the range runs in pieces around them.
  for (int n = first; n <= last;) {
    // Example: kinds S, S, I, S for records 5 to 8 give the runs 5..6 and 8..8. Records of kinds
    // kNoPoint, kHome and kAxis stay inside the runs.
    if (kinds[n - first] == RecordKind::kInsane) {
      ++n;
      continue;
    }
    int end = n;
    while (end < last && kinds[end + 1 - first] != RecordKind::kInsane) ++end;
    RunShift(move, mode, n, end, text);
    if (!move.LinkFailure().empty()) {
      result.link_failure = move.LinkFailure();
      program = std::move(*before);
      return result;
    }
    n = end + 1;
  }
  for (int n = first; n <= last; ++n) {
    LineRecord& record = program.EditRecord(n);
    switch (kinds[n - first]) {
      case RecordKind::kNoPoint:
        break;
      case RecordKind::kHome:
        ++result.skipped_home;
        break;
      case RecordKind::kAxis:
        ++result.skipped_axis;
        break;
      case RecordKind::kShiftable:
      // An insane record is never run, so its cleared mark stays cleared and it counts as failed,
      // with its point name.
      case RecordKind::kInsane:
        if (record.Modified) {
          ++result.shifted;
        } else {
          ++result.failed;
          result.failed_points.push_back(record.Point1Name);
        }
        break;
    }
    // The earlier mark is merged back, so a record modified before this call stays marked even if
    // this call left it alone.
    record.Modified = record.Modified || was_modified[n - first];
  }
  return result;
}

}  // namespace velmora
