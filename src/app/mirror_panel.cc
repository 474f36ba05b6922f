/*
 * Builds the mirroring panel as a hidden, disabled group box over the window, placing every child
 * control in twips through `Twips::rect`, and passes the operator's actions in it to callbacks the
 * owner sets. The panel watches the list and the two text fields with its own event filter. Esc in
 * the list is consumed and reported. A click or any key release in the list reports a choice,
 * focus entering a non-empty field selects its text, and focus leaving the destination or comment
 * field is reported. All events except Esc in the list then go on to the base class's filter.
 */
#include "app/mirror_panel.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace velmora {

MirrorPanel::MirrorPanel(QWidget* window, const Twips& twips) : QGroupBox(window) {
  setObjectName(QStringLiteral("MirrorFrm"));
  setAutoFillBackground(true);
  setGeometry(twips.rect(840, 400, 7815, 4335));
  // Each frame's child is placed relative to that frame, so the field sits at (120, 300) twips
  // inside it.
  source_frm_ = new QGroupBox(this);
  source_frm_->setGeometry(twips.rect(240, 240, 3600, 735));
  source_name_ = new QLabel(source_frm_);
  source_name_->setObjectName(QStringLiteral("SourceName"));
  source_name_->setGeometry(twips.rect(120, 300, 3360, 315));
  QFont bold = font();
  bold.setBold(true);
  source_name_->setFont(bold);
  dest_frm_ = new QGroupBox(this);
  dest_frm_->setGeometry(twips.rect(4080, 240, 3495, 735));
  dest_name_ = new QLineEdit(dest_frm_);
  dest_name_->setObjectName(QStringLiteral("DestName"));
  dest_name_->setGeometry(twips.rect(120, 300, 3255, 315));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("MirrorListe"));
  list_->setSortingEnabled(true);
  list_->setGeometry(twips.rect(240, 1080, 3600, 3015));
  select_ = new QPushButton(this);
  select_->setGeometry(twips.rect(4080, 1080, 3495, 375));
  select_->setFocusPolicy(Qt::NoFocus);
  comment_frm_ = new QGroupBox(this);
  // This rectangle overlaps the list and the information label, and nothing here hides either one,
  // so callers decide which is visible.
  comment_frm_->setGeometry(twips.rect(1080, 1200, 5295, 735));
  comment_txt_ = new QLineEdit(comment_frm_);
  comment_txt_->setObjectName(QStringLiteral("CommentTxt"));
  comment_txt_->setGeometry(twips.rect(120, 300, 5055, 315));
  info_ = new QLabel(this);
  info_->setGeometry(twips.rect(240, 2160, 7335, 1935));
  info_->setWordWrap(true);
  info_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // Only these three controls are filtered; the select button and the labels are not.
  for (QObject* o : {static_cast<QObject*>(list_), static_cast<QObject*>(dest_name_),
                     static_cast<QObject*>(comment_txt_)})
    o->installEventFilter(this);
  // A mouse click reports a choice here; a choice made by keyboard comes from key release in
  // `eventFilter`.
  connect(list_, &QListWidget::itemClicked, this, [this] {
    if (on_list_choice) on_list_choice();
  });
  // The panel starts hidden and disabled until a utility screen shows it.
  hide();
  setEnabled(false);
}

void MirrorPanel::Show(QWidget* w, bool shown) {
  // A disabled control cannot take the focus, so a control hidden here also drops out of keyboard
  // input.
  w->setEnabled(shown);
  w->setVisible(shown);
}

bool MirrorPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    if (on_list_escape) on_list_escape();
    // Returning true keeps Esc from the list itself.
    return true;
  }
  // Every key release in the list reports a choice, including arrows that move the current entry,
  // so the source follows the keyboard; the event is not consumed.
  if (watched == list_ && event->type() == QEvent::KeyRelease && on_list_choice) on_list_choice();
  if (event->type() == QEvent::FocusIn) {
    // A field entered shows its whole text selected.
    if (auto* field = qobject_cast<QLineEdit*>(watched); field && !field->text().isEmpty())
      QMetaObject::invokeMethod(
          field, [field] { field->selectAll(); }, Qt::QueuedConnection);
  }
  if (event->type() == QEvent::FocusOut) {
    if (watched == dest_name_ && on_dest_left) on_dest_left();
    if (watched == comment_txt_ && on_comment_left) on_comment_left();
  }
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace velmora
