#pragma once
// The lines of a program text, each with its line end, so that a text cut into lines and put
// together again is the same bytes.
#include <string_view>
#include <vector>

namespace velmora {

struct TextLine {
  std::string_view text;  // without its line end
  std::string_view end;   // "\r\n", "\n", "\r" or empty (the last line)
};

std::vector<TextLine> SplitTextLines(std::string_view text);

}  // namespace velmora
