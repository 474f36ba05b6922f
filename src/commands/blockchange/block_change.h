#pragma once
// Block change: sets velocity, acceleration, approximation, tool and base of every motion of
// the marked block at once. StartBlockChange reads the block and fills the pane (the values of
// the first motion as old data and as the boxes' texts); ApplyBlockChange writes what the
// operator changed into every motion that differs; CancelBlockChange leaves everything as it
// was. Only TP_BASIS and TP_VW motions are rewritten; HOME motions are never touched.
#include <array>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "commands/blockchange/block_entries.h"
#include "program/record_range.h"

namespace velmora {

struct CommandEnv;
class Program;

// The five boxes of the pane, in the order the Right key walks them.
enum class BlockField { kVel, kAcc, kCont, kTool, kBase };
inline constexpr int kBlockFieldCount = 5;

// The texts of the boxes (velocity in the locale's notation).
struct BlockChangeValues {
  std::string vel, acc, cont, tool, base;
  std::string& operator[](BlockField f);
  const std::string& operator[](BlockField f) const;
};

// The largest tool and base number the boxes take (the controller's MaxTool and MaxBase).
struct BlockLimits {
  int max_tool = 16;
  int max_base = 16;
};

// What the pane ChangeDataFrm shows.
struct ChangeDataPane {
  std::string old_caption;       // "Old data  P1"
  BlockChangeValues old_labels;  // "100 %", "100 %", "TRUE", "1", "2"
  BlockChangeValues boxes;       // the reference values
  std::string vel_unit;          // "%" for a PTP reference, else "m/s"
  std::string acc_unit = "%";
  std::vector<std::string> cont_list;  // the current value first; empty without a reference
  int tool_list_last = -1;             // the tool list holds 0..this (-1: empty)
  int base_list_last = -1;
  std::array<std::string, 6> tool_frame;  // "X = 0", ... (ShowToolData)
  std::array<std::string, 6> base_frame;
};

struct BlockChangeState {
  bool active = false;
  RecordRange range;
  std::vector<BlockEntry> entries;
  size_t reference = 0;  // index into entries; entries.size() when the block has no motion
  BlockLimits limits;
  // The old values the pane shows.
  double old_vel = 0;
  int old_acc = 0;
  std::string old_cont;
  int old_tool = 0;
  int old_base = 0;
  bool ReferencePtp() const;
};

// `StartBlockChange`: reads the entries of `selection` (ends in order), sets "$NUMSTATE" TRUE
// on the controller and fills `pane`. Refused (nothing opened) when the block holds no
// motion to take the values from.
Outcome StartBlockChange(Program& program, RecordRange selection, BlockLimits limits,
                         BlockChangeState& state, CommandEnv& env, ChangeDataPane* pane);

// The frame-value labels of tool (or base) n: "X = value" read from TOOL_DATA[n] (BASE_DATA[n]);
// zeros for n <= 0. A failed read lists "ErrShowVar".
std::array<std::string, 6> ShowToolData(int n, CommandEnv& env);
std::array<std::string, 6> ShowBaseData(int n, CommandEnv& env);

// The check of one box's text. `text` gets the box's text after the check (a value beyond a
// limit is set to the limit).
struct FieldCheck {
  bool ok = false;
  std::string text;
};
// `ValidateField`: lists the reason of a failure with "ChangeBlock" "220".
FieldCheck ValidateField(const std::string& text, BlockField field, const BlockChangeState& state,
                         CommandEnv& env);
// Leaving a box: a velocity or acceleration starting with "," or "." gets its "0"; an empty box
// is listed; then ValidateField.
FieldCheck LeaveField(const std::string& text, BlockField field, const BlockChangeState& state,
                      CommandEnv& env);

struct BlockChangeResult {
  BlockChangeValues boxes;                     // the boxes after the checks
  BlockField failed_field = BlockField::kVel;  // the box that refused (status refused)
  int changed = 0;                             // motions rewritten
  int failed = 0;                              // motions of which a value could not be written
  std::vector<std::string> unchanged_user;     // user-technology motions left as they were
};

// `ApplyBlockChange`: checks every box (the first failure refuses, the pane stays open), then
// changes every motion whose value differs from the box where the box differs from the old
// value; a velocity only for motions of the reference's kind (PTP, or LIN and CIRC). The
// changed motions' data declarations are written anew at the end of the motion-data section.
// Ok and inactive when motions changed (failed, but inactive, when a value of some motion
// could not be written); ok and still active when nothing had to change.
Outcome ApplyBlockChange(Program& program, BlockChangeState& state, const BlockChangeValues& boxes,
                         CommandEnv& env, BlockChangeResult* result);

// `CancelBlockChange`: the block's records are read again and the mode ends; nothing changes.
Outcome CancelBlockChange(Program& program, BlockChangeState& state, CommandEnv& env);

}  // namespace velmora
