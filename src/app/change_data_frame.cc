/*
 * Builds the block-change pane as a group box over the program view. It holds an old-data frame of
 * five caption/label rows and a new-data frame of two line edits and three combo boxes, with unit
 * labels and two grids of frame-value labels, all placed in twips through Twips::rect. The
 * controller fills it with Fill, reads it with Texts and writes single boxes with SetText; the
 * pane answers through the on_* callbacks. An event filter on every box, and on the line edits
 * inside the tool and base combos, gives Right/Left navigation, Esc, blocked Tab, two-digit number
 * entry and the focus-out check.
 */
#include "app/change_data_frame.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "app/qt_text.h"

namespace velmora {
namespace {

// The pane's place over the program view and its parts, in twips.
constexpr int kLeft = 620, kTop = 400, kWidth = 8000, kHeight = 4500;
constexpr int kFrameTop = 150, kFrameHeight = 4200;
constexpr int kOldLeft = 120, kOldWidth = 2400;
constexpr int kNewLeft = 2620, kNewWidth = 5260;
// One top per field in BlockField order. The tool and base rows are 900 apart because each carries
// a second row of frame values 300 twips below it.
constexpr int kRowTop[kBlockFieldCount] = {450, 1050, 1650, 2350, 3250};
constexpr int kRowHeight = 360;
constexpr int kCaptionLeft = 150, kCaptionWidth = 1000, kValueLeft = 1200, kValueWidth = 1100;
constexpr int kUnitLeft = 2400, kUnitWidth = 600, kFrameValueLeft = 2400, kFrameValueWidth = 950;
// The six values of a frame lie in two rows of three, each 950 wide starting at left 2400, beside
// the box.
constexpr int kFrameValueRow = 300;

const char* const kCaptions[kBlockFieldCount] = {"Vel", "Acc", "CONT", "Tool", "Base"};
const char* const kOldNames[kBlockFieldCount] = {"VelLbl", "AccLbl", "ContLbl", "ToolLbl",
                                                 "BaseLbl"};
const char* const kBoxNames[kBlockFieldCount] = {"VelTxtBox", "AccTxtBox", "ContCmBox", "ToolCmBox",
                                                 "BaseCmBox"};
// The i-th letter names the i-th label of a frame array.
const char* const kAxes = "XYZABC";

// Field order is the array order that every table here and `boxes_` follow.
int Index(BlockField field) {
  return static_cast<int>(field);
}

QLabel* Caption(QWidget* parent, const Twips& twips, int row, const char* text) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setGeometry(twips.rect(kCaptionLeft, kRowTop[row], kCaptionWidth, kRowHeight));
  return label;
}

}  // namespace

ChangeDataFrm::ChangeDataFrm(QWidget* window, const Twips& twips) : QGroupBox(window) {
  setObjectName(QStringLiteral("ChangeDataFrm"));
  setGeometry(twips.rect(kLeft, kTop, kWidth, kHeight));
  setAutoFillBackground(true);
  old_frame_ = new QGroupBox(this);
  old_frame_->setObjectName(QStringLiteral("ChangeFrm0"));
  old_frame_->setGeometry(twips.rect(kOldLeft, kFrameTop, kOldWidth, kFrameHeight));
  new_frame_ = new QGroupBox(this);
  new_frame_->setObjectName(QStringLiteral("ChangeFrm1"));
  new_frame_->setGeometry(twips.rect(kNewLeft, kFrameTop, kNewWidth, kFrameHeight));
  for (int i = 0; i < kBlockFieldCount; ++i) {
    Caption(old_frame_, twips, i, kCaptions[i]);
    old_[i] = new QLabel(old_frame_);
    old_[i]->setObjectName(QString::fromLatin1(kOldNames[i]));
    old_[i]->setGeometry(twips.rect(kValueLeft, kRowTop[i], kValueWidth, kRowHeight));
    Caption(new_frame_, twips, i, kCaptions[i]);
  }
  vel_ = new QLineEdit(new_frame_);
  acc_ = new QLineEdit(new_frame_);
  cont_ = new QComboBox(new_frame_);
  tool_ = new QComboBox(new_frame_);
  base_ = new QComboBox(new_frame_);
  // `boxes_` is kept in BlockField order, which FieldOf, FocusBox and the Right/Left keys rely on.
  boxes_ = {vel_, acc_, cont_, tool_, base_};
  // Tool and base accept typed numbers but never add them to their lists, so each list stays
  // 0..last as Fill built it.
  for (QComboBox* box : {tool_, base_}) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
  }
  for (int i = 0; i < kBlockFieldCount; ++i) {
    boxes_[i]->setObjectName(QString::fromLatin1(kBoxNames[i]));
    boxes_[i]->setGeometry(twips.rect(kValueLeft, kRowTop[i], kValueWidth, kRowHeight));
    boxes_[i]->installEventFilter(this);
  }
  // An editable combo box has an inner line edit that receives the typing, so that edit is
  // filtered too; FieldOf maps it back to the combo's field.
  for (QComboBox* box : {tool_, base_}) box->lineEdit()->installEventFilter(this);
  vel_unit_ = new QLabel(new_frame_);
  vel_unit_->setObjectName(QStringLiteral("UvelLbl"));
  vel_unit_->setGeometry(twips.rect(kUnitLeft, kRowTop[0], kUnitWidth, kRowHeight));
  acc_unit_ = new QLabel(new_frame_);
  acc_unit_->setObjectName(QStringLiteral("UaccLbl"));
  acc_unit_->setGeometry(twips.rect(kUnitLeft, kRowTop[1], kUnitWidth, kRowHeight));
  for (int i = 0; i < 6; ++i) {
    for (int table = 0; table < 2; ++table) {
      auto* label = new QLabel(new_frame_);
      label->setObjectName(QStringLiteral("%1%2").arg(table == 0 ? "Tool" : "Base").arg(kAxes[i]));
      // i/3 picks the row and i%3 the column. For example, tool index 4 lands at left
      // 2400+950=3350 and top 2350+300=2650.
      const int top = kRowTop[table == 0 ? 3 : 4] + (i / 3) * kFrameValueRow;
      label->setGeometry(twips.rect(kFrameValueLeft + (i % 3) * kFrameValueWidth, top,
                                    kFrameValueWidth, kFrameValueRow));
      (table == 0 ? tool_frame_ : base_frame_)[i] = label;
    }
  }
  // The filling_ test keeps any activation during Fill from reaching the controller.
  connect(tool_, &QComboBox::activated, this, [this](int index) {
    if (!filling_ && on_tool) on_tool(index);
  });
  connect(base_, &QComboBox::activated, this, [this](int index) {
    if (!filling_ && on_base) on_base(index);
  });
  // The pane starts hidden and disabled, so Accepting() is false until Open.
  setEnabled(false);
  hide();
}

void ChangeDataFrm::Fill(const ChangeDataPane& pane, const std::string& new_caption) {
  filling_ = true;
  old_frame_->setTitle(UiText(pane.old_caption));
  new_frame_->setTitle(UiText(new_caption));
  for (BlockField field : {BlockField::kVel, BlockField::kAcc, BlockField::kCont, BlockField::kTool,
                           BlockField::kBase})
    old_[Index(field)]->setText(UiText(pane.old_labels[field]));
  cont_->clear();
  for (const std::string& item : pane.cont_list) cont_->addItem(UiText(item));
  tool_->clear();
  // The list holds every number from 0 to tool_list_last: a last of 2 gives 0, 1 and 2, and a
  // negative last gives an empty list.
  for (int i = 0; i <= pane.tool_list_last; ++i) tool_->addItem(QString::number(i));
  base_->clear();
  for (int i = 0; i <= pane.base_list_last; ++i) base_->addItem(QString::number(i));
  // These bounds limit which typed numbers DigitKey reports.
  tool_last_ = pane.tool_list_last;
  base_last_ = pane.base_list_last;
  for (BlockField field : {BlockField::kVel, BlockField::kAcc, BlockField::kCont, BlockField::kTool,
                           BlockField::kBase})
    SetText(field, pane.boxes[field]);
  vel_unit_->setText(UiText(pane.vel_unit));
  acc_unit_->setText(UiText(pane.acc_unit));
  SetToolFrame(pane.tool_frame);
  SetBaseFrame(pane.base_frame);
  // The digit buffers restart empty, so the first digit typed afterwards starts a new number.
  tool_digits_ = {};
  base_digits_ = {};
  filling_ = false;
}

void ChangeDataFrm::SetToolFrame(const std::array<std::string, 6>& labels) {
  for (int i = 0; i < 6; ++i) tool_frame_[i]->setText(UiText(labels[i]));
}

void ChangeDataFrm::SetBaseFrame(const std::array<std::string, 6>& labels) {
  for (int i = 0; i < 6; ++i) base_frame_[i]->setText(UiText(labels[i]));
}

BlockChangeValues ChangeDataFrm::Texts() const {
  BlockChangeValues values;
  values.vel = ProgramBytes(vel_->text());
  values.acc = ProgramBytes(acc_->text());
  values.cont = ProgramBytes(cont_->currentText());
  values.tool = ProgramBytes(tool_->currentText());
  values.base = ProgramBytes(base_->currentText());
  return values;
}

void ChangeDataFrm::SetText(BlockField field, const std::string& text) {
  const QString shown = UiText(text);
  switch (field) {
    case BlockField::kVel:
      vel_->setText(shown);
      return;
    case BlockField::kAcc:
      acc_->setText(shown);
      return;
    case BlockField::kCont: {
      // The continuity box looks up its item by the upper-cased text; a text not in the list
      // leaves the current item unchanged.
      const int index = cont_->findText(shown.toUpper());
      if (index >= 0) cont_->setCurrentIndex(index);
      return;
    }
    case BlockField::kTool:
      // Tool and base take any text, including numbers outside their lists.
      tool_->setEditText(shown);
      return;
    case BlockField::kBase:
      base_->setEditText(shown);
      return;
  }
}

void ChangeDataFrm::FocusBox(BlockField field) {
  QWidget* box = Box(field);
  box->setFocus(Qt::OtherFocusReason);
  // The whole text is selected, so the next character typed replaces it.
  if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
  if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
    combo->lineEdit()->selectAll();
}

void ChangeDataFrm::Open() {
  setEnabled(true);
  show();
  raise();
}

void ChangeDataFrm::Close() {
  setEnabled(false);
  hide();
}

// Returns the field index for a box or for the inner line edit of the tool or base combo, or -1
// for any other watched object.
int ChangeDataFrm::FieldOf(QObject* watched) const {
  for (int i = 0; i < kBlockFieldCount; ++i) {
    if (watched == boxes_[i]) return i;
  }
  if (watched == tool_->lineEdit()) return Index(BlockField::kTool);
  if (watched == base_->lineEdit()) return Index(BlockField::kBase);
  return -1;
}

bool ChangeDataFrm::DigitKey(int field, int key, const QString& text) {
  const bool tool = field == Index(BlockField::kTool);
  if (!tool && field != Index(BlockField::kBase)) return false;
  std::array<QString, 2>& digits = tool ? tool_digits_ : base_digits_;
  // Backspace clears the second digit if there is one, otherwise the first.
  if (key == Qt::Key_Backspace) {
    (digits[1].isEmpty() ? digits[0] : digits[1]).clear();
  } else if (text.size() == 1 && text[0].isDigit()) {
    (digits[0].isEmpty() ? digits[0] : digits[1]) = text;
  } else {
    // Any other key is not taken and reaches the box as usual.
    return false;
  }
  QComboBox* box = tool ? tool_ : base_;
  const QString number = digits[0] + digits[1];
  // The box shows the buffer rather than the key itself; returning true swallows the key.
  box->setEditText(number);
  bool ok = false;
  const int n = number.toInt(&ok);
  // Only numbers within 0..last are reported. With a last of 9, a typed 12 shows in the box but
  // leaves the frame values alone; an empty buffer fails toInt and reports nothing.
  if (ok && n >= 0 && n <= (tool ? tool_last_ : base_last_)) {
    if (tool && on_tool) on_tool(n);
    if (!tool && on_base) on_base(n);
  }
  return true;
}

bool ChangeDataFrm::eventFilter(QObject* watched, QEvent* event) {
  const int field = FieldOf(watched);
  if (field < 0) return QGroupBox::eventFilter(watched, event);
  // Entering the tool or base box starts a fresh number; no other field has a buffer to clear.
  if (event->type() == QEvent::FocusIn && field >= Index(BlockField::kTool)) {
    (field == Index(BlockField::kTool) ? tool_digits_ : base_digits_) = {};
  }
  if (event->type() == QEvent::FocusOut) {
    const auto* focus = static_cast<QFocusEvent*>(event);
    // A tool or base combo and its inner line edit both report focus-out. Only the combo's own
    // event starts a check, so each leave is checked once.
    const bool inside_box = watched != boxes_[field];  // the line edit of a combo box
    // Leaving for a popup, such as the combo list, or because the window lost activation does not
    // count as leaving the box. A hidden or disabled pane reports nothing.
    if (!inside_box && focus->reason() != Qt::PopupFocusReason &&
        focus->reason() != Qt::ActiveWindowFocusReason && Accepting() && on_box_left)
      on_box_left(static_cast<BlockField>(field));
    // Focus-out is passed on and never consumed.
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Right:
      // Right stops at the base box and Left at the velocity box; neither one wraps.
      if (field + 1 < kBlockFieldCount) FocusBox(static_cast<BlockField>(field + 1));
      return true;
    case Qt::Key_Left:
      if (field > 0) FocusBox(static_cast<BlockField>(field - 1));
      return true;
    case Qt::Key_Escape:
      if (on_escape) on_escape();
      return true;
    case Qt::Key_Tab:
    // Tab and Backtab are swallowed, so Right and Left are the only keys that move between boxes.
    case Qt::Key_Backtab:
      return true;
    default:
      // Every other key goes to DigitKey, which takes only digits and Backspace, and only in the
      // tool and base boxes.
      return DigitKey(field, key->key(), key->text());
  }
}

}  // namespace velmora
