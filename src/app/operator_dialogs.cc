/*
 * Answers the operator questions with Qt's standard modal dialogs, all parented to `parent_`,
 * passing every shown text through `UiText`. Each call waits for the operator. Answers come back
 * as `std::string` converted by `toStdString`, and a cancelled text or file question returns
 * nullopt.
 */
#include "app/operator_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "app/qt_text.h"

namespace velmora {

bool MessageBoxDialogs::AskYesNo(std::string_view text, std::string_view title) {
  // Any result other than Yes, including closing the box, yields false.
  return QMessageBox::question(parent_, UiText(title), UiText(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Answer MessageBoxDialogs::AskYesNoCancel(std::string_view text, std::string_view title) {
  QMessageBox box(QMessageBox::Question, UiText(title), UiText(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  // Enter picks Yes; Esc and closing the box give Cancel, and the default branch also catches any
  // other result.
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::kYes;
    case QMessageBox::No:
      return Answer::kNo;
    default:
      return Answer::kCancel;
  }
}

void MessageBoxDialogs::Inform(std::string_view text, std::string_view title) {
  QMessageBox::information(parent_, UiText(title), UiText(text));
}

std::optional<std::string> MessageBoxDialogs::AskText(std::string_view prompt,
                                                      std::string_view title,
                                                      std::string_view preset) {
  bool ok = false;
  QString answer = QInputDialog::getText(parent_, UiText(title), UiText(prompt), QLineEdit::Normal,
                                         UiText(preset), &ok);
  // An accepted empty line returns an empty string, which stays distinct from a cancel.
  if (!ok) return std::nullopt;
  return answer.toStdString();
}

std::optional<std::string> MessageBoxDialogs::AskSaveFileName(std::string_view title,
                                                              std::string_view folder,
                                                              std::string_view name,
                                                              std::string_view filter) {
  QString start = QString::fromStdString(std::string(folder));
  // A slash is added so folder and name join into one path; for example, "/data" and "a.src" give
  // "/data/a.src". An empty folder leaves just the name.
  if (!start.isEmpty() && !start.endsWith(QLatin1Char('/'))) start += QLatin1Char('/');
  QString chosen =
      QFileDialog::getSaveFileName(parent_, UiText(title), start + UiText(name), UiText(filter));
  // The dialog returns an empty string on cancel.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

}  // namespace velmora
