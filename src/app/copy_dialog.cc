/*
 * Builds and drives the copy dialog as a raised frame on the main window, laid out in twips with a
 * caption bar drawn as a label at the top. Open resets the source, target and Esc flag and shows
 * the dialog centred. Start (button or Enter) and End (button or Esc) both hide it and call
 * on_hidden, after which the caller reads ESC, CopyQuelle, CopyZiel and CopyNameAccepted. While
 * the caller copies, ShowCopying swaps the buttons for the label, and CloseDialog hides the dialog
 * again. Start and End do nothing while the dialog is hidden.
 */
#include "app/copy_dialog.h"

#include <QKeyEvent>

#include "app/qt_text.h"
#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "commands/mirrorfile/target_name.h"

namespace velmora {
namespace {

constexpr int kCopyWidth = 4200;
constexpr int kCopyHeight = 1725;
constexpr int kCopyTitleHeight = 240;  // the caption bar above the designed client area

}  // namespace

CopyDialog::CopyDialog(QWidget* window, const Twips& twips, CommandEnv& context)
    : QFrame(window), context_(&context), window_(window), twips_(twips) {
  setObjectName(QStringLiteral("CopyFrm"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);
  // Places a child below the caption bar by shifting its designed top down by kCopyTitleHeight, so
  // a top of 240 ends at 480 twips.
  auto at = [&](QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips_.rect(left, top + kCopyTitleHeight, width, height));
  };
  title_ = new QLabel(this);
  title_->setGeometry(twips_.rect(0, 0, kCopyWidth, kCopyTitleHeight));
  title_->setAutoFillBackground(true);
  title_->setStyleSheet(QStringLiteral("background: #000080; color: white; padding-left: 4px"));

  frame1_ = new QGroupBox(this);
  at(frame1_, 120, 240, 1815, 735);
  qname_ = new QLabel(frame1_);
  qname_->setObjectName(QStringLiteral("qname"));
  // The name label and the name field are children of their group boxes, so their geometry is
  // relative to the frame and is not shifted.
  qname_->setGeometry(twips_.rect(150, 300, 1550, 255));
  QFont bold = font();
  bold.setBold(true);
  qname_->setFont(bold);

  frame2_ = new QGroupBox(this);
  at(frame2_, 2160, 240, 1815, 735);
  zname_ = new QLineEdit(frame2_);
  zname_->setObjectName(QStringLiteral("zname"));
  zname_->setGeometry(twips_.rect(120, 240, 1575, 315));

  start_ = new QPushButton(this);
  at(start_, 120, 1200, 1815, 375);
  ende_ = new QPushButton(this);
  at(ende_, 2160, 1200, 1815, 375);

  label1_ = new QLabel(this);
  // The copying label covers the whole button row, 3855 wide from 120, and is shown only while the
  // buttons are hidden.
  at(label1_, 120, 1200, 3855, 375);
  QFont big = font();
  big.setBold(true);
  big.setPixelSize(twips_.px(315));
  label1_->setFont(big);
  label1_->setAlignment(Qt::AlignCenter);
  label1_->hide();

  // The comment the dialog hands out is always empty: the frame stays hidden.
  comment_frm_ = new QGroupBox(this);
  at(comment_frm_, 120, 1560, 3735, 135);
  comment_text_ = new QLineEdit(comment_frm_);
  comment_text_->setGeometry(twips_.rect(240, 240, 3255, 315));
  comment_text_->setEnabled(false);
  comment_text_->setReadOnly(true);
  comment_frm_->hide();

  connect(start_, &QPushButton::clicked, this, [this] { StartCopy(); });
  connect(ende_, &QPushButton::clicked, this, [this] { End(); });
  // Enter and Esc are caught on the name field and both buttons; no other child gets the filter.
  for (QWidget* w :
       {static_cast<QWidget*>(zname_), static_cast<QWidget*>(start_), static_cast<QWidget*>(ende_)})
    w->installEventFilter(this);
  // The height adds the caption bar to the designed client height.
  resize(twips_.px(kCopyWidth), twips_.px(kCopyHeight + kCopyTitleHeight));
  hide();
}

void CopyDialog::Open(const std::string& caption, const std::string& source,
                      const std::string& proposal) {
  auto text = [this](std::string_view key) { return UiText(context_->AssistantText(key)); };
  // Emptied so a caller does not read the source or target of an earlier run.
  copy_quelle_.clear();
  copy_ziel_.clear();
  esc_ = false;
  title_->setText(UiText(caption));
  frame1_->setTitle(text("Source"));
  frame2_->setTitle(text("Destination"));
  label1_->setText(text("CopyActive"));
  comment_frm_->setTitle(text("ChangeComment"));
  start_->setText(text("Start"));
  ende_->setText(text("End"));
  qname_->setText(UiText(source));
  zname_->setText(UiText(proposal));
  label1_->hide();
  start_->show();
  ende_->show();
  // Centred on the window's current size each time it opens.
  move((window_->width() - width()) / 2, (window_->height() - height()) / 2);
  show();
  raise();
  zname_->setFocus(Qt::OtherFocusReason);
  zname_->selectAll();
}

std::string CopyDialog::TypedName() const {
  return ProgramBytes(zname_->text());
}

void CopyDialog::StartCopy() {
  if (!isVisible()) return;
  // The source is read back from the label and trimmed at the moment Start is pressed.
  copy_quelle_ = Trim(ProgramBytes(qname_->text()));
  // CheckCopyName decides both the acceptance and the final name; copy_ziel_ takes the returned
  // name whether or not it was accepted.
  const CopyNameCheck check = CheckCopyName(*context_, TypedName());
  copy_name_accepted_ = check.accepted;
  copy_ziel_ = check.name;
  HideAndContinue();
}

void CopyDialog::End() {
  if (!isVisible()) return;
  esc_ = true;
  // The controller variable is set only when a controller is attached.
  if (context_->controller) context_->controller->SetVar("$NUMSTATE", "TRUE");
  hide();
  // The cancel is reported as a message before on_hidden runs.
  context_->AddMessage(context_->AssistantText("FileMirroring"), msg::kMirrorAndNames, "Close");
  if (on_hidden) on_hidden();
}

void CopyDialog::HideAndContinue() {
  hide();
  if (on_hidden) on_hidden();
}

void CopyDialog::ShowCopying() {
  start_->hide();
  ende_->hide();
  label1_->show();
  show();
  raise();
}

void CopyDialog::CloseDialog() {
  label1_->hide();
  hide();
}

bool CopyDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Both Return and the keypad Enter start the copy. The event is consumed, so the field or
    // button does not react as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      StartCopy();
      return true;
    }
    if (key == Qt::Key_Escape) {
      End();
      return true;
    }
  }
  // Every other event goes on unchanged.
  return QFrame::eventFilter(watched, event);
}

}  // namespace velmora
