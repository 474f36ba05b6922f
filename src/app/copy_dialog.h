#pragma once
// `CopyFrm`: the small dialog that shows a source program and asks for the name of its copy.
// It lies over the middle of the main window. Its caller fills in the caption, the source and
// a proposed name, opens it and carries on in `on_hidden` once Start or End hid it; while the
// caller writes the copy the dialog shows "copying" instead of its buttons.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "app/twips.h"

namespace velmora {

struct CommandEnv;

class CopyDialog : public QFrame {
 public:
  CopyDialog(QWidget* window, const Twips& twips, CommandEnv& context);

  // Opens the dialog for input: the results emptied, the captions from the language texts, the
  // name field with the proposal and the focus.
  void Open(const std::string& caption, const std::string& source, const std::string& proposal);
  // Start (the button, Enter): checks the name as typed; an accepted name becomes `CopyZiel`.
  // Either way the dialog hides and `on_hidden` runs.
  void StartCopy();
  // End (the button, Esc): cancelled; the controller's "$NUMSTATE" is set to TRUE.
  void End();
  // Shown again while the caller works: the "copying" label over the buttons.
  void ShowCopying();
  void CloseDialog();

  // The name field's text as typed.
  std::string TypedName() const;
  const std::string& CopyQuelle() const { return copy_quelle_; }
  const std::string& CopyZiel() const { return copy_ziel_; }
  bool ESC() const { return esc_; }
  bool CopyNameAccepted() const { return copy_name_accepted_; }

  QLabel* qname() const { return qname_; }
  QLineEdit* zname() const { return zname_; }
  QPushButton* StartBtn() const { return start_; }
  QPushButton* EndeBtn() const { return ende_; }
  QLabel* Label1() const { return label1_; }
  QGroupBox* Frame1() const { return frame1_; }
  QGroupBox* Frame2() const { return frame2_; }
  QGroupBox* CommentFrm() const { return comment_frm_; }

  std::function<void()> on_hidden;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HideAndContinue();

  CommandEnv* context_;
  QWidget* window_;
  Twips twips_;
  QLabel* title_;
  QGroupBox* frame1_;
  QLabel* qname_;
  QGroupBox* frame2_;
  QLineEdit* zname_;
  QPushButton* start_;
  QPushButton* ende_;
  QLabel* label1_;
  QGroupBox* comment_frm_;
  QLineEdit* comment_text_;
  std::string copy_quelle_;
  std::string copy_ziel_;
  bool esc_ = false;
  bool copy_name_accepted_ = false;
};

}  // namespace velmora
