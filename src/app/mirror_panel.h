#pragma once
// `MirrorFrm`: the utility panel over the program view that the mirroring utility (and the
// reference shift) use for their screens: the sorted program list `MirrorListe` with its caption
// button `select`, the source `SourceFrm`/`SourceName`, the destination `DestFrm`/`DestName`, the
// comment `CommentFrm`/`CommentTxt` and the information label `InfoTxt`.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "app/twips.h"

namespace velmora {

class MirrorPanel : public QGroupBox {
 public:
  MirrorPanel(QWidget* window, const Twips& twips);

  QListWidget* MirrorListe() const { return list_; }
  QPushButton* select() const { return select_; }
  QGroupBox* SourceFrm() const { return source_frm_; }
  QLabel* SourceName() const { return source_name_; }
  QGroupBox* DestFrm() const { return dest_frm_; }
  QLineEdit* DestName() const { return dest_name_; }
  QGroupBox* CommentFrm() const { return comment_frm_; }
  QLineEdit* CommentTxt() const { return comment_txt_; }
  QLabel* InfoTxt() const { return info_; }

  // Shows and enables, or disables and hides, a control in one step.
  static void Show(QWidget* w, bool shown);

  // Esc in the list; a click or a key released in it (the entry shown as the source).
  std::function<void()> on_list_escape;
  std::function<void()> on_list_choice;
  // The destination or comment field lost the focus.
  std::function<void()> on_dest_left;
  std::function<void()> on_comment_left;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QListWidget* list_;
  QPushButton* select_;
  QGroupBox* source_frm_;
  QLabel* source_name_;
  QGroupBox* dest_frm_;
  QLineEdit* dest_name_;
  QGroupBox* comment_frm_;
  QLineEdit* comment_txt_;
  QLabel* info_;
};

}  // namespace velmora
