#include "program/undo_history.h"

namespace velmora {

void UndoHistory::SetDepth(size_t depth) {
  depth_ = depth;
  if (done_.size() > depth_) done_.erase(done_.begin(), done_.end() - static_cast<long>(depth_));
}

void UndoHistory::Clear() {
  done_.clear();
  undone_.clear();
  open_.edits.clear();
  imaged_records_.clear();
  imaged_texts_ = 0;
}

void UndoHistory::Keep(UndoStep step) {
  undone_.clear();
  done_.push_back(std::move(step));
  if (done_.size() > depth_) done_.erase(done_.begin());
}

}  // namespace velmora
