#pragma once
// What a front end shows of the program: the view text built from the records, the shown
// records, the current record and the marked block. The window and velmora-cli each own one;
// commands never see it, they receive the selection as a record range.
#include <functional>
#include <string>
#include <string_view>

#include "program/record_range.h"

namespace velmora {

struct ViewState {
  std::string ViewText;
  int FirstShownLine = 0;
  int LastShownLine = 0;
  int CurrentLine = 0;
  // The block: its marks (0: none) count while BlockMarked is set.
  int BlockStart = 0;
  int BlockEnd = 0;
  bool BlockMarked = false;

  // The window listens here: `show_early` receives the display text of each record of the first
  // screenful while a load runs; `view_changed` is called when ViewText was set anew.
  std::function<void(std::string_view display_text)> show_early;
  std::function<void()> view_changed;

  // True while a block is marked and both of its ends are set.
  bool HasMarkedBlock() const { return BlockMarked && BlockStart != 0 && BlockEnd != 0; }
  // The marked block with its ends in order; empty when none is marked.
  RecordRange MarkedBlock() const;
  // The marked block, or the current record when none is marked. Not yet kept within the
  // records (commands do that: see WithinRecords).
  RecordRange Selection() const;
  // Marks every shown record as the block and makes the first current (nothing is marked while
  // nothing is shown).
  void SelectAll();
  // Ends the block marking.
  void EndBlock();
  // CurrentLine kept within FirstShownLine..LastShownLine (0 while nothing is shown).
  void KeepCurrentLineShown();
};

}  // namespace velmora
