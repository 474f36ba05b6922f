/*
 * Finds, reads and rewrites motion tool and base numbers: in FDAT lines after TOOL_NO or BASE_NO,
 * in fold lines after TOOLNO= or BASENO=, and the Tool[n] or Base[n] label in a fold title.
 * Matching uses an upper-cased copy whose positions are applied to the original line.
 */
#include "commands/adjust/motion_numbers.h"

#include <charconv>

#include "base/numbers.h"
#include "base/strings.h"
#include "base/wildcard.h"

namespace velmora {
namespace {

bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

// The key must start the line or follow a character that is not a letter, digit, _ or $. The field
// runs from the first non-blank after the key to the next ',', '}' or ';' or the line end, without
// trailing blanks. Example: key "BASE_NO " in "{TOOL_NO 3,BASE_NO 2}" gives "2"; the first such
// match decides.
std::optional<NumberField> FindNumberField(std::string_view line, std::string_view key) {
  const std::string upper = ToUpper(line);
  const std::string upper_key = ToUpper(key);
  for (size_t at = upper.find(upper_key); at != std::string::npos;
       at = upper.find(upper_key, at + 1)) {
    if (at > 0 && IsWordChar(upper[at - 1])) continue;
    size_t begin = at + upper_key.size();
    while (begin < line.size() && IsBlank(line[begin])) ++begin;
    size_t end = line.find_first_of(",};", begin);
    if (end == std::string_view::npos) end = line.size();
    while (end > begin && IsBlank(line[end - 1])) --end;
    return NumberField{begin, end - begin};
  }
  return std::nullopt;
}

std::string_view NumberKey(NumberSource source, AdjustMode mode) {
  if (source == NumberSource::kFdat) return mode == AdjustMode::kTcp ? "TOOL_NO " : "BASE_NO ";
  return mode == AdjustMode::kTcp ? "TOOLNO=" : "BASENO=";
}

std::optional<int16_t> ReadMotionNumber(std::string_view line, std::string_view key) {
  auto field = FindNumberField(line, key);
  if (!field || field->len == 0) return std::nullopt;
  const std::string_view value = line.substr(field->pos, field->len);
  // A value starting with a quote goes to the general literal reader.
  if (value.front() == '\'') return IntegerLiteralValue(value);
  // Decimal numbers are read here: the general number reader asks the locale every time, which
  // a pass over a whole cell's motions cannot afford.
  int number = 0;
  const char* begin = value.data() + (value.front() == '+' ? 1 : 0);
  const char* end = value.data() + value.size();
  auto [stop, error] = std::from_chars(begin, end, number);
  // The whole field must be the number, in int16 range: "+7" reads 7, while "70000" and "7x" read
  // nothing.
  if (error != std::errc() || stop != end || number < -32768 || number > 32767) return std::nullopt;
  return static_cast<int16_t>(number);
}

bool ChangeMotionNumber(std::string& line, NumberSource source, AdjustMode mode, int from, int to) {
  const std::string_view key = NumberKey(source, mode);
  auto field = FindNumberField(line, key);
  auto value = ReadMotionNumber(line, key);
  if (!field || !value || *value != from) return false;
  // Only a field holding exactly from is changed, and to is written in decimal whatever notation
  // the old value used.
  line.replace(field->pos, field->len, std::to_string(to));
  return true;
}

std::string FoldPointKey(std::string_view line) {
  // The key is the text between the first ", " and the next comma: ";FOLD LIN, P7, TOOLNO=2, ..."
  // gives "P7".
  size_t first = line.find(", ");
  if (first == std::string_view::npos) return {};
  first += 2;
  size_t next = line.find(',', first);
  if (next == std::string_view::npos) return {};
  return Trim(line.substr(first, next - first));
}

bool IsNumberedFold(std::string_view line) {
  return MatchesPattern(ToUpper(TrimLeft(line)), ";FOLD*TOOLNO=*BASENO=*");
}

bool RelabelFold(std::string& line, AdjustMode mode, int from, int to) {
  const std::string word = mode == AdjustMode::kTcp ? "TOOL" : "BASE";
  const std::string label = mode == AdjustMode::kTcp ? "Tool" : "Base";
  size_t title_end = line.find(";%");
  if (title_end == std::string::npos) title_end = line.size();
  const std::string upper = ToUpper(std::string_view(line).substr(0, title_end));
  for (size_t at = upper.find(word); at != std::string::npos; at = upper.find(word, at + 1)) {
    if (at > 0 && IsWordChar(upper[at - 1])) continue;
    size_t pos = at + word.size();
    if (pos >= upper.size() || (upper[pos] != '[' && upper[pos] != ':')) continue;
    const bool bracket = upper[pos] == '[';
    size_t digits = ++pos;
    while (pos < upper.size() && upper[pos] >= '0' && upper[pos] <= '9') ++pos;
    // At most five digits keep stoi in range, and the number must equal from.
    if (pos == digits || pos - digits > 5 || std::stoi(upper.substr(digits, pos - digits)) != from)
      continue;
    if (bracket) {
      if (pos >= upper.size() || upper[pos] != ']') continue;
      ++pos;
    }
    // The old tool's name goes with its number.
    if (pos < upper.size() && upper[pos] == ':') {
      ++pos;
      while (pos < title_end && !IsBlank(line[pos]) && line[pos] != ';') ++pos;
    }
    line.replace(at, pos - at, label + "[" + std::to_string(to) + "]");
    return true;
  }
  return false;
}

}  // namespace velmora
