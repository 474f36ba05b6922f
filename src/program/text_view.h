#pragma once
// Non-owning views over program text, for the readers that run once per line of a load.
// Blanks are ' ' and '\t', as for Trim in base/strings.h.
#include <cstring>
#include <string>
#include <string_view>

#include "base/strings.h"

namespace velmora {

inline constexpr size_t kNpos = std::string_view::npos;

// The substring tests of program text. One place to tune them: they run many times per record
// of a load.
// (The first character is found with memchr and the rest compared in place: the parts are
// short, and a call of memcmp per candidate costs more than the comparison.)
inline size_t FindPart(std::string_view text, std::string_view part, size_t from = 0) {
  const size_t size = text.size();
  const size_t length = part.size();
  if (from > size || length > size - from) return kNpos;
  if (length == 0) return from;
  const char* const base = text.data();
  const char* const last = base + (size - length);  // the last place a match can begin
  const char first = part[0];
  for (const char* p = base + from; p <= last; ++p) {
    p = static_cast<const char*>(std::memchr(p, first, static_cast<size_t>(last - p) + 1));
    if (!p) return kNpos;
    size_t i = 1;
    while (i < length && p[i] == part[i]) ++i;
    if (i == length) return static_cast<size_t>(p - base);
  }
  return kNpos;
}
inline bool HasPart(std::string_view text, std::string_view part) {
  return FindPart(text, part) != kNpos;
}

inline std::string_view TrimView(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

// The text from `from` on (at most `count` characters); empty when `from` lies past the end.
inline std::string_view Mid(std::string_view text, size_t from, size_t count = kNpos) {
  return from >= text.size() ? std::string_view() : text.substr(from, count);
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

inline bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Compares ASCII letters without regard to case.
inline bool StartsWithNoCase(std::string_view text, std::string_view upper_prefix) {
  if (text.size() < upper_prefix.size()) return false;
  for (size_t i = 0; i < upper_prefix.size(); ++i) {
    if (UpperAscii(text[i]) != upper_prefix[i]) return false;
  }
  return true;
}

// The first line of a text: up to its first CR (the whole text when it has none).
inline std::string_view FirstLine(std::string_view text) {
  return text.substr(0, text.find('\r'));
}

// The text from `from` up to the next CR LF, or to the end when none follows.
inline std::string_view UpToCrLf(std::string_view text, size_t from) {
  std::string_view rest = Mid(text, from);
  return rest.substr(0, rest.find("\r\n"));
}

// The text from `from` up to the next `stop`, or to the end when none follows.
inline std::string_view UpTo(std::string_view text, size_t from, std::string_view stop) {
  std::string_view rest = Mid(text, from);
  return rest.substr(0, rest.find(stop));
}

}  // namespace velmora
