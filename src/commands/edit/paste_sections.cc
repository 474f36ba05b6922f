// Paste in path order: the clipboard's records with new points and motion data.
#include <vector>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "commands/edit/clipboard_commands.h"
#include "commands/edit/pasted_motion.h"
#include "commands/edit/record_range.h"
#include "program/declarations.h"
#include "program/program.h"

namespace velmora {

// The checks run in this order: empty clipboard (listed), a program with no records (refused
// without a message), then room in the table (listed). No record or declaration changes before all
// three pass.
Outcome PasteSections(Program& program, int current, const Clipboard& clipboard, CommandEnv& env) {
  const CommandScope scope(env);
  if (clipboard.empty()) {
    ListClipboardEmpty(env, "Paste");
    return scope.Refused();
  }
  if (program.LineCount() < 1) return scope.Refused();
  if (!TableHasRoomFor(program, clipboard.count())) {
    ListTableFull(env, "Paste", msg::kPaste);
    return scope.Refused();
  }
  // The counters are read from the data file once, before the loop, so each renamed motion takes
  // the next C<n> or XC<n> and no two of them clash.
  PasteNames names(program, "C");
  const int after = PasteInsertionPoint(program, current);
  std::vector<LineRecord> inserted;
  // Only PTP, LIN and CIRC entries get new names and declarations, with the value after "=" in
  // their Point1Decl. Every other entry goes in as a copy marked modified.
  for (const LineRecord& entry : clipboard.entries) {
    inserted.push_back(
        IsPathMotion(entry)
            ? RenamedMotion(program, env, entry, ValueAfterEquals(entry.Point1Decl), names)
            : UnchangedCopy(entry));
  }
  const ViewUpdate view =
      InsertPasted(program, after, current, std::move(inserted), env.controller);
  env.AddMessage(env.AssistantText("Paste"), msg::kPaste, "OK");
  Outcome outcome = scope.Ok();
  outcome.view = view;
  return outcome;
}

}  // namespace velmora
