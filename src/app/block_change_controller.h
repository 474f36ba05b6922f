#pragma once
// Block change in the window. The utilities menu opens the pane ChangeDataFrm for the marked
// block (or the current record); soft key 3 applies the boxes to the block, soft key 4 or Esc
// in a box closes the pane unchanged. The controller owns the pane's state and the calls of the
// block-change commands; the window reaches it only through the command names it registers.
#include <memory>

#include "app/command_registry.h"
#include "commands/blockchange/block_change.h"

namespace velmora {

class ChangeDataFrm;
class Editor;

class BlockChangeController {
 public:
  explicit BlockChangeController(Editor& editor);

  // StartBlockChange, BlockChangeKey33 (apply), BlockChangeKey34 (cancel), BlockChangeKey35.
  void Register(CommandRegistry& commands);

  void Start();
  // Checks every box; the first that fails keeps the pane open with its focus. Closes the pane
  // when motions were changed; with nothing to change the pane stays open.
  void Apply();
  void Cancel();

  bool active() const { return state_.active; }
  ChangeDataFrm* pane() const { return pane_; }

 private:
  void BoxLeft(BlockField field);
  void ShowFrame(bool tool, int n);
  void Close(const Outcome& outcome);
  void ShowKeys();

  Editor* editor_;
  ChangeDataFrm* pane_;
  BlockChangeState state_;
  bool checking_box_ = false;  // a box check runs (and may move the focus itself)
};

}  // namespace velmora
