#pragma once
// The tool and base numbers of a motion line: an FDAT declaration ("{TOOL_NO 1,BASE_NO 2,...}")
// or a technology fold (";FOLD ..., P1, TOOLNO=1, BASENO=2, ...").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands/adjust/adjust_scan.h"

namespace velmora {

// Where the value after `key` stands (up to ',', '}', ';' or the end, blanks trimmed). The key
// is found without regard to case and only as a whole word: "XTOOL_NO " is not "TOOL_NO ".
struct NumberField {
  size_t pos = 0;
  size_t len = 0;
};
std::optional<NumberField> FindNumberField(std::string_view line, std::string_view key);

// "TOOL_NO "/"BASE_NO " of an FDAT line, "TOOLNO="/"BASENO=" of a fold line.
std::string_view NumberKey(NumberSource source, AdjustMode mode);

// The number after `key` (decimal, 'H or 'B literal); nullopt when the line has none.
std::optional<int16_t> ReadMotionNumber(std::string_view line, std::string_view key);

// Changes the mode's number of a motion line from `from` to `to`. True when the line held
// exactly `from` there (a longer number such as 12 for 1 is another number); the line is
// unchanged otherwise.
bool ChangeMotionNumber(std::string& line, NumberSource source, AdjustMode mode, int from, int to);

// The point key of a technology fold line: the text between its first ", " and the next ",".
std::string FoldPointKey(std::string_view line);
// Whether a source line is a technology fold naming its tool and base numbers.
bool IsNumberedFold(std::string_view line);

// In the visible title of a fold line (before ";%"), the label "Tool[from]" (base mode
// "Base[from]") or "Tool:from", with the tool's name after a ":", becomes "Tool[to]". True
// when a label was rewritten.
bool RelabelFold(std::string& line, AdjustMode mode, int from, int to);

}  // namespace velmora
