// Searching the program: the search frame (Ctrl+F) and the F3 prompt.
#include "app/editor.h"
#include "app/operator_dialogs.h"
#include "app/program_view.h"
#include "app/qt_text.h"
#include "app/search_frame.h"
#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "program/motion.h"
#include "program/program.h"

namespace velmora {

// The mode state is set first, then the frame is raised above the other widgets and given the
// focus.
void Editor::ShowSearchFrame() {
  mode_state_.SearchActive = true;
  search_->setTitle(UiText(context_->AssistantText("Search")));
  search_->setFlat(false);
  search_->setEnabled(true);
  search_->show();
  search_->raise();
  // The last search text is selected: typing replaces it, Enter searches it again.
  search_->text()->setFocus();
  search_->text()->selectAll();
}

void Editor::HideSearchFrame() {
  search_->hide();
  mode_state_.SearchActive = false;
  FocusView();
}

// Searches down from the current line to the end of the marked range or of the program, then once
// more from the first shown line; the text is compared in upper case with each record's text and,
// as they stand, with its two point names.
void Editor::SearchNext() {
  Program& p = *program_;
  ViewState& v = view_state_;
  const int current = v.CurrentLine;
  if (!p.loaded() || current < 1) return;
  const std::string wanted = ToUpper(ProgramBytes(search_->text()->text()));
  auto matches = [&](int k) {
    // Records with no text in the view never match; the others are parsed first, and the record is
    // read again afterwards, so the point names compared are those of the parse.
    if (p.Record(k).ViewLength <= 0) return false;
    ParseMotionRecord(p, k, context_->controller);
    const LineRecord& r = p.Record(k);
    return Contains(r.Point1Name, wanted) || Contains(r.Point2Name, wanted) ||
           Contains(ToUpper(r.Text), wanted);
  };
  int first = current, last = p.LineCount();
  if (!navigation_.MarkedRange(&first, &last)) first = current;
  int start = std::max(first, current);
  if (start == current && matches(current)) ++start;
  int found = 0;
  for (int k = start; k <= last && !found; ++k)
    if (matches(k)) found = k;
  // Not found below: once more from the top.
  if (!found && current != v.FirstShownLine)
    for (int k = v.FirstShownLine; k <= p.LineCount() && !found; ++k)
      if (matches(k)) found = k;
  if (found) {
    v.CurrentLine = found;
    HighlightCurrentLine();
  } else {
    ReportNotFound(wanted);
  }
  // The search field gets the focus back, so Enter searches again.
  search_->text()->setFocus();
  QFont bold = search_->text()->font();
  bold.setBold(true);
  search_->text()->setFont(bold);
}

void Editor::ReportNotFound(const std::string& wanted) {
  context_->AddMessage(context_->AssistantText("Search") + " \"" + wanted + "\"", msg::kVersion,
                       context_->AssistantText("SearchNotFound"));
}

// The answer is stored in upper case in the program's code page and offered again next time; a
// cancelled prompt keeps the stored text, and an empty answer is stored but not searched.
void Editor::SearchPrompt() {
  const Program& p = *program_;
  ViewState& v = view_state_;
  auto answer =
      dialogs_->AskText(context_->AssistantText("SearchString"), context_->AssistantText("Search"),
                        Cp1252ToUtf8(last_search_text_));
  if (!answer) return;
  last_search_text_ = ToUpper(Utf8ToCp1252(*answer));
  if (!p.loaded() || v.CurrentLine < 1 || last_search_text_.empty()) return;
  const LineRecord& current = p.Record(v.CurrentLine);
  // The whole view text is searched, from the end of the current line's span: ViewStart 120 and
  // ViewLength 30 search from 150.
  const size_t from = static_cast<size_t>(current.ViewStart + current.ViewLength);
  const size_t at = ToUpper(v.ViewText).find(last_search_text_, from);
  if (at == std::string::npos) {
    ReportNotFound(last_search_text_);
    return;
  }
  // The hit's offset is mapped back to the shown line whose span contains it; a hit outside the
  // shown lines moves nothing and reports nothing.
  for (int k = v.FirstShownLine; k <= v.LastShownLine; ++k) {
    const LineRecord& r = p.Record(k);
    if (r.ViewLength > 0 && at >= static_cast<size_t>(r.ViewStart) &&
        at < static_cast<size_t>(r.ViewStart + r.ViewLength)) {
      v.CurrentLine = k;
      HighlightCurrentLine();
      return;
    }
  }
}

}  // namespace velmora
