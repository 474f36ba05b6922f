#pragma once
// The undo history of a Program: a stack of named steps, each the primitive edits of one
// command, and the steps undone since (for redo). The program records into the open step as
// its primitive edits run and applies the steps (program.h: BeginStep, EndStep, Undo, Redo).
//
// What is kept per edit is just enough to go both ways: a record's former image, a section's
// former text, the records a removal took out, the place of an insert. Undo and redo exchange
// that with the program's present state, so a step undone and redone leaves the records and the
// data sections exactly as the command left them.
#include <cstddef>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "program/line_record.h"

namespace velmora {

namespace undo {

// Record n before the step first changed it (exchanged with the present record).
struct RecordImage {
  int n = 0;
  LineRecord image;
};
// A data section (0..3 in the order of DatSection) or the master list (4) before the step first
// changed it (exchanged likewise).
struct TextImage {
  int which = 0;
  std::string image;
};
// `count` records removed from `first` on. While done, `records` holds them and `modified` the
// former Modified flags of the records that moved up.
struct Removed {
  int first = 0;
  int count = 0;
  std::vector<LineRecord> records;
  std::vector<char> modified;
};
// `count` records inserted after record `after`. While undone, `records` holds them.
struct Inserted {
  int after = 0;
  int count = 0;
  std::vector<LineRecord> records;
};

using Edit = std::variant<RecordImage, TextImage, Removed, Inserted>;

}  // namespace undo

struct UndoStep {
  std::string name;
  std::vector<undo::Edit> edits;
  size_t bytes = 0;  // about what the step holds, counted when it is kept
};

class UndoHistory {
 public:
  static constexpr size_t kDefaultDepth = 100;
  // What the kept steps may hold in all (texts of records and sections) before the oldest go.
  static constexpr size_t kDefaultByteLimit = size_t{256} << 20;

  bool StepOpen() const { return open_depth_ > 0; }
  bool CanUndo() const { return !done_.empty() && !StepOpen(); }
  bool CanRedo() const { return !undone_.empty() && !StepOpen(); }
  // The name of the step Undo or Redo would take; empty when there is none.
  std::string UndoName() const { return done_.empty() ? std::string() : done_.back().name; }
  std::string RedoName() const { return undone_.empty() ? std::string() : undone_.back().name; }
  size_t UndoCount() const { return done_.size(); }
  size_t RedoCount() const { return undone_.size(); }

  // How many steps are kept, and how many bytes they may hold; the oldest go first, but the
  // newest step is always kept.
  void SetDepth(size_t depth);
  void SetByteLimit(size_t bytes);
  // The open step's changes go to the controller as well and cannot be taken back: when it
  // ends having changed something, the whole history is emptied instead of keeping it.
  void KeepOutOfHistory() { out_of_history_ = true; }
  // Forgets every step, the open one's edits too (a new program, or a change that was made
  // outside any step).
  void Clear();

 private:
  friend class Program;

  // Nothing is recorded outside a step.
  bool Recording() const { return open_depth_ > 0; }
  // The record is imaged once per step (and again after an insert or a removal).
  bool NeedsImage(int n) { return imaged_records_.insert(n).second; }
  bool NeedsTextImage(int which) {
    const unsigned bit = 1u << which;
    const bool first = (imaged_texts_ & bit) == 0;
    imaged_texts_ |= bit;
    return first;
  }
  void Add(undo::Edit edit) { open_.edits.push_back(std::move(edit)); }
  void Moved(undo::Edit edit) {
    imaged_records_.clear();
    Add(std::move(edit));
  }
  // Keeps the closed step (a non-empty one) and forgets the undone ones.
  void Keep(UndoStep step);

  void DropOldest();

  size_t depth_ = kDefaultDepth;
  size_t byte_limit_ = kDefaultByteLimit;
  int open_depth_ = 0;
  bool out_of_history_ = false;
  UndoStep open_;
  std::set<int> imaged_records_;
  unsigned imaged_texts_ = 0;
  std::vector<UndoStep> done_;
  std::vector<UndoStep> undone_;
};

}  // namespace velmora
