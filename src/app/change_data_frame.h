#pragma once
// `ChangeDataFrm`: the block-change pane. Its left frame shows the old data of the block's first
// motion (`VelLbl`, `AccLbl`, `ContLbl`, `ToolLbl`, `BaseLbl`), its right frame the new data
// (`VelTxtBox`, `AccTxtBox`, `ContCmBox`, `ToolCmBox`, `BaseCmBox`) with the units and the
// chosen tool's and base's frame values (`ToolX` .. `ToolC`, `BaseX` .. `BaseC`).
// Right and Left walk the boxes in that order, Esc cancels; digits typed into the tool or base
// box build its number (the first digit, then the second replaced by every later one;
// Backspace takes the last back), and a box the operator leaves is handed on for its check.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <functional>
#include <string>

#include "app/twips.h"
#include "commands/blockchange/block_change.h"

namespace velmora {

class ChangeDataFrm : public QGroupBox {
 public:
  ChangeDataFrm(QWidget* window, const Twips& twips);

  // Fills both frames (captions are language texts).
  void Fill(const ChangeDataPane& pane, const std::string& new_caption);
  void SetToolFrame(const std::array<std::string, 6>& labels);
  void SetBaseFrame(const std::array<std::string, 6>& labels);

  BlockChangeValues Texts() const;
  void SetText(BlockField field, const std::string& text);
  QWidget* Box(BlockField field) const { return boxes_[static_cast<int>(field)]; }
  QLabel* OldLabel(BlockField field) const { return old_[static_cast<int>(field)]; }
  QLabel* ToolFrameLabel(int i) const { return tool_frame_[i]; }
  QLabel* BaseFrameLabel(int i) const { return base_frame_[i]; }
  QGroupBox* OldFrame() const { return old_frame_; }
  void FocusBox(BlockField field);

  void Open();
  void Close();
  bool Accepting() const { return isVisible() && isEnabled(); }

  std::function<void()> on_escape;
  std::function<void(BlockField)> on_box_left;
  // A tool (base) number was chosen from the list or typed.
  std::function<void(int)> on_tool;
  std::function<void(int)> on_base;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int FieldOf(QObject* watched) const;
  // A digit or Backspace in the tool or base box; true when the key was taken.
  bool DigitKey(int field, int key, const QString& text);

  QGroupBox* old_frame_ = nullptr;
  QGroupBox* new_frame_ = nullptr;
  std::array<QLabel*, kBlockFieldCount> old_{};
  std::array<QWidget*, kBlockFieldCount> boxes_{};
  QLineEdit* vel_ = nullptr;
  QLineEdit* acc_ = nullptr;
  QComboBox* cont_ = nullptr;
  QComboBox* tool_ = nullptr;
  QComboBox* base_ = nullptr;
  QLabel* vel_unit_ = nullptr;
  QLabel* acc_unit_ = nullptr;
  std::array<QLabel*, 6> tool_frame_{};
  std::array<QLabel*, 6> base_frame_{};
  std::array<QString, 2> tool_digits_;  // the digit buffers of the tool and base boxes
  std::array<QString, 2> base_digits_;
  int tool_last_ = 0;
  int base_last_ = 0;
  bool filling_ = false;
};

}  // namespace velmora
