#pragma once
// The manual shift in the window. The manual-entry menu opens the input frame for one mode;
// Enter or soft key 6 applies the typed offset to the marked block, Esc or soft key 0 closes the
// frame unchanged. The controller owns the frame's state and the calls of the shift commands;
// the window reaches it only through the command names it registers. Each command family of
// the window follows this shape: a controller in its own file, a host interface for what it
// needs of the window, and its entry points in the command registry.
#include "app/app_state.h"
#include "app/command_registry.h"
#include "commands/manualshift/manual_shift.h"

namespace velmora {

struct CommandEnv;
class InputFrame;
class Program;
struct ViewState;

// What an entry-frame family needs of the window.
class EntryFrameHost {
 public:
  virtual ~EntryFrameHost() = default;
  // A frame may open: a program is loaded, no load runs, a record is current.
  virtual bool EntryFrameAllowed() const = 0;
  // Before the frame opens: the search frame closes, the mode text is shown.
  virtual void EntryFrameOpening() = 0;
  // The frame is open: soft key 0 cancels, soft key 6 applies, only Exit in the menus.
  virtual void EntryFrameOpened() = 0;
  // The frame closed: the program's keys, the focus in the view, the block ended.
  virtual void EntryFrameClosed() = 0;
  virtual void ShowBusy(bool busy) = 0;
};

class ManualShiftController {
 public:
  ManualShiftController(CommandEnv& context, Program& program, InputFrame& frame, ViewState& view,
                        ModeState& modes, EntryFrameHost& host);

  // StartManualShiftBase/World/Tcp/Axis, ApplyManualShift, CancelManualShift and
  // LeaveManualShiftEntry.
  void Register(CommandRegistry& commands);

  void Start(ShiftMode mode);
  // Shifts the block by the boxes' offset. A box whose text is no number refuses the shift: its
  // message is listed, the frame stays open and the box gets the focus with its text selected.
  void Apply();
  void Cancel();
  // A box the operator left shows its text with the locale's separator; a text that is no number
  // is listed and the focus goes back into its box.
  void BoxLeft(int index);

  // The frame is open. The controller alone enters and leaves the window's manual-shift mode,
  // together with this state.
  bool active() const { return state_.active; }
  // 1 BASE, 2 WORLD, 3 TCP, 4 AXIS; it keeps its last value when the frame closes.
  int input_frame_state() const { return input_frame_state_; }

 private:
  void Close();
  void FocusBox(int index);

  CommandEnv* context_;
  Program* program_;
  InputFrame* frame_;
  ViewState* view_;
  ModeState* modes_;
  EntryFrameHost* host_;
  ManualShiftState state_;
  int input_frame_state_ = 0;
  int last_box_ = 0;           // the box the operator was in last
  bool checking_box_ = false;  // a box check runs (and may move the focus itself)
};

}  // namespace velmora
