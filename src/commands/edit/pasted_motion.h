#pragma once
// What Paste and Reverse path do to each motion they insert: new point names with their
// declarations, new motion-data names, and the record read again once it stands in the table.
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "commands/edit/declare.h"
#include "commands/edit/new_names.h"
#include "program/line_record.h"

namespace velmora {

struct CommandEnv;
class Program;
class VarAccess;

// The names a paste hands out: points <letter>N (TP_USER) or X<letter>N (TP_BASIS) from the
// first free N on, and motion data PPDAT<n>/LCPDAT<n>.
class PasteNames {
 public:
  PasteNames(const Program& program, std::string_view letter);
  std::string NextPoint(int syntax);
  MotionDataCounters& data() { return data_; }
  DeclaredNames& declared() { return declared_; }

 private:
  std::string letter_;
  int next_point_;
  MotionDataCounters data_;
  DeclaredNames declared_;
};

// A copy of `base` that moves to a new point of value `value` (the text inside the braces'
// declaration after "="), with its auxiliary point and motion data under new names too, all
// declared in the data file. XHOME keeps its name and gets no declaration.
LineRecord RenamedMotion(Program& program, CommandEnv& env, const LineRecord& base,
                         std::string_view value, PasteNames& names);

// A copy of `entry` inserted as it is.
LineRecord UnchangedCopy(const LineRecord& entry);

// Declares the entry's own points and motion data where they are missing (a Cut removed them).
void DeclareOwnData(Program& program, CommandEnv& env, const LineRecord& entry,
                    DeclaredNames& declared);

// The record after which a paste inserts: the current record, or the one before the closing
// END so that nothing lands behind it.
int PasteInsertionPoint(const Program& program, int current);

// Inserts the records after `after`, reads the motion fields of the inserted motions again from
// their new texts and declarations, and answers what the view does: rebuild, with the current
// record kept (record 2 at least).
ViewUpdate InsertPasted(Program& program, int after, int current, std::vector<LineRecord> records,
                        VarAccess* controller);

// Lists the refusal of a paste that does not fit into the line table.
void ListTableFull(CommandEnv& env, std::string_view text_key, std::string_view number);

// The empty-clipboard message of Paste ("Paste") and Reverse path ("ReversePath").
void ListClipboardEmpty(CommandEnv& env, std::string_view text_key);

}  // namespace velmora
