/*
 * Shows the program's view text in a read-only text widget that does not wrap, and colours record
 * ranges through extra selections. Callers give offsets into the model's view text. ViewLines
 * turns each CR LF into one line break and records where it did so, and DocPosition uses those
 * records to map view offsets to document positions. ShowHighlight, SetBlockEmphasis and SetMarks
 * store their ranges, then rebuild the whole selection list in ApplySelections. A Gutter child
 * draws a bullet beside each marked record. Key events go to callbacks instead of the editor's own
 * handling.
 */
#include "app/program_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <algorithm>

#include "app/qt_text.h"

namespace velmora {

// The strip left of the text where the marked records show their bullet.
class ProgramView::Gutter : public QWidget {
 public:
  explicit Gutter(ProgramView* view) : QWidget(view), view_(view) {}

 protected:
  void paintEvent(QPaintEvent*) override { view_->PaintGutter(); }

 private:
  ProgramView* view_;
};
namespace {

const QColor kCyan(0, 255, 255);
const QColor kSilver(192, 192, 192);
const QColor kRed(255, 0, 0);
// Lines of a screenful of the view, as a load shows them early.
constexpr int kScreenLines = 38;

// The program text as the view shows it: every CR LF, and a lone CR, is one line break.
QString ViewLines(std::string_view bytes, std::vector<int>* crlf) {
  QString text = ProgramText(bytes);
  QString lines;
  lines.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == QLatin1Char('\r')) {
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
        // Each pair turns two characters into one, so every later document position is one less
        // per earlier pair; the recorded CR indexes let DocPosition undo that, and they stay
        // ascending as its lower_bound needs.
        if (crlf) crlf->push_back(static_cast<int>(i));
        ++i;
      }
      // A lone CR also becomes a newline but gets no crlf entry, since it does not shift later
      // offsets.
      lines.append(QLatin1Char('\n'));
      continue;
    }
    lines.append(c);
  }
  return lines;
}

}  // namespace

ProgramView::ProgramView(QWidget* parent, const Twips& twips) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("noxaRTxt"));
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setUndoRedoEnabled(false);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(twips.px(190));
  setFont(font);
  SetBackground(Colour::kSilver);
  gutter_ = new Gutter(this);
  gutter_->hide();
  // The gutter repaints on every update request of the text area, so its bullets follow scrolling.
  connect(this, &QPlainTextEdit::updateRequest, gutter_, [this] { gutter_->update(); });
}

void ProgramView::SetViewText(std::string_view view_text) {
  // Updates may have been left off by an early load that ended before a screenful, so they are
  // turned back on here.
  setUpdatesEnabled(true);
  crlf_.clear();
  early_length_ = 0;
  highlight_length_ = block_length_ = 0;
  marks_.clear();
  UpdateGutter();
  // Old selections are dropped before the text is replaced, so no stored range points into the new
  // document; the cleared lengths keep ApplySelections from adding any.
  setExtraSelections({});
  setPlainText(ViewLines(view_text, &crlf_));
}

void ProgramView::SetMarks(std::vector<std::pair<int, int>> ranges) {
  marks_ = std::move(ranges);
  UpdateGutter();
  ApplySelections();
}

void ProgramView::UpdateGutter() {
  // The gutter is as wide as a bullet and a space, and exists only while there are marks; the
  // viewport margin shifts the text right by the same width.
  const int width = marks_.empty() ? 0 : fontMetrics().horizontalAdvance(QStringLiteral("\u2022 "));
  setViewportMargins(width, 0, 0, 0);
  const QRect inside = contentsRect();
  gutter_->setGeometry(QRect(inside.left(), inside.top(), width, inside.height()));
  gutter_->setVisible(width > 0);
  gutter_->update();
}

void ProgramView::resizeEvent(QResizeEvent* e) {
  QPlainTextEdit::resizeEvent(e);
  UpdateGutter();
}

void ProgramView::PaintGutter() {
  QPainter painter(gutter_);
  painter.fillRect(gutter_->rect(), palette().color(QPalette::Base));
  painter.setPen(kRed);
  painter.setFont(font());
  const QPointF offset = contentOffset();
  for (const auto& [start, length] : marks_) {
    // Mark starts are view offsets, so they go through DocPosition before a block is looked up;
    // missing or hidden blocks get no bullet.
    const QTextBlock block = document()->findBlock(DocPosition(start));
    if (!block.isValid() || !block.isVisible()) continue;
    const QRectF box = blockBoundingGeometry(block).translated(offset);
    // The bullet sits on the baseline of the block's first line, shifted by contentOffset so it
    // scrolls with the text.
    painter.drawText(QPointF(1, box.top() + fontMetrics().ascent()), QStringLiteral("\u2022"));
  }
}

void ProgramView::AppendEarly(std::string_view display_text) {
  // The first screenful is drawn once, when it is complete, not once per record.
  if (early_length_ == 0) setUpdatesEnabled(false);
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  // No CR LF offsets are recorded for early text; SetViewText later rebuilds them from the whole
  // text.
  end.insertText(ViewLines(display_text, nullptr));
  early_length_ += static_cast<int>(display_text.size());
  if (document()->blockCount() > kScreenLines) setUpdatesEnabled(true);
}

void ProgramView::Clear() {
  setUpdatesEnabled(true);
  crlf_.clear();
  early_length_ = 0;
  highlight_start_ = highlight_length_ = block_start_ = block_length_ = 0;
  block_emphasis_ = false;
  setExtraSelections({});
  clear();
}

int ProgramView::DocPosition(int view_offset) const {
  // One is subtracted for each CR LF that starts before the offset. With crlf_ = {5, 12}, offset
  // 20 maps to 18 and offset 12 to 11. The result is clamped into the document, so an offset past
  // the end lands on its last position.
  auto before = std::lower_bound(crlf_.begin(), crlf_.end(), view_offset) - crlf_.begin();
  int position = view_offset - static_cast<int>(before);
  return std::clamp(position, 0, std::max(0, document()->characterCount() - 1));
}

void ProgramView::ShowHighlight(int start, int length, int block_start, int block_length) {
  highlight_start_ = start;
  highlight_length_ = length;
  block_start_ = block_start;
  block_length_ = block_length;
  ApplySelections();
  // Only a current record of nonzero length moves the caret and scrolls; a block alone leaves the
  // scroll position as it is.
  if (length > 0) {
    QTextCursor caret(document());
    caret.setPosition(DocPosition(start));
    setTextCursor(caret);
    ensureCursorVisible();
  }
}

void ProgramView::SetBlockEmphasis(bool on) {
  if (block_emphasis_ == on) return;
  block_emphasis_ = on;
  ApplySelections();
}

void ProgramView::ApplySelections() {
  QList<QTextEdit::ExtraSelection> selections;
  // Ranges of length 0 or less add nothing; both ends are mapped through DocPosition.
  auto add = [&](int start, int length, const QTextCharFormat& format) {
    if (length <= 0) return;
    QTextEdit::ExtraSelection s;
    s.cursor = QTextCursor(document());
    s.cursor.setPosition(DocPosition(start));
    s.cursor.setPosition(DocPosition(start + length), QTextCursor::KeepAnchor);
    s.format = format;
    selections.append(s);
  };
  QTextCharFormat block;
  block.setBackground(palette().color(QPalette::Highlight));
  // With emphasis the block keeps the highlight background, but its text turns red and bold
  // instead of taking the highlighted text colour.
  block.setForeground(block_emphasis_ ? kRed : palette().color(QPalette::HighlightedText));
  if (block_emphasis_) block.setFontWeight(QFont::Bold);
  add(block_start_, block_length_, block);
  QTextCharFormat marked;
  marked.setForeground(kRed);
  for (const auto& [start, length] : marks_) add(start, length, marked);
  QTextCharFormat current;
  current.setForeground(kRed);
  current.setFontWeight(QFont::Bold);
  add(highlight_start_, highlight_length_, current);
  setExtraSelections(selections);
}

void ProgramView::SetBackground(Colour colour) {
  colour_ = colour;
  QPalette p = palette();
  // Any colour other than kCyan gives silver; the text is black on both.
  p.setColor(QPalette::Base, colour == Colour::kCyan ? kCyan : kSilver);
  p.setColor(QPalette::Text, Qt::black);
  setPalette(p);
}

// The base handler is never called, so the widget moves no caret and selects nothing by key; only
// the callbacks act.
void ProgramView::keyPressEvent(QKeyEvent* e) {
  if (on_key_press) on_key_press(e);
}

void ProgramView::keyReleaseEvent(QKeyEvent* e) {
  if (on_key_release) on_key_release(e);
}

void ProgramView::mousePressEvent(QMouseEvent* e) {
  // The base class handles the click first, so on_click sees the caret already at the clicked
  // place.
  QPlainTextEdit::mousePressEvent(e);
  if (on_click) on_click();
}

void ProgramView::focusInEvent(QFocusEvent* e) {
  QPlainTextEdit::focusInEvent(e);
  if (on_focus_in) on_focus_in();
}

}  // namespace velmora
