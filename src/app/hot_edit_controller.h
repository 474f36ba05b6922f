#pragma once
// Hot edit in the window. A HotEdit menu entry opens the shared input frame for its mode with the
// information panel (`AnzeigeFrm`: maxima, user limits, last entered values) beside it, and the
// block's lines get a bullet. Enter or soft key 6 checks the entries and calculates (in TTS soft
// keys 2 and 4 choose an arc's target, soft key 3 its auxiliary point); then soft key 4 writes
// the new values to the controller, soft key 3 takes them back, soft key 6 keeps them (or, while
// soft key 4 is enabled, restores and ends), soft key 0 restores and ends; Esc or soft key 0
// before the calculation closes the frame.
#include <QGroupBox>
#include <QLabel>
#include <array>
#include <vector>

#include "app/app_state.h"
#include "app/command_registry.h"
#include "app/manual_shift_controller.h"
#include "commands/hotedit/hotedit.h"

namespace velmora {

struct CommandEnv;
class InputFrame;
class Program;
class Twips;
struct ViewState;

// What hot edit needs of the window beyond an entry frame.
class HotEditHost {
 public:
  virtual ~HotEditHost() = default;
  virtual void EnableSoftKey(int key, bool enabled) = 0;
  // The soft keys of a run: soft key 0 and 6 always; 3 and 4 once calculated; in TTS before the
  // calculation also 2, 3 and 4 (the choice of an arc's point).
  virtual void SetHotEditSoftKeys(bool calculated, bool tts) = 0;
  // Lines shown with a bullet and in red (empty: none).
  virtual void ShowHotEditMarks(const std::vector<int>& lines) = 0;
  // The save command, as a confirmed TTS correction runs it.
  virtual Outcome SaveForHotEdit() = 0;
  virtual bool OnlyTtsMode() const = 0;
  // Moves the panes up or down, together, where they cover the program view's current line.
  virtual void KeepCurrentLineClear(const std::vector<QWidget*>& panes) = 0;
};

// `AnzeigeFrm`: three rows of six letter and value labels on light cyan.
class HotEditInfoPanel : public QGroupBox {
 public:
  HotEditInfoPanel(QWidget* window, const Twips& twips);
  void Show(const HotEditInfo& info);
  QLabel* Value(int row, int axis) const { return values_[row][axis]; }
  QLabel* Heading(int row) const { return headings_[row]; }

 private:
  QRect home_;
  std::array<QLabel*, 3> headings_{};
  std::array<std::array<QLabel*, 6>, 3> letters_{};
  std::array<std::array<QLabel*, 6>, 3> values_{};
};

class HotEditController {
 public:
  HotEditController(CommandEnv& env, Program& program, InputFrame& frame, ViewState& view,
                    ModeState& modes, EntryFrameHost& host, HotEditHost& hot_host,
                    HotEditInfoPanel& panel, const Twips& twips);

  // OpenHotEdit, CalculateHotEdit, EnableHotEditChanges, DisableHotEditChanges, ConfirmHotEdit,
  // RestoreHotEdit, CancelHotEdit and LeaveHotEditEntry.
  void Register(CommandRegistry& commands);

  void Open();
  void Calculate();
  void Enable();
  void Disable();
  void Confirm();
  void Restore();
  void Cancel();
  // A field left before the calculation: its text is normalised and checked against its limit.
  void BoxLeft(int index);

  bool active() const { return modes_->HotEditActive(); }
  // `lHotEdit`: the mode and the offset the frame opened with (modes BASE to TTS).
  QLabel* status_label() const { return label_; }
  HotEditSession& session() { return session_; }
  // The shared frame's state whose shift this run's entries preview (BASE, WORLD, TCP), while
  // they are typed; 0 for the other modes and after the calculation.
  int PreviewInputState() const;

 private:
  void AfterToggle(const Outcome& outcome);
  void KeepOnlineOutOfHistory();
  void Close(const Outcome& outcome);
  void FocusBox(int index);
  int Fields() const;

  CommandEnv* env_;
  Program* program_;
  InputFrame* frame_;
  ViewState* view_;
  ModeState* modes_;
  EntryFrameHost* host_;
  HotEditHost* hot_host_;
  HotEditInfoPanel* panel_;
  QLabel* label_;
  HotEditSession session_;
  const Twips* twips_;
  QRect frame_home_;  // where the shared frame stands for the manual shift
  int last_box_ = 0;
  bool checking_box_ = false;
};

}  // namespace velmora
