/*
 * Derives the selection from a ViewState's block marks and keeps its current line among the shown
 * records.
 */
#include "program/view_state.h"

#include <algorithm>

namespace velmora {

RecordRange ViewState::MarkedBlock() const {
  if (!HasMarkedBlock()) return {};
  // Marks set from the bottom up are put in order.
  return {std::min(BlockStart, BlockEnd), std::max(BlockStart, BlockEnd)};
}

RecordRange ViewState::Selection() const {
  if (HasMarkedBlock()) return MarkedBlock();
  return {CurrentLine, CurrentLine};
}

void ViewState::SelectAll() {
  BlockStart = FirstShownLine;
  BlockEnd = LastShownLine;
  // A FirstShownLine of 0 means nothing is shown, so then no block is marked.
  BlockMarked = BlockStart > 0;
  CurrentLine = FirstShownLine;
}

void ViewState::EndBlock() {
  BlockStart = 0;
  BlockEnd = 0;
}

void ViewState::KeepCurrentLineShown() {
  // 0 stands for no shown record; clamping to 0..0 would not express that.
  if (FirstShownLine == 0) {
    CurrentLine = 0;
    return;
  }
  CurrentLine = std::clamp(CurrentLine, FirstShownLine, LastShownLine);
}

}  // namespace velmora
