/*
 * Reads and writes the softend backup text. ReadSoftend splits the text into lines, reads the
 * negative block from the start and the positive block from where the negative one ended, and
 * drops all values when either block or their order is damaged. SoftendText writes the twelve
 * lines back in the same order.
 */
#include "commands/softlimits/softend_file.h"

#include <vector>

#include "base/strings.h"

namespace velmora {
namespace {

// Splits on LF and drops a trailing CR, so "a\r\nb\r\n" gives "a" and "b" with no empty last line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

// Reads the block of `name` from line `from` on into `values`; false when it is damaged. `next`
// gets the line after the block. A block that is not there leaves `values` empty.
bool ReadBlock(const std::vector<std::string>& lines, size_t from, const std::string& name,
               std::array<std::optional<std::string>, 6>& values, size_t* next) {
  // Names are compared in upper case, so "$softn_end" also starts a block.
  size_t start = from;
  while (start < lines.size() && !Contains(ToUpper(lines[start]), name)) ++start;
  *next = from;
  // A missing block is not damage; `next` stays at `from`.
  if (start == lines.size()) return true;
  std::array<std::optional<std::string>, 6> read;
  for (size_t i = 0; i < 6; ++i) {
    const size_t k = start + i;
    const std::string key = name + "[" + std::to_string(i + 1) + "]=";
    // The six lines must follow one another with keys 1 to 6; a gap, a wrong index or the end of
    // the text marks the block damaged.
    if (k >= lines.size() || !Contains(ToUpper(lines[k]), key)) return false;
    // The value is whatever follows the first '=', trimmed; an empty value damages the block.
    const std::string value = Trim(lines[k].substr(lines[k].find('=') + 1));
    if (value.empty()) return false;
    read[i] = value;
  }
  // `values` is only filled when all six lines were read.
  values = read;
  *next = start + 6;
  return true;
}

}  // namespace

bool LimitTexts::Complete() const {
  for (size_t i = 0; i < 6; ++i)
    if (!low[i] || !high[i]) return false;
  return true;
}

SoftendContent ReadSoftend(std::string_view text) {
  SoftendContent content;
  const std::vector<std::string> lines = SplitLines(text);
  size_t next = 0;
  const bool low_ok = ReadBlock(lines, 0, "$SOFTN_END", content.values.low, &next);
  // The positive search starts after the negative block, or at `from` when that block is missing.
  const bool high_ok = ReadBlock(lines, next, "$SOFTP_END", content.values.high, &next);
  content.damaged = !low_ok || !high_ok;
  // A positive line standing before the negative block is out of order.
  for (const std::string& line : lines) {
    const std::string upper = ToUpper(line);
    if (Contains(upper, "$SOFTN_END")) break;
    if (Contains(upper, "$SOFTP_END") && content.values.low[0]) content.damaged = true;
  }
  if (content.damaged) content.values = LimitTexts();
  return content;
}

std::string SoftendText(const LimitTexts& limits) {
  std::string text;
  for (int block = 0; block < 2; ++block) {
    for (size_t i = 0; i < 6; ++i) {
      // Missing values are written as empty text.
      const auto& value = block == 0 ? limits.low[i] : limits.high[i];
      text += std::string(block == 0 ? "$SOFTN_END[" : "$SOFTP_END[") + std::to_string(i + 1) +
              "]=" + value.value_or("") + "\r\n";
    }
  }
  return text;
}

}  // namespace velmora
