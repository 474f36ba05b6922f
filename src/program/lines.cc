#include "program/lines.h"

#include <string.h>

#include <algorithm>

#include "base/strings.h"
#include "program/text_view.h"

namespace velmora {
namespace {

std::string WithCrLf(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 2);
  out.append(line).append(kCrLf);
  return out;
}

// Every CR has an LF right after it, and there are as many LFs as CRs: then every LF has its
// own CR.
bool IsCrLfOnly(std::string_view text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  size_t carriage_returns = 0;
  for (const char* p = begin; p < end; ++p) {
    p = static_cast<const char*>(memchr(p, '\r', static_cast<size_t>(end - p)));
    if (!p) break;
    if (p + 1 == end || p[1] != '\n') return false;
    ++carriage_returns;
  }
  size_t line_feeds = 0;
  for (const char* p = begin; p < end; ++p) {
    p = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!p) break;
    ++line_feeds;
  }
  return line_feeds == carriage_returns;
}

}  // namespace

CrLfText::CrLfText(std::string_view text) : text_(text) {
  if (!IsCrLfOnly(text)) {
    normalised_ = NormalizeLineEnds(text);
    text_ = normalised_;
  }
}

std::string_view PopLine(std::string_view& text) {
  size_t cr = text.find('\r');
  if (cr == kNpos) {
    std::string_view line = text;
    text = {};
    return line;
  }
  std::string_view line = text.substr(0, cr);
  text.remove_prefix(cr + 1);
  if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  return line;
}

std::string ReadHeader(std::string_view& text) {
  std::string header;
  while (!text.empty()) {
    std::string_view line = PopLine(text);
    header.append(line).append(kCrLf);
    if (StartsWith(TrimView(line), "DEF ")) break;
  }
  return header;
}

std::string NextLogicalLine(std::string_view& text) {
  // A top-level fold is one logical line with every fold nested in it, however deep, so that
  // every record opens and closes its folds and a cut or delete of records leaves no fold
  // line without its partner.
  size_t depth = 0;
  std::string result;
  while (!text.empty()) {
    std::string_view line = TrimView(PopLine(text));
    if (line.empty() || line.front() != ';') {
      if (depth == 0) return WithCrLf(line);
      result.append("    ").append(line).append(kCrLf);
      continue;
    }
    std::string_view rest = TrimView(line.substr(1));
    if (StartsWithNoCase(rest, "FOLD")) {
      ++depth;
    } else if (StartsWithNoCase(rest, "ENDFOLD")) {
      // A ";ENDFOLD" that closes no fold is kept as a logical line of its own.
      if (depth == 0) return WithCrLf(line);
      if (--depth == 0) return result.append(line).append(kCrLf);
    } else if (depth == 0) {
      return WithCrLf(line);
    }
    result.append(line).append(kCrLf);
  }
  return result;
}

}  // namespace velmora
