/*
 * Cuts a text into lines, keeping each line end ("\r\n" as one, a lone '\r' or '\n' each), e.g.
 * "a\r\nb" gives "a"+"\r\n" and "b"+""; empty text gives no line.
 */
#include "commands/adjust/text_lines.h"

namespace velmora {

std::vector<TextLine> SplitTextLines(std::string_view text) {
  std::vector<TextLine> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back({text.substr(start), {}});
      break;
    }
    size_t after = end + 1;
    if (text[end] == '\r' && after < text.size() && text[after] == '\n') ++after;
    lines.push_back({text.substr(start, end - start), text.substr(end, after - end)});
    start = after;
  }
  return lines;
}

}  // namespace velmora
