// Reverse path: the clipboard's motions inserted so that the robot travels the copied path
// backwards. A path M1->P1, ..., Mn->Pn comes out as Mn->Pn (when the robot is not already at
// Pn), Mn->P(n-1), M(n-1)->P(n-2), ..., M2->P1: each motion keeps its kind and parameters and
// moves to the point before its own, under a new name. HOME keeps its own motion and name.
#include <optional>
#include <vector>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "commands/edit/clipboard_commands.h"
#include "commands/edit/pasted_motion.h"
#include "commands/edit/record_range.h"
#include "program/declarations.h"
#include "program/motion.h"
#include "program/program.h"

namespace velmora {
namespace {

bool IsNamedPoint(const std::string& name) {
  return !name.empty() && name != "XHOME";
}

bool HasNamedPoints(Program& program, VarAccess* controller) {
  for (int k = 2; k <= program.LineCount(); ++k) {
    ParseMotionRecord(program, k, controller);
    const LineRecord& record = program.Record(k);
    if (IsNamedPoint(record.Point1Name) || IsNamedPoint(record.Point2Name)) return true;
  }
  return false;
}

bool BlockHoldsCirc(const Program& program, RecordRange marked_block) {
  const RecordRange block = WithinRecords(program, marked_block);
  for (int k = block.first; k <= block.last; ++k) {
    if (program.Record(k).MotionType == kCirc) return true;
  }
  return false;
}

std::string ValueOf(const LineRecord& entry) {
  return ValueAfterEquals(entry.Point1Decl);
}

bool IsHomeMotion(const LineRecord& entry) {
  return EqualsNoCase(entry.Point1Name, "XHOME");
}

// The record that takes the robot to the point of `target` when the path behind it was
// travelled with `previous`: the previous motion, moved to the target's point under a new name.
// HOME is never renamed: a HOME motion stays the move to HOME, and HOME is reached by its own
// motion, so every point of the path is visited once.
LineRecord MotionTo(Program& program, CommandEnv& env, const LineRecord* previous,
                    const LineRecord& target, PasteNames& names) {
  const bool own = previous == nullptr || IsHomeMotion(*previous) || IsHomeMotion(target);
  return RenamedMotion(program, env, own ? target : *previous, ValueOf(target), names);
}

}  // namespace

Outcome ReversePath(Program& program, RecordRange marked_block, int current_line,
                    const Clipboard& clipboard, CommandEnv& context) {
  const CommandScope scope(context);
  if (clipboard.empty()) {
    ListClipboardEmpty(context, "ReversePath");
    return scope.Refused();
  }
  if (BlockHoldsCirc(program, marked_block) && clipboard.count() > 2) {
    context.AddMessage(context.AssistantText("ReversePath"), msg::kReversePath,
                       context.AssistantText("CircInHereCanNotexecut"));
    return scope.Refused();
  }
  if (program.LineCount() < 1) return scope.Refused();
  if (!TableHasRoomFor(program, clipboard.count())) {
    ListTableFull(context, "ReversePath", msg::kReversePath);
    return scope.Refused();
  }

  const std::vector<LineRecord>& c = clipboard.entries;  // c[k - 1] is entry k
  const int n = clipboard.count();
  const bool named_points = HasNamedPoints(program, context.controller);
  PasteNames names(program, "R");
  const int after = PasteInsertionPoint(program, current_line);
  if (after >= 2) ParseMotionRecord(program, after, context.controller);
  const LineRecord& current = program.Record(after);
  const LineRecord& last = c[n - 1];

  std::vector<LineRecord> inserted;
  std::optional<int> previous;  // the entry whose motion the next point is reached with
  int k = n - 1;                // the next entry to insert, counting from 0

  if (IsPathMotion(current) && IsPathMotion(last) && current.Point1Decl != last.Point1Decl) {
    // First back to Pn.
    inserted.push_back(RenamedMotion(program, context, last, ValueOf(last), names));
    previous = n - 1;
    k = n - 2;
  } else if (IsPathMotion(current) && IsPathMotion(last)) {
    // The robot stands at Pn already.
    if (n >= 2) {
      const LineRecord& before = c[n - 2];
      if (!IsPathMotion(before)) {
        inserted.push_back(UnchangedCopy(before));
      } else {
        inserted.push_back(MotionTo(program, context, &last, before, names));
        previous = n - 2;
      }
    }
    k = n - 3;
  } else if (clipboard.from_cut && IsPathMotion(last) && !last.Point1Name.empty() &&
             !named_points) {
    // A cut path put back into a program without points: the entries keep their own names.
    for (int j = n - 1; j >= 0; --j) {
      DeclareOwnData(program, context, c[j], names.declared());
      inserted.push_back(UnchangedCopy(c[j]));
    }
    k = -1;
  } else {
    const bool rename = clipboard.from_cut && named_points && IsPathMotion(last);
    inserted.push_back(rename ? RenamedMotion(program, context, last, ValueOf(last), names)
                              : UnchangedCopy(last));
    k = n - 2;
  }

  for (; k >= 0; --k) {
    const LineRecord& entry = c[k];
    if (!IsPathMotion(entry)) {
      inserted.push_back(UnchangedCopy(entry));
      continue;
    }
    inserted.push_back(
        MotionTo(program, context, previous ? &c[*previous] : nullptr, entry, names));
    previous = k;
  }

  const ViewUpdate view =
      InsertPasted(program, after, current_line, std::move(inserted), context.controller);
  context.AddMessage(context.AssistantText("Paste"), msg::kReversePath, "OK");
  Outcome outcome = scope.Ok();
  outcome.view = view;
  return outcome;
}

}  // namespace velmora
