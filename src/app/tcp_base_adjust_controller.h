#pragma once
// TCP and base adjustment in the window: the panel TCPBaseAdjustFrame with the source and the
// target number, their frames, the six boxes of the target frame, the programs and the points
// on the source number. Soft key 6 adjusts, soft key 0 or Esc cancels; status keys 2 and 3 move
// the highlight through the nine fields. While the panel is open the controller's interpreters
// stand still; at the end they run again and the program that was open is loaded again.
#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "app/command_registry.h"
#include "commands/adjust/adjust_files.h"
#include "commands/adjust/adjust_scan.h"
#include "commands/adjust/interpreter_pause.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace velmora {

class Editor;
class OperatorDialogs;

class TcpBaseAdjustController : public QObject {
 public:
  TcpBaseAdjustController(Editor& editor, OperatorDialogs& dialogs);
  ~TcpBaseAdjustController() override;

  // StartTcpAdjust, StartFrameAdjust, ExecuteTcpBaseAdjust, CancelTcpBaseAdjust,
  // MoveHighlightUp and MoveHighlightDown.
  void Register(CommandRegistry& commands);

  void Start(AdjustMode mode);
  void Execute();
  void Cancel();
  void MoveHighlight(int step);
  void ShowSourceFrame();
  void ShowTargetFrame();
  void CommitFrameBox(int index);
  void RefreshPointList();

  bool active() const { return active_; }
  QFrame* panel() const { return panel_; }
  QComboBox* source_box() const { return old_id_; }
  QComboBox* target_box() const { return new_id_; }
  QLabel* source_frame() const { return old_data_; }
  QLabel* target_frame() const { return new_data_; }
  QLineEdit* frame_box(int index) const { return boxes_[index]; }
  QListWidget* program_list() const { return list_files_; }
  QListWidget* point_list() const { return list_points_; }
  // 1..9: source box, target box, X..C, program list.
  int highlighted() const { return highlighted_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPanel();
  void End();
  std::vector<std::string> SelectedPrograms() const;
  int Number(const QComboBox* box) const;
  QWidget* Field(int index) const;

  Editor* editor_;
  OperatorDialogs* dialogs_;
  QFrame* panel_ = nullptr;
  QGroupBox* frame_old_ = nullptr;
  QGroupBox* frame_new_ = nullptr;
  QComboBox* old_id_ = nullptr;
  QComboBox* new_id_ = nullptr;
  QLabel* old_data_ = nullptr;
  QLabel* new_data_ = nullptr;
  QLineEdit* boxes_[6] = {};
  QListWidget* list_files_ = nullptr;
  QListWidget* list_points_ = nullptr;
  QProgressBar* progress_ = nullptr;

  AdjustMode mode_ = AdjustMode::kTcp;
  bool active_ = false;
  bool scanning_ = false;
  bool stop_requested_ = false;
  bool ready_ = false;  // the start has finished: the boxes show their frames
  int highlighted_ = 1;
  AdjustScan scan_;
  std::unique_ptr<AdjustFiles> files_;
  std::unique_ptr<InterpreterPause> pause_;
  std::string saved_program_;  // the program that was open at the start ("NAME.src")
};

}  // namespace velmora
