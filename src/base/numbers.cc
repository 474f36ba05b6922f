/*
 * Reads numbers from text in a lenient and a strict way, builds 16-bit integers from literals, and
 * switches decimal separators. ReadNumber ignores blanks and trailing text. NumericValue requires
 * the whole trimmed text to be a number and accepts the locale's separator. IntegerLiteralValue
 * uses NumericValue first and then tries 'H hexadecimal and 'B binary literals.
 * LocaleDecimalSeparator reads the user's locale once unless SetLocaleDecimalSeparator put an
 * override in place, and NumericValue and ToLocaleNumberText both depend on it.
 */
#include "base/numbers.h"

#include <cmath>
#include <cstdlib>
#include <locale>

#include "base/strings.h"

namespace velmora {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool Skipped(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// While this holds a value, it takes precedence over the user's locale; setting it back to nullopt
// restores the locale.
std::optional<std::string>& SeparatorOverride() {
  static std::optional<std::string> value;
  return value;
}

}  // namespace

// Example: " - 1 2.5 e 3" collects "-12.5" and then the exponent "e3", so it reads as -12500.
double ReadNumber(std::string_view text) {
  // Collect the characters of the number, ignoring blanks wherever they stand, then let strtod
  // (in the "C" locale of the process) do the conversion.
  std::string number;
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && Skipped(text[i])) ++i;
  };
  skip();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false, point = false;
  for (;; ++i) {
    skip();
    if (i >= text.size()) break;
    if (IsDigit(text[i])) {
      number += text[i];
      digits = true;
    } else if (text[i] == '.' && !point) {
      number += '.';
      point = true;
    } else {
      break;
    }
  }
  // Text without a digit, such as "" or "-.", reads as 0.
  if (!digits) return 0.0;
  skip();
  // 'D' and 'd' also mark an exponent, rewritten as 'e' for strtod. A marker without digits is
  // dropped, so "2E" reads as 2.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    size_t j = i + 1;
    while (j < text.size() && Skipped(text[j])) ++j;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool exp_digits = false;
    for (; j < text.size(); ++j) {
      if (Skipped(text[j])) continue;
      if (!IsDigit(text[j])) break;
      exponent += text[j];
      exp_digits = true;
    }
    if (exp_digits) number += exponent;
  }
  double value = std::strtod(number.c_str(), nullptr);
  // An overflow such as "1e999" yields 0 rather than infinity.
  return std::isfinite(value) ? value : 0.0;
}

// No inner blanks or trailing characters are allowed, and an exponent needs digits, so "1e" and "1
// 2" give nullopt. "1,5" is accepted only where the locale separator is a comma.
std::optional<double> NumericValue(std::string_view text) {
  std::string t = Trim(text);
  std::string sep = LocaleDecimalSeparator();
  std::string number;
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) number += t[i++];
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (IsDigit(c)) {
      number += c;
      digits = true;
    } else if ((c == '.' || (sep.size() == 1 && c == sep[0])) && !point) {
      number += '.';
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    number += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) number += t[i++];
    bool exp_digits = false;
    for (; i < t.size() && IsDigit(t[i]); ++i) number += t[i], exp_digits = true;
    if (!exp_digits) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsNumeric(std::string_view text) {
  return NumericValue(text).has_value();
}

int16_t IntegerLiteralValue(std::string_view text) {
  if (auto value = NumericValue(text)) {
    // Decimal text rounds to the nearest integer with ties to even: "2.5" gives 2 and "3.5" gives
    // 4. Results outside the int16_t range give 0.
    double rounded = std::nearbyint(*value);  // ties to even in the default rounding mode
    if (rounded < -32768.0 || rounded > 32767.0) return 0;
    return static_cast<int16_t>(rounded);
  }
  std::string t = Trim(text);
  std::string head = ToUpper(t.substr(0, 2));
  // Up to four hex digits fill 16 bits and wrap into the signed range: "'HFFFF'" gives "FFFF",
  // which is 65535 and returns as -1.
  if (head == "'H") {
    // 'H1F' -> the hexadecimal digits between the H and the closing apostrophe.
    std::string digits = t.size() > 3 ? t.substr(2, t.size() - 3) : std::string();
    if (digits.empty() || digits.size() > 4) return 0;
    unsigned value = 0;
    for (char c : digits) {
      int d = IsDigit(c)               ? c - '0'
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                       : -1;
      if (d < 0) return 0;
      value = value * 16 + static_cast<unsigned>(d);
    }
    return static_cast<int16_t>(static_cast<uint16_t>(value));
  }
  if (head == "'B") {
    std::string rest = t.substr(2);
    if (!rest.empty() && rest.back() == '\'') rest.pop_back();
    long value = 0, weight = 1;
    // Digits are read from the right, each doubling the weight, after a closing apostrophe is
    // dropped. A non-digit stops the scan, so "'B101'" gives 1 + 0 + 4 = 5.
    for (auto it = rest.rbegin(); it != rest.rend() && IsDigit(*it); ++it) {
      value += (*it - '0') * weight;
      if (value > 32767) return 0;  // does not fit
      weight *= 2;
      if (weight > (1L << 20)) break;
    }
    return static_cast<int16_t>(value);
  }
  return 0;
}

std::string LocaleDecimalSeparator() {
  if (SeparatorOverride()) return *SeparatorOverride();
  // The user's locale is built once: building it costs more than the conversions that ask.
  static const std::string separator = [] {
    // std::locale("") throws when the environment names a locale the system lacks; "." is used
    // then.
    try {
      std::locale user("");
      return std::string(1, std::use_facet<std::numpunct<char>>(user).decimal_point());
    } catch (const std::exception&) {
      return std::string(".");
    }
  }();
  return separator;
}

void SetLocaleDecimalSeparator(std::optional<std::string> separator) {
  SeparatorOverride() = std::move(separator);
}

std::string ToLocaleNumberText(std::string_view text) {
  // Empty text becomes "0.0000". With a comma separator, the first point becomes a comma; with a
  // point separator, the first comma becomes a point; any other separator yields an empty string.
  std::string t = text.empty() ? std::string("0.0000") : std::string(text);
  std::string sep = LocaleDecimalSeparator();
  if (sep == ",") {
    if (Contains(t, ".")) return ReplaceFirst(t, ".", ",");
    if (t.size() >= 2 && t.back() == '%') return t.substr(0, t.size() - 2);
    if (t.size() >= 4 && t.ends_with("m/s")) return t.substr(0, t.size() - 4);
    return t;
  }
  if (sep == ".") return Contains(t, ",") ? ReplaceFirst(t, ",", ".") : t;
  return std::string();
}

// These change only the first separator, while AllCommasToPoints changes every one: "1,2,3"
// becomes "1.2,3" here but "1.2.3" there.
std::string ToPointDecimal(std::string_view text) {
  return ReplaceFirst(text, ",", ".");
}
std::string ToCommaDecimal(std::string_view text) {
  return ReplaceFirst(text, ".", ",");
}
std::string AllCommasToPoints(std::string_view text) {
  return ReplaceAll(text, ",", ".");
}

}  // namespace velmora
