/*
 * Turns key events from the program view and its detail boxes into changes of the shared
 * `ViewState` (current record, block start, block end and the marked flag) and into calls to the
 * host. `NavigationKey` handles key-down in the view, `KeyPressed` handles key-down in the boxes,
 * `KeyReleased` ends a Shift marking and fixes the block, and `CharacterTyped` completes the
 * Alt-digit menu. The public flags carry state from one call to the next. Moves go through
 * `MoveTo` and `MoveBy`, which stay within FirstShownLine..LastShownLine and redraw through
 * `HighlightCurrentLine`.
 */
#include "app/navigation.h"

#include <algorithm>

#include "app/key_codes.h"

namespace velmora {
namespace {
bool IsArrow(int key) {
  // This relies on the arrow codes being contiguous from `kLeft` to `kDown`.
  return key >= vk::kLeft && key <= vk::kDown;
}
}  // namespace

void Navigation::Reset() {
  Disable_Block();
  BlockMode = SelectAllActive = RecordHighlighted = MouseClicked = false;
  AltPending = CtrlPending = false;
  view_->CurrentLine = view_->FirstShownLine;
}

void Navigation::Disable_Block() {
  view_->BlockMarked = false;
  // A start or end of 0 counts as no block in `MarkedRange` and `ResumeMarking`.
  view_->BlockStart = 0;
  view_->BlockEnd = 0;
  MarkingDirection = Direction::kNone;
}

bool Navigation::MarkedRange(int* first, int* last) const {
  // While marking, the block runs from its start to the current record; for example, start 5 and
  // current record 3 give 3..5. Otherwise a marked block needs both ends above zero.
  const ViewState& p = *view_;
  if (BlockMode && p.BlockStart > 0) {
    *first = std::min(p.BlockStart, p.CurrentLine);
    *last = std::max(p.BlockStart, p.CurrentLine);
    return true;
  }
  if (!p.BlockMarked || p.BlockStart <= 0 || p.BlockEnd <= 0) return false;
  *first = std::min(p.BlockStart, p.BlockEnd);
  *last = std::max(p.BlockStart, p.BlockEnd);
  return true;
}

void Navigation::HighlightCurrentLine() {
  // Record 0 means there is no current record, so nothing is drawn.
  if (view_->CurrentLine == 0) return;
  // Together with the next line, this leaves `RecordHighlighted` equal to `!BlockMode`.
  if (!BlockMode || RecordHighlighted) RecordHighlighted = false;
  if (!BlockMode) RecordHighlighted = true;
  host_->ShowCurrentRecord(BlockMode);
}

void Navigation::SelectAll() {
  view_->SelectAll();
  SelectAllActive = true;
  HighlightCurrentLine();
}

void Navigation::MoveTo(int record) {
  ViewState& p = *view_;
  // A record outside the shown range is ignored, and the highlight is not redrawn.
  if (record < p.FirstShownLine || record > p.LastShownLine) return;
  p.CurrentLine = record;
  HighlightCurrentLine();
}

void Navigation::MoveBy(int step) {
  ViewState& p = *view_;
  int target = p.CurrentLine + step;
  if (target < p.FirstShownLine || target > p.LastShownLine) return;
  p.CurrentLine = target;
  HighlightCurrentLine();
}

void Navigation::NavigationKey(int key, int shift, bool entry_frame_open) {
  ViewState& p = *view_;
  const bool with_shift = shift & kShiftMask;
  // Shift alone leaves the marking state untouched.
  if (key == vk::kShift && shift == kShiftMask) return;
  if (key == vk::kControl && (shift & kCtrlMask)) {
    CtrlPending = true;
    return;
  }
  // Ctrl+X cuts once, whether or not the Ctrl key itself was seen first.
  if (key == vk::kX && (shift & kCtrlMask)) {
    CtrlPending = false;
    host_->CutBlock();
    return;
  }
  // After a Ctrl press, the first key that still has Ctrl held is swallowed once.
  if (CtrlPending && (shift & kCtrlMask)) {
    CtrlPending = false;
    return;
  }
  // This is captured before the flag is cleared, so the Shift-arrow branch below still sees that
  // select-all was active.
  const bool all_selected = SelectAllActive;
  if (SelectAllActive && ((key == vk::kEnd && !with_shift) || IsArrow(key) || key == vk::kEscape)) {
    SelectAllActive = false;
  }
  if ((key == vk::kUp || key == vk::kDown) && entry_frame_open) host_->LeaveEntry();
  if (key == vk::kMenu && (shift & kAltMask)) {
    AltPending = true;
    return;
  }
  // Any key with no modifiers ends marking mode; the block bounds stay until `Disable_Block`.
  if (shift == 0) BlockMode = false;
  // Whether the last highlight showed the record itself, not a block being marked.
  const bool record_was_highlighted = RecordHighlighted;
  if ((IsArrow(key) || key == vk::kEscape) && shift == 0) {
    Disable_Block();
    HighlightCurrentLine();
  }
  // Shift+Home and Shift+End do nothing at all.
  if ((key == vk::kHome || key == vk::kEnd) && with_shift) return;
  if (with_shift && (key == vk::kDown || key == vk::kUp)) {
    // There are three cases: resume from the other end of a block just marked, start a new block,
    // or extend the block being marked. For example, Shift+Up at record 7 starts the block at 6,
    // and Shift+Down starts it at 7.
    if (!BlockMode && !all_selected && ResumeMarking()) {
      p.BlockEnd = key == vk::kDown ? p.CurrentLine : p.CurrentLine - 1;
    } else if (!BlockMode) {
      BlockMode = true;
      view_->BlockMarked = false;
      int start = key == vk::kDown ? p.CurrentLine : p.CurrentLine - 1;
      // The clamp keeps Shift+Up on the first shown record from starting the block above it.
      p.BlockStart = p.BlockEnd = std::max(start, p.FirstShownLine);
    } else {
      p.BlockEnd = key == vk::kDown ? p.CurrentLine : p.CurrentLine - 1;
    }
  }
  switch (key) {
    case vk::kLeft:
    case vk::kRight:
      // Left and Right do not move the current record; they make the next Home keep it.
      MouseClicked = true;
      return;
    case vk::kHome:
      // Home moves to the first shown record unless a click or Left/Right came before it; either
      // way it consumes the flag.
      if (!MouseClicked) MoveTo(p.FirstShownLine);
      MouseClicked = false;
      return;
    // In the view, Page Up and Page Down jump to the first and last shown records, the same as
    // Home and End.
    case vk::kPrior:
      MoveTo(p.FirstShownLine);
      return;
    case vk::kEnd:
      MoveTo(p.LastShownLine);
      return;
    case vk::kNext:
      MoveTo(p.LastShownLine);
      return;
    case vk::kUp:
    case vk::kDown: {
      if (BlockMode) {
        // The direction is remembered for `ResumeMarking`.
        view_->BlockMarked = true;
        MarkingDirection = key == vk::kUp ? Direction::kUp : Direction::kDown;
      }
      // Down right after a block was marked ends the block and keeps the same record current.
      if (key == vk::kDown && !with_shift && !record_was_highlighted) return;
      MoveBy(key == vk::kUp ? -1 : 1);
      return;
    }
    case vk::kDelete:
    case vk::kBack:
      // Delete and Backspace act only when no modifier is held.
      if (shift == 0) host_->DeleteBlock();
      return;
    default:
      return;
  }
}

// Shift pressed again on a block just marked, with the current record at one of its ends:
// marking goes on from the block's other end instead of starting a new block.
bool Navigation::ResumeMarking() {
  ViewState& p = *view_;
  if (!p.BlockMarked || p.BlockStart <= 0 || p.BlockEnd <= 0) return false;
  const int low = std::min(p.BlockStart, p.BlockEnd);
  const int high = std::max(p.BlockStart, p.BlockEnd);
  if (p.CurrentLine != low && p.CurrentLine != high) return false;
  // For example, with block 4..9: current record 4 makes 9 the start. Current record 9 marked
  // downward makes 4 the start. Current record 9 marked upward keeps 9 as the start.
  const bool at_high = p.CurrentLine == high && MarkingDirection != Direction::kUp;
  p.BlockStart = at_high ? low : high;
  BlockMode = true;
  return true;
}

bool Navigation::CharacterTyped(int character) {
  if (!AltPending) return false;
  // Any character ends the Alt wait, even a character that opens no menu.
  AltPending = false;
  if (character < '1' || character > '8') return false;
  // '1'..'8' map to menu keys 0..7; for example, '3' opens key 2.
  host_->OpenMenuKey(character - '1');
  return true;
}

void Navigation::KeyPressed(int key, int shift) {
  ViewState& p = *view_;
  const bool with_shift = shift & kShiftMask;
  if (key == vk::kShift && with_shift) return;
  if (key == vk::kEscape) {
    Disable_Block();
    HighlightCurrentLine();
    return;
  }
  if ((key == vk::kHome || key == vk::kEnd) && with_shift) return;
  if (key == vk::kF3) {
    host_->SearchPrompt();
    return;
  }
  // Unlike in the view, Shift+Page Up/Down marks the block at once, starting at the current
  // record.
  if (with_shift && (key == vk::kPrior || key == vk::kNext) && !BlockMode) {
    BlockMode = true;
    view_->BlockMarked = true;
    p.BlockStart = p.BlockEnd = p.CurrentLine;
  }
  switch (key) {
    case vk::kHome:
      MoveTo(p.FirstShownLine);
      return;
    case vk::kEnd:
      MoveTo(p.LastShownLine);
      return;
    case vk::kPrior:
      // In the boxes, Page Up and Page Down step one record; in the view they jump to the ends.
      MoveBy(-1);
      return;
    case vk::kNext:
      MoveBy(1);
      return;
    default:
      return;
  }
}

void Navigation::KeyReleased(int /*key*/, int shift) {
  // Releasing any key while Shift is still held keeps the marking going.
  if (shift & kShiftMask) return;
  if (!BlockMode) return;
  BlockMode = false;
  ViewState& p = *view_;
  p.BlockEnd = p.CurrentLine;
  // The ends are ordered; for example, start 8 released at record 5 gives the block 5..8.
  if (p.BlockStart > p.BlockEnd) std::swap(p.BlockStart, p.BlockEnd);
  view_->BlockMarked = p.BlockStart > 0;
  // The block is redrawn in its final extent; the last highlight still counts as one drawn
  // while marking (see the Down key).
  host_->ShowCurrentRecord(false);
}

}  // namespace velmora
