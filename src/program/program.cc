/*
 * Keeps the line table and the data-file sections behind primitive edits that each count one
 * revision and, while a step is open, record what they overwrite. EditRecord saves a record image,
 * section changes save a text image, and inserts and removals record the move itself. EndStep
 * trims images that still equal the present state, then keeps the step or clears the history. Undo
 * applies a step's edits backwards and Redo forwards, and each Apply swaps an image with the
 * present state, so one edit serves both directions.
 */
#include "program/program.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <tuple>
#include <utility>

namespace velmora {
namespace {

// The index of the master list among the texts a step images (after the four sections).
constexpr int kMasterListText = 4;

// The fields a rebuilt view or a save sets; a record that differs only in them is unchanged.
bool SameContent(const LineRecord& a, const LineRecord& b) {
  // Modified, ViewStart and ViewLength are not in the key, so records that differ only there
  // compare equal.
  auto key = [](const LineRecord& r) {
    return std::tie(r.Text, r.Point1Decl, r.MotionData, r.Point2Decl, r.MotionData2, r.Point1Name,
                    r.Point2Name, r.MotionDataName, r.Syntax, r.FoldTitle, r.FoldKind, r.Parsed,
                    r.IsMotion, r.TechCommand, r.MotionType, r.Pos1, r.MasterPos1, r.MasterDecl1,
                    r.MasterDecl2, r.MasterName1, r.MasterName2);
  };
  return key(a) == key(b);
}

// Strips every trailing CR LF pair: "A\r\n\r\n" becomes "A", while a lone trailing CR or LF stays.
std::string_view WithoutTrailingLineEnds(std::string_view text) {
  while (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
  return text;
}

}  // namespace

const std::string& Program::Section(DatSection section) const {
  switch (section) {
    case DatSection::kOther:
      return other_;
    case DatSection::kPositions:
      return positions_;
    case DatSection::kMotion:
      return motion_;
    case DatSection::kTail:
      // kTail and any value outside the enum end at the tail.
      break;
  }
  return tail_;
}

std::string& Program::MutableSection(DatSection section) {
  return const_cast<std::string&>(std::as_const(*this).Section(section));
}

std::string& Program::MutableText(int which) {
  // 0 to 3 are the DatSection values in their order, and 4 is the master list.
  if (which == kMasterListText) return master_list_;
  return MutableSection(static_cast<DatSection>(which));
}

LineRecord& Program::EditRecord(int n) {
  ++revision_;
  // The image is taken before the caller changes the record, so it holds the state to return to.
  if (history_.Recording() && history_.NeedsImage(n)) history_.Add(undo::RecordImage{n, table_[n]});
  return table_[n];
}

std::vector<LineRecord> Program::TakeRecords(int first, int count) {
  auto& records = table_.records;
  const int total = table_.LineCount;
  auto begin = records.begin() + first;
  std::vector<LineRecord> taken(std::make_move_iterator(begin),
                                std::make_move_iterator(begin + count));
  // Records are indexed from 1, so total + 1 is the end. For example, total 10, first 3 and count
  // 2 takes 3..4, moves 5..10 to 3..8 and resets 9 and 10.
  std::move(begin + count, records.begin() + total + 1, begin);
  for (int k = total - count + 1; k <= total; ++k) table_[k] = LineRecord();
  table_.LineCount = total - count;
  return taken;
}

void Program::PutRecords(int after, std::vector<LineRecord> records) {
  auto& table = table_.records;
  const int count = table_.LineCount;
  const int added = static_cast<int>(records.size());
  auto at = table.begin() + after + 1;
  // This moves from the back so that no record is overwritten before it moves, and the table must
  // have room up to count + added.
  std::move_backward(at, table.begin() + count + 1, table.begin() + count + 1 + added);
  std::move(records.begin(), records.end(), at);
  table_.LineCount = count + added;
}

void Program::InsertRecords(int after, std::vector<LineRecord> records) {
  if (records.empty()) return;
  ++revision_;
  const int added = static_cast<int>(records.size());
  PutRecords(after, std::move(records));
  // Outside a step, the history is dropped rather than left with steps that index shifted records.
  if (history_.Recording())
    history_.Moved(undo::Inserted{after, added, {}});
  else
    history_.Clear();
}

void Program::RemoveRecords(RecordRange range) {
  if (range.empty()) return;
  ++revision_;
  const int count = table_.LineCount;
  std::vector<char> modified;
  if (history_.Recording()) {
    // The Modified flags of the records behind the range are saved before the removal marks them,
    // so undo can put them back.
    for (int k = range.last + 1; k <= count; ++k) modified.push_back(table_[k].Modified);
  }
  std::vector<LineRecord> taken = TakeRecords(range.first, range.count());
  // The marks cover the records that moved up and stop at the new end.
  for (int k = range.first; k <= count - range.count(); ++k) table_[k].Modified = true;
  if (history_.Recording())
    history_.Moved(
        undo::Removed{range.first, range.count(), std::move(taken), std::move(modified)});
  else
    history_.Clear();
}

void Program::ReplaceTable(LineTable table) {
  ++revision_;
  history_.Clear();
  table_ = std::move(table);
}

// A section changed outside a step keeps the history: undo and redo exchange whole texts, so
// the steps still lead from one state the program had to another.
void Program::RecordText(int which) {
  if (history_.Recording() && history_.NeedsTextImage(which))
    history_.Add(undo::TextImage{which, MutableText(which)});
}

void Program::ReplaceSection(DatSection section, std::string text) {
  ++revision_;
  RecordText(static_cast<int>(section));
  MutableSection(section) = std::move(text);
}

void Program::AppendToSection(DatSection section, std::string_view text) {
  ++revision_;
  RecordText(static_cast<int>(section));
  MutableSection(section).append(text);
}

void Program::SetMasterList(std::string lines) {
  ++revision_;
  RecordText(kMasterListText);
  master_list_ = std::move(lines);
}

// ---- Undo and redo -------------------------------------------------------------------------

void Program::BeginStep(std::string name) {
  // Only the outermost BeginStep opens a step; inner calls raise the depth and their names are
  // dropped.
  if (history_.open_depth_++ > 0) return;
  history_.open_ = UndoStep{std::move(name), {}};
  history_.imaged_records_.clear();
  history_.imaged_texts_ = 0;
  history_.out_of_history_ = false;
}

void Program::TrimOpenStep() {
  auto& edits = history_.open_.edits;
  // Record images can be compared with the present records only behind the last insert or
  // removal; section images always.
  auto last_move = std::find_if(edits.rbegin(), edits.rend(), [](const undo::Edit& e) {
    return std::holds_alternative<undo::Removed>(e) || std::holds_alternative<undo::Inserted>(e);
  });
  const auto comparable_from = last_move.base();
  size_t index = 0;
  const size_t comparable_index = static_cast<size_t>(comparable_from - edits.begin());
  std::erase_if(edits, [&](const undo::Edit& e) {
    const bool comparable = index++ >= comparable_index;
    if (const auto* text = std::get_if<undo::TextImage>(&e)) {
      // A save drops the trailing line ends of the sections; that alone is no change to undo.
      return WithoutTrailingLineEnds(text->image) ==
             WithoutTrailingLineEnds(MutableText(text->which));
    }
    if (const auto* record = std::get_if<undo::RecordImage>(&e))
      return comparable && SameContent(record->image, table_[record->n]);
    return false;
  });
}

void Program::EndStep() {
  // Without an open step nothing happens, and an inner EndStep only lowers the depth.
  if (history_.open_depth_ == 0 || --history_.open_depth_ > 0) return;
  TrimOpenStep();
  UndoStep step = std::move(history_.open_);
  history_.open_ = UndoStep();
  history_.imaged_records_.clear();
  history_.imaged_texts_ = 0;
  const bool out_of_history = history_.out_of_history_;
  history_.out_of_history_ = false;
  // An empty step leaves the history as it is, while a non-empty step marked out of history clears
  // it.
  if (step.edits.empty()) return;
  if (out_of_history) {
    history_.Clear();
    return;
  }
  history_.Keep(std::move(step));
}

void Program::Apply(undo::Edit& edit, bool undo) {
  if (auto* record = std::get_if<undo::RecordImage>(&edit)) {
    // After the swap the edit holds the other state, ready for the opposite direction.
    std::swap(table_[record->n], record->image);
  } else if (auto* text = std::get_if<undo::TextImage>(&edit)) {
    std::swap(MutableText(text->which), text->image);
  } else if (auto* removed = std::get_if<undo::Removed>(&edit)) {
    if (undo) {
      // Undo puts the records back before first and restores the flags saved for the records that
      // followed them.
      PutRecords(removed->first - 1, std::move(removed->records));
      removed->records.clear();
      const int moved_from = removed->first + removed->count;
      for (size_t i = 0; i < removed->modified.size(); ++i)
        table_[moved_from + static_cast<int>(i)].Modified = removed->modified[i] != 0;
      removed->modified.clear();
    } else {
      // Redo saves those flags again, then removes and marks as RemoveRecords does.
      for (int k = removed->first + removed->count; k <= table_.LineCount; ++k)
        removed->modified.push_back(table_[k].Modified);
      removed->records = TakeRecords(removed->first, removed->count);
      for (int k = removed->first; k <= table_.LineCount; ++k) table_[k].Modified = true;
    }
  } else if (auto* inserted = std::get_if<undo::Inserted>(&edit)) {
    if (undo) {
      inserted->records = TakeRecords(inserted->after + 1, inserted->count);
    } else {
      PutRecords(inserted->after, std::move(inserted->records));
      inserted->records.clear();
    }
  }
}

bool Program::Undo(std::string* name) {
  if (!history_.CanUndo()) return false;
  UndoStep step = std::move(history_.done_.back());
  history_.done_.pop_back();
  // Edits are undone last first, so each one finds the state that its later edits left behind.
  for (auto it = step.edits.rbegin(); it != step.edits.rend(); ++it) Apply(*it, true);
  if (name) *name = step.name;
  history_.undone_.push_back(std::move(step));
  ++revision_;
  // The program differs from what was last saved, as far as anyone can tell.
  if (table_.LineCount >= 1) table_[1].Modified = true;
  return true;
}

bool Program::Redo(std::string* name) {
  if (!history_.CanRedo()) return false;
  UndoStep step = std::move(history_.undone_.back());
  history_.undone_.pop_back();
  for (undo::Edit& edit : step.edits) Apply(edit, false);
  if (name) *name = step.name;
  history_.done_.push_back(std::move(step));
  ++revision_;
  if (table_.LineCount >= 1) table_[1].Modified = true;
  return true;
}

}  // namespace velmora
