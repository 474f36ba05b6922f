/*
 * Parses the shift offset text by hand, with one cursor `pos` that SkipSpaces, Number and
 * ParseOffsetOption all advance in place. ParseOffsetOption walks the six component names of the
 * chosen mode in order; each name is followed by a number and then a comma, or by the closing
 * brace after the last name. The first mismatch stops parsing and fills `problem` with the
 * expected form and the reason. Number checks the syntax itself and only then lets strtod convert
 * exactly the checked characters.
 */
#include "cli/offset_option.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace velmora::cli {
namespace {

// Names in the order of ShiftOffset's indices: the component at position i is stored in offset[i].
constexpr std::array<std::string_view, 6> kCartesian = {"X", "Y", "Z", "A", "B", "C"};
constexpr std::array<std::string_view, 6> kAxis = {"A1", "A2", "A3", "A4", "A5", "A6"};

void SkipSpaces(std::string_view text, size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
}

// A decimal number: optional sign, digits with at most one ".", an optional exponent.
std::optional<double> Number(std::string_view text, size_t& pos) {
  // start is kept so that strtod later sees exactly the characters accepted here and nothing after
  // them.
  const size_t start = pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  bool point = false;
  size_t digits = 0;
  for (; pos < text.size(); ++pos) {
    if (std::isdigit(static_cast<unsigned char>(text[pos]))) {
      ++digits;
    } else if (text[pos] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // A sign or a lone "." with no digit is no number, and the caller then refuses the whole text.
  if (digits == 0) return std::nullopt;
  // An exponent counts only with at least one digit, so "1e" or "1e+" is refused rather than read
  // as 1; for "2.5e-3" the mantissa ends at 3 and pos ends at 6.
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    size_t p = pos + 1;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    const size_t exponent_from = p;
    while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) ++p;
    if (p == exponent_from) return std::nullopt;
    pos = p;
  }
  // The syntax is checked above; strtod gives +-HUGE_VAL for a number beyond a double's range,
  // which the offset check then refuses.
  const std::string number(text.substr(start, pos - start));
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

std::optional<ShiftOffset> ParseOffsetOption(std::string_view text, bool axis,
                                             std::string* problem) {
  const auto& names = axis ? kAxis : kCartesian;
  const std::string form = axis ? "{A1 n,A2 n,A3 n,A4 n,A5 n,A6 n}" : "{X n,Y n,Z n,A n,B n,C n}";
  auto refuse = [&](const std::string& why) -> std::optional<ShiftOffset> {
    *problem = "\"" + std::string(text) + "\" is not of the form " + form + ": " + why;
    return std::nullopt;
  };
  ShiftOffset offset{};
  size_t pos = 0;
  SkipSpaces(text, pos);
  if (pos >= text.size() || text[pos] != '{') return refuse("it must start with \"{\"");
  ++pos;
  for (size_t i = 0; i < names.size(); ++i) {
    SkipSpaces(text, pos);
    const std::string_view name = names[i];
    // The name must be followed by a space, so "X10" fails, and so does a text ending right after
    // "X"; the length test comes before the index, so nothing past the end is read.
    if (text.substr(pos, name.size()) != name || pos + name.size() >= text.size() ||
        text[pos + name.size()] != ' ') {
      return refuse("expected \"" + std::string(name) + " \" as component " +
                    std::to_string(i + 1));
    }
    pos += name.size();
    SkipSpaces(text, pos);
    std::optional<double> value = Number(text, pos);
    if (!value) return refuse(std::string(name) + " has no number");
    offset[i] = *value;
    SkipSpaces(text, pos);
    // Only the last component, A6 or C, is closed by "}": "{X 1,Y 0,Z 0,A 0,B 0,C 0}" gives X = 1
    // and zeros for the rest.
    const char expected = i + 1 < names.size() ? ',' : '}';
    if (pos >= text.size() || text[pos] != expected) {
      return refuse("expected \"" + std::string(1, expected) + "\" after the number of " +
                    std::string(name));
    }
    ++pos;
  }
  SkipSpaces(text, pos);
  // Only blanks may follow the closing brace.
  if (pos != text.size()) return refuse("text after \"}\"");
  return offset;
}

}  // namespace velmora::cli
