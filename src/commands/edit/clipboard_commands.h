#pragma once
// The edit menu's record commands: Copy, Cut, Delete, Paste (path order) and Reverse path. Each
// works on the view's selection (the marked block with its ends in order, or the current record
// as first and last), reports through the message list and returns the outcome; the view
// follows Outcome::view (UpdateView), then ends its block marking and highlights the current
// record after a command that succeeded.
#include <string_view>

#include "base/outcome.h"
#include "commands/edit/clipboard.h"
#include "program/record_range.h"

namespace velmora {

struct CommandEnv;
class Program;

// `CopySections`: records first..last-1 of a block (the one record when both are equal) into
// the clipboard. More than kMaxClipboardRecords are refused with a message and leave the
// clipboard as it was. Message "Copy" "110".
Outcome CopySections(Program& program, RecordRange selection, Clipboard& clipboard,
                     CommandEnv& env);

// `CutSections`: copies the whole block (both ends) and removes it, then cleans the unused
// declarations. Refused like Copy above the clipboard's limit. Message "Cut" "100".
Outcome CutSections(Program& program, RecordRange selection, Clipboard& clipboard, CommandEnv& env);

// `DeleteSections`: removes the whole block without touching the clipboard, then cleans.
// A program left without statements gets an "END" record. `current` is the view's current
// record; the outcome names the one after the delete. Message "Delete" "130".
Outcome DeleteSections(Program& program, RecordRange selection, int current, CommandEnv& env);

// `PasteSections`: inserts the clipboard after the current record (before the closing END);
// its motions get new points C<n>/XC<n> and new motion data, declared in the data file.
// Message "Paste" "121"; an empty clipboard or a full table changes nothing.
Outcome PasteSections(Program& program, int current, const Clipboard& clipboard, CommandEnv& env);

// `ReversePath`: inserts the clipboard's motions after the current record so that the robot
// travels the copied path backwards, with new points R<n>/XR<n>. Refused when the marked block
// (empty while none is marked) holds a CIRC and more than two entries were copied. Message
// "Paste" "122".
Outcome ReversePath(Program& program, RecordRange marked_block, int current,
                    const Clipboard& clipboard, CommandEnv& env);

}  // namespace velmora
