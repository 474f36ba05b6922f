#pragma once
// The parameter list of an inline form's fold line, ";FOLD title;%{PE}...,%P 1:PTP, 2:P1, 3:,
// 5:100, 7:PDAT1": each parameter "n:value", found by its number, never by a substring that
// happens to look like one.
#include <string>
#include <string_view>

namespace velmora {

// Where the value of parameter `number` stands in `line`; npos when the line has no such
// parameter. `length` gets the length of the value (up to the next "," or the line end).
size_t InlineParameter(std::string_view line, int number, size_t* length);

// The title part of a fold line: from ";FOLD " up to the ";%{" of its metadata (the whole line
// when it has none). `begin` gets where it starts.
std::string_view FoldTitlePart(std::string_view line, size_t* begin);

// Where `word` stands in `text` as a whole word (not inside a longer name: the characters
// around it are no letters, digits or "_" or "$"), from `from` on; npos when it does not.
size_t FindWord(std::string_view text, std::string_view word, size_t from = 0);

// Where the component `key` (such as "VEL", "TOOL_NO") of an aggregate starts its value: after
// "{" or "," (blanks allowed), the key and one blank. npos when there is none.
size_t ComponentValueStart(std::string_view text, std::string_view key);

}  // namespace velmora
