#include "program/declarations.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/var_access.h"
#include "program/lines.h"
#include "program/program.h"
#include "program/text_view.h"

namespace velmora {

// The indexed lookup reads the section as upper case in place; a single search is quicker on
// an upper-case copy.
PositionsLookup::PositionsLookup(std::string_view positions, bool indexed)
    : positions_(positions),
      upper_(indexed ? std::string() : ToUpper(positions)),
      search_(indexed ? positions : std::string_view(upper_),
              indexed ? DeclSearch::Case::kUpper : DeclSearch::Case::kExact) {
  if (indexed) search_.BuildIndex({std::begin(kPointTypes), std::end(kPointTypes)});
}

bool PositionsLookup::Find(std::string_view name, std::string* declaration) const {
  std::string upper_name = ToUpper(name);
  for (std::string_view type : kPointTypes) {
    size_t at = search_.Find(type, upper_name);
    if (at == kNpos) continue;
    // The last declaration of a section has no line end once BuildDatText trimmed it; it is
    // read to the end of the section rather than lost.
    *declaration = std::string(UpToCrLf(positions_, at + type.size() + 1));
    return true;
  }
  return false;
}

std::string FindPointDecl(VarAccess* controller, std::string_view positions,
                          std::string_view name) {
  return FindPointDecl(controller, PositionsLookup(positions, false), name);
}

std::string FindPointDecl(VarAccess* controller, const PositionsLookup& positions,
                          std::string_view name) {
  std::string declaration;
  if (positions.Find(name, &declaration)) return declaration;
  std::string value;
  if (controller && controller->ShowVar(name, value)) return value;
  return std::string();
}

namespace {

// ReadNumber of a component value. Values as the controller writes them ("-12.5") are read in
// place or with from_chars, which round exactly as ReadNumber's strtod does; anything else
// (blanks inside, exponents, a leading "+") goes to ReadNumber itself, with `upper` in its
// upper-case copy.
double ReadComponentNumber(std::string_view text, bool upper = false) {
  auto read_general = [&] { return upper ? ReadNumber(ToUpper(text)) : ReadNumber(text); };
  size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  size_t digits = 0, point = 0;
  uint64_t mantissa = 0;  // exact while digits <= 19, used only up to 15
  for (size_t n = i; n < text.size(); ++n) {
    const char c = text[n];
    if (c >= '0' && c <= '9') {
      ++digits;
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
    } else if (c == '.' && point == 0 && digits > 0) {
      point = n;
    } else {
      return read_general();
    }
  }
  if (digits == 0 || (point != 0 && point + 1 == text.size())) return read_general();
  // Up to 15 digits make an integer that a double holds exactly, as it holds every power of ten
  // up to 1e22; their quotient, rounded once, is the value from_chars gives.
  const size_t fraction = point == 0 ? 0 : text.size() - point - 1;
  if (digits <= 15 && fraction <= 22) {
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double value = static_cast<double>(mantissa) / kPowersOfTen[fraction];
    return i == 1 ? -value : value;
  }
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : read_general();
}

}  // namespace

double ComponentValue(std::string_view text, std::string_view key) {
  size_t brace = text.find('{');
  if (brace == kNpos) return 0;
  // The aggregate part, trimmed, begins with the "{": the key is searched from there.
  size_t at = FindPart(text, key, brace);
  if (at == kNpos) return 0;
  std::string_view t = TrimView(text.substr(at + key.size()));
  size_t end = t.find(',');
  if (end == kNpos) end = t.find('}');
  if (end == kNpos) return 0;
  return ReadComponentNumber(TrimView(t.substr(0, end)));
}

std::string_view AggregatePart(std::string_view text) {
  const size_t open = text.find('{');
  if (open == kNpos) return text;
  const size_t close = text.find('}', open);
  return close == kNpos ? text.substr(open) : text.substr(open, close - open + 1);
}

namespace {

// CartesianComponents of the text, or with `fold` of its upper-case copy (read in place).
Pose6 ReadCartesianComponents(std::string_view text, bool fold) {
  // ComponentValue(aggregate, key) for the six keys, with one walk that finds where each key
  // letter first occurs after the "{".
  Pose6 pose{};
  const std::string_view aggregate = AggregatePart(text);
  if (HasPart(aggregate, "A1 ") || (fold && HasPart(aggregate, "a1 "))) return pose;
  const size_t brace = aggregate.find('{');
  if (brace == kNpos) return pose;
  // The component of each key letter (in upper case), -1 for any other character.
  static constexpr auto kKeyOf = [] {
    std::array<signed char, 256> key{};
    key.fill(-1);
    const char letters[] = "XYZABC";
    for (int i = 0; i < 6; ++i)
      key[static_cast<unsigned char>(letters[i])] = static_cast<signed char>(i);
    return key;
  }();
  size_t first[6] = {kNpos, kNpos, kNpos, kNpos, kNpos, kNpos};
  int missing = 6;
  for (size_t at = brace; at < aggregate.size() && missing > 0; ++at) {
    const char c = fold ? UpperAscii(aggregate[at]) : aggregate[at];
    const int i = kKeyOf[static_cast<unsigned char>(c)];
    if (i >= 0 && first[i] == kNpos) {
      first[i] = at;
      --missing;
    }
  }
  for (size_t i = 0; i < 6; ++i) {
    if (first[i] == kNpos) continue;
    std::string_view t = TrimView(aggregate.substr(first[i] + 1));
    size_t end = t.find(',');
    if (end == kNpos) end = t.find('}');
    if (end == kNpos) continue;
    pose[i] = ReadComponentNumber(TrimView(t.substr(0, end)), fold);
  }
  return pose;
}

}  // namespace

Pose6 CartesianComponents(std::string_view upper_text) {
  return ReadCartesianComponents(upper_text, false);
}

Pose6 CartesianComponentsAnyCase(std::string_view text) {
  return ReadCartesianComponents(text, true);
}

std::string ValueAfterEquals(std::string_view text) {
  size_t equals = text.find('=');
  return equals == kNpos ? std::string() : Trim(text.substr(equals + 1));
}

std::string ControllerValueToAggregate(std::string_view value) {
  size_t x = value.find("X ");
  if (x == kNpos) return std::string();
  return "{" + Trim(value.substr(x == 0 ? 0 : x - 1));
}

Pose6 ParseFrameText(std::string_view text) {
  Pose6 pose{};
  if (text.empty()) return pose;
  std::string s = Trim(ToUpper(text));
  s = s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();
  static constexpr std::string_view kKeys[] = {"X ", "Y ", "Z ", "A ", "B "};
  for (size_t i = 0; i < 5; ++i) {
    size_t at = s.find(kKeys[i]);
    if (at != kNpos) pose[i] = ReadNumber(UpTo(s, at + 1, ","));
  }
  if (size_t at = s.find("C "); at != kNpos) pose[5] = ReadNumber(Mid(s, at + 1));
  return pose;
}

bool AppendPositionDecl(Program& program, CommandEnv& env, std::string_view text) {
  // The components decide, not a comment after the value.
  const std::string upper = ToUpper(AggregatePart(text));
  auto external = [&](std::string_view six, std::string_view three, std::string_view none) {
    if (!HasPart(upper, "E1 ")) return none;
    return HasPart(upper, "E6 ") ? six : three;
  };
  std::string_view type;
  if (HasPart(upper, "A1 ")) {
    type = external("DECL E6AXIS ", "DECL E3AXIS ", "DECL AXIS ");
  } else if (HasPart(upper, "X ")) {
    type = external("DECL E6POS ", "DECL E3POS ", "DECL POS ");
  } else {
    env.AddMessage(env.AssistantText("Filetreatment"), msg::kError,
                   "keine vernuenftige Deklaration!!!!!!");
    return false;
  }
  std::string line(kCrLf);
  line.append(type).append(text).append(kCrLf);
  program.AppendToSection(DatSection::kPositions, line);
  return true;
}

void AppendMotionDataDecls(Program& program, std::string_view lines) {
  std::string_view first = PopLine(lines);
  std::string_view second = lines;
  while (EndsWith(second, kCrLf)) second.remove_suffix(2);
  auto declare = [](std::string_view text) {
    if (StartsWith(text, "PP")) return "DECL PDAT " + std::string(text);
    if (StartsWith(text, "LC")) return "DECL LDAT " + std::string(text);
    return std::string(text);
  };
  std::string first_decl, second_decl;
  if (StartsWith(first, "F")) {
    first_decl = "DECL FDAT " + std::string(first);
    second_decl = declare(second);
  } else if (StartsWith(second, "F")) {
    first_decl = declare(first);
    second_decl = "DECL FDAT " + std::string(second);
  } else {
    first_decl = first;
    second_decl = second;
  }
  std::string decls(kCrLf);
  decls.append(first_decl).append(kCrLf).append(second_decl);
  program.AppendToSection(DatSection::kMotion, decls);
}

}  // namespace velmora
