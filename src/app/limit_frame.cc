/*
 * Builds a group box of six axis rows in two columns of three, each row holding a check box, a
 * read-only minimum box, a red actual-position label and a read-only maximum box, with two column
 * headings above and a wrapped info panel below, all placed in twips through `Twips::rect`. The
 * panel starts disabled and hidden; `Open` enables, shows and raises it and focuses the first
 * check box, while `Close` disables and hides it again. `Show` fills every text from one
 * `LimitPanel`, and `Checked` reads the six check boxes back. Key presses on the check boxes pass
 * through `eventFilter`, and each toggle calls `on_checked`.
 */
#include "app/limit_frame.h"

#include <QKeyEvent>

#include "app/qt_text.h"

namespace velmora {
namespace {

// The panel's place in the window and its parts, in twips.
constexpr int kPanelLeft = 650, kPanelTop = 400, kPanelWidth = 8000, kPanelHeight = 4400;
// Left edge of column 0 (axes A1 to A3) and of column 1 (A4 to A6).
constexpr int kColumnLeft[2] = {120, 3980};
constexpr int kHeadingTop = 300, kFirstRowTop = 800, kRowPitch = 700, kRowHeight = 400;
constexpr int kCheckWidth = 600, kBoxWidth = 1100, kActualWidth = 750, kGap = 60;
constexpr int kInfoTop = 3100, kInfoHeight = 900;

}  // namespace

LimitFrame::LimitFrame(QWidget* window, const Twips& twips) : QGroupBox(window) {
  setObjectName(QStringLiteral("LimitFrame"));
  setGeometry(twips.rect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
  setAutoFillBackground(true);
  for (int column = 0; column < 2; ++column) {
    // A heading starts past the check box and its gap, over the boxes: for column 1, left = 3980 +
    // 600 + 60 = 4640, width 3 * 1100 + 2 * 60 = 3420.
    const int left = kColumnLeft[column] + kCheckWidth + kGap;
    headings_[static_cast<size_t>(column)] = new QLabel(this);
    headings_[static_cast<size_t>(column)]->setObjectName(
        QStringLiteral("Label%1").arg(column + 1));
    headings_[static_cast<size_t>(column)]->setGeometry(
        twips.rect(left, kHeadingTop, 3 * kBoxWidth + 2 * kGap, kRowHeight));
  }
  for (size_t i = 0; i < 6; ++i) {
    // Axis i goes to column i / 3 and row i % 3; for i = 4 that is column 1, row 1, top = 800 +
    // 700 = 1500.
    const int left = kColumnLeft[i / 3];
    const int top = kFirstRowTop + static_cast<int>(i % 3) * kRowPitch;
    checks_[i] = new QCheckBox(QStringLiteral("A%1").arg(i + 1), this);
    checks_[i]->setObjectName(QStringLiteral("Axis_Chk%1").arg(i + 1));
    checks_[i]->setGeometry(twips.rect(left, top, kCheckWidth, kRowHeight));
    // Routes the check box's key presses to `eventFilter` below.
    checks_[i]->installEventFilter(this);
    // `toggled` fires only on a real change of state, so `CheckAll` reports only the boxes that
    // were clear.
    connect(checks_[i], &QCheckBox::toggled, this, [this] {
      if (on_checked) on_checked();
    });
    int x = left + kCheckWidth + kGap;
    minimum_[i] = new QLineEdit(this);
    minimum_[i]->setObjectName(QStringLiteral("AxMin%1").arg(i + 1));
    minimum_[i]->setGeometry(twips.rect(x, top, kBoxWidth, kRowHeight));
    x += kBoxWidth + kGap;
    actual_[i] = new QLabel(this);
    actual_[i]->setObjectName(QStringLiteral("Axis%1").arg(i + 1));
    actual_[i]->setGeometry(twips.rect(x, top, kActualWidth, kRowHeight));
    actual_[i]->setAlignment(Qt::AlignCenter);
    actual_[i]->setStyleSheet(QStringLiteral("color: red"));
    x += kActualWidth + kGap;
    maximum_[i] = new QLineEdit(this);
    maximum_[i]->setObjectName(QStringLiteral("AxMax%1").arg(i + 1));
    maximum_[i]->setGeometry(twips.rect(x, top, kBoxWidth, kRowHeight));
    // The range boxes only display values and take no focus, so the keyboard focus stays on the
    // check boxes.
    for (QLineEdit* box : {minimum_[i], maximum_[i]}) {
      box->setReadOnly(true);
      box->setFocusPolicy(Qt::NoFocus);
      box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("Info"));
  info_->setGeometry(
      twips.rect(kColumnLeft[0], kInfoTop, kPanelWidth - 2 * kColumnLeft[0], kInfoHeight));
  info_->setWordWrap(true);
  info_->setFrameShape(QFrame::Panel);
  info_->setFrameShadow(QFrame::Sunken);
  setEnabled(false);
  hide();
}

void LimitFrame::Show(const LimitPanel& panel) {
  // Both headings get the same text.
  for (QLabel* heading : headings_) heading->setText(UiText(panel.heading));
  for (size_t i = 0; i < 6; ++i) {
    actual_[i]->setText(UiText(panel.actual[i]));
    minimum_[i]->setText(UiText(panel.minimum[i]));
    maximum_[i]->setText(UiText(panel.maximum[i]));
  }
  info_->setText(UiText(panel.info));
}

std::array<bool, 6> LimitFrame::Checked() const {
  std::array<bool, 6> checked{};
  for (size_t i = 0; i < 6; ++i) checked[i] = checks_[i]->isChecked();
  return checked;
}

void LimitFrame::CheckAll() {
  for (QCheckBox* check : checks_) check->setChecked(true);
}

void LimitFrame::Open() {
  setEnabled(true);
  show();
  raise();
  // Focusing the first check box at once lets the arrow keys work through `eventFilter` right
  // away.
  checks_[0]->setFocus(Qt::OtherFocusReason);
}

void LimitFrame::Close() {
  setEnabled(false);
  hide();
}

bool LimitFrame::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled here; every other event goes to the base class.
  if (event->type() != QEvent::KeyPress) return QGroupBox::eventFilter(watched, event);
  int axis = -1;
  for (int i = 0; i < 6; ++i)
    if (watched == checks_[static_cast<size_t>(i)]) axis = i;
  // A key press on any watched object other than a check box passes on unhandled.
  if (axis < 0) return false;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
      // (axis + 5) % 6 steps back one place with wraparound: from A1 (0) to A6 (5).
      checks_[static_cast<size_t>((axis + 5) % 6)]->setFocus(Qt::OtherFocusReason);
      return true;
    case Qt::Key_Down:
      checks_[static_cast<size_t>((axis + 1) % 6)]->setFocus(Qt::OtherFocusReason);
      return true;
    // Tab and Backtab are swallowed, so the focus cannot leave the ring of check boxes.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return true;
    case Qt::Key_Escape:
      if (on_escape) on_escape();
      return true;
    default:
      // Other keys, such as Space toggling the box, go on to the check box itself.
      return false;
  }
}

}  // namespace velmora
