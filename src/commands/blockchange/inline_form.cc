/*
 * Scans the one-line text of an inline form's fold, returning offsets into the given view so that
 * callers can replace text in place. FoldTitlePart cuts out the title between ";FOLD " and ";%{".
 * InlineParameter walks the comma-separated list after "%P" and compares the number before each
 * item's colon. FindWord finds whole-word occurrences; ComponentValueStart builds on it to accept
 * only keys that open an aggregate component.
 */
#include "commands/blockchange/inline_form.h"

#include <charconv>

#include "program/text_view.h"

namespace velmora {
namespace {

bool IsWordByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

}  // namespace

std::string_view FoldTitlePart(std::string_view line, size_t* begin) {
  size_t start = line.find(";FOLD ");
  // Without ";FOLD " the title starts at 0, so a plain line is its own title.
  start = start == kNpos ? 0 : start + 6;
  const size_t end = line.find(";%{", start);
  *begin = start;
  return line.substr(start, end == kNpos ? kNpos : end - start);
}

size_t InlineParameter(std::string_view line, int number, size_t* length) {
  const size_t meta = line.find(";%{");
  if (meta == kNpos) return kNpos;
  size_t list = line.find("%P", meta);
  if (list == kNpos) return kNpos;
  // Items are split on ","; the last item runs to the line end, so any text after the list becomes
  // part of its value.
  size_t pos = list + 2;
  while (pos < line.size()) {
    size_t end = line.find(',', pos);
    if (end == kNpos) end = line.size();
    const std::string_view item = line.substr(pos, end - pos);
    const size_t colon = item.find(':');
    if (colon != kNpos) {
      const std::string_view digits = TrimView(item.substr(0, colon));
      int n = 0;
      const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      // The digits must parse in full and match exactly: in "%P 1:PTP, 15:100", a search for 5
      // skips "15" because n is 15.
      if (ec == std::errc() && ptr == digits.data() + digits.size() && !digits.empty() &&
          n == number) {
        *length = end - (pos + colon + 1);
        return pos + colon + 1;
      }
    }
    pos = end + 1;
  }
  return kNpos;
}

size_t FindWord(std::string_view text, std::string_view word, size_t from) {
  if (word.empty()) return kNpos;
  for (size_t at = text.find(word, from); at != kNpos; at = text.find(word, at + 1)) {
    // Both sides of each hit are checked; a rejected hit restarts the search one byte later, so
    // overlapping hits are still tried.
    const bool starts = at == 0 || !IsWordByte(text[at - 1]);
    const size_t after = at + word.size();
    const bool ends = after >= text.size() || !IsWordByte(text[after]);
    if (starts && ends) return at;
  }
  return kNpos;
}

size_t ComponentValueStart(std::string_view text, std::string_view key) {
  for (size_t at = FindWord(text, key); at != kNpos; at = FindWord(text, key, at + 1)) {
    size_t before = at;
    while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t')) --before;
    // Only a key preceded by "{" or "," (blanks allowed) counts, so the word must open a component
    // rather than stand inside a value.
    if (before == 0 || (text[before - 1] != '{' && text[before - 1] != ',')) continue;
    const size_t after = at + key.size();
    // The key must be followed by a blank; a key followed by "=" or at the text end is skipped.
    if (after < text.size() && text[after] == ' ') return after + 1;
  }
  return kNpos;
}

}  // namespace velmora
