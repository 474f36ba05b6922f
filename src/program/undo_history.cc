/*
 * Measures and trims the kept undo steps. Keep sizes a closed step with StepBytes, appends it and
 * drops the oldest steps until both the depth and the byte limit hold. SetDepth and SetByteLimit
 * trim again at once.
 */
#include "program/undo_history.h"

#include <numeric>

namespace velmora {
namespace {

// An estimate rather than an exact allocation: the record's fixed size plus the lengths of all its
// strings.
size_t TextBytes(const LineRecord& r) {
  return sizeof(LineRecord) + r.Text.size() + r.Point1Decl.size() + r.MotionData.size() +
         r.Point2Decl.size() + r.MotionData2.size() + r.FoldTitle.size() + r.MasterDecl1.size() +
         r.MasterDecl2.size();
}

size_t StepBytes(const UndoStep& step) {
  size_t bytes = step.name.size();
  for (const undo::Edit& edit : step.edits) {
    if (const auto* record = std::get_if<undo::RecordImage>(&edit)) {
      bytes += TextBytes(record->image);
    } else if (const auto* text = std::get_if<undo::TextImage>(&edit)) {
      bytes += text->image.size();
    } else if (const auto* removed = std::get_if<undo::Removed>(&edit)) {
      for (const LineRecord& r : removed->records) bytes += TextBytes(r);
      bytes += removed->modified.size();
    } else if (const auto* inserted = std::get_if<undo::Inserted>(&edit)) {
      // A done insert holds no records, so only one record slot per inserted record is counted.
      bytes += inserted->count * sizeof(LineRecord);
    }
  }
  return bytes;
}

}  // namespace

void UndoHistory::SetDepth(size_t depth) {
  depth_ = depth;
  DropOldest();
}

void UndoHistory::SetByteLimit(size_t bytes) {
  byte_limit_ = bytes;
  DropOldest();
}

void UndoHistory::Clear() {
  done_.clear();
  undone_.clear();
  open_.edits.clear();
  imaged_records_.clear();
  imaged_texts_ = 0;
}

void UndoHistory::Keep(UndoStep step) {
  // A new step leaves nothing to redo.
  undone_.clear();
  step.bytes = StepBytes(step);
  done_.push_back(std::move(step));
  DropOldest();
}

void UndoHistory::DropOldest() {
  auto total = [this] {
    return std::accumulate(done_.begin(), done_.end(), size_t{0},
                           [](size_t sum, const UndoStep& s) { return sum + s.bytes; });
  };
  size_t bytes = total();
  // The newest step stays even when it alone exceeds the byte limit. For example, with depth 100
  // and 101 steps only the front one goes.
  while (done_.size() > 1 && (done_.size() > depth_ || bytes > byte_limit_)) {
    bytes -= done_.front().bytes;
    done_.erase(done_.begin());
  }
  // A depth of 0 keeps nothing, not even the newest step.
  if (depth_ == 0) done_.clear();
}

}  // namespace velmora
