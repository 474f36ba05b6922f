#include "program/dat_sections.h"

#include <cstring>
#include <vector>

#include "base/strings.h"
#include "program/declarations.h"
#include "program/lines.h"
#include "program/program.h"
#include "program/text_view.h"

namespace velmora {
namespace {

void DropTrailingCrLfs(std::string& text) {
  while (EndsWith(text, kCrLf)) text.resize(text.size() - 2);
}

bool IsBlankChar(char c) {
  return c == ' ' || c == '\t';
}

// The next word of `rest` (blanks and tabs skipped), taken off its front.
std::string_view NextWord(std::string_view& rest) {
  // Plain loops: this runs for every data line of a load, and the character-set searches of
  // string_view look up each character of the text in the set.
  const size_t size = rest.size();
  size_t begin = 0;
  while (begin < size && IsBlankChar(rest[begin])) ++begin;
  if (begin == size) {
    rest = {};
    return {};
  }
  size_t end = begin + 1;
  while (end < size && !IsBlankChar(rest[end])) ++end;
  std::string_view word = rest.substr(begin, end - begin);
  rest.remove_prefix(end);
  return word;
}

// The declared name of a word: up to its first "=", "[" or "{".
std::string_view DeclaredName(std::string_view word) {
  size_t end = 0;
  while (end < word.size() && word[end] != '=' && word[end] != '[' && word[end] != '{') ++end;
  return word.substr(0, end);
}

// The leading run of identifier characters of a word ("ENDDAT" of "ENDDAT;").
std::string_view Identifier(std::string_view word) {
  size_t end = 0;
  while (end < word.size()) {
    const char c = word[end];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter && c != '_' && c != '$' && c != '&' && c != '#') break;
    ++end;
  }
  return word.substr(0, end);
}

// Word comparisons against literals, written out so that each compiles to a length test and a
// compare of known size: they run several times for every data line of a load.
template <size_t N>
bool Is(std::string_view word, const char (&literal)[N]) {
  return word.size() == N - 1 && std::memcmp(word.data(), literal, N - 1) == 0;
}

template <size_t N>
bool IsNoCase(std::string_view word, const char (&upper_literal)[N]) {
  if (word.size() != N - 1) return false;
  for (size_t i = 0; i + 1 < N; ++i) {
    if (UpperAscii(word[i]) != upper_literal[i]) return false;
  }
  return true;
}

template <bool kIgnoreCase>
DatStatement ReadStatement(std::string_view line) {
  auto is_declaration_word = [](std::string_view word) {
    if constexpr (kIgnoreCase) {
      return IsNoCase(word, "DECL") || IsNoCase(word, "GLOBAL") || IsNoCase(word, "CONST");
    }
    return Is(word, "DECL") || Is(word, "GLOBAL") || Is(word, "CONST");
  };
  DatStatement statement;
  std::string_view rest = line;
  std::string_view word = Identifier(NextWord(rest));
  while (is_declaration_word(word)) {
    statement.declaration = true;
    word = Identifier(NextWord(rest));
  }
  statement.keyword = word;
  if (statement.declaration) statement.name = DeclaredName(NextWord(rest));
  return statement;
}

}  // namespace

DatStatement ReadDatStatement(std::string_view line) {
  return ReadStatement<false>(line);
}

DatStatement ReadDatStatementNoCase(std::string_view line) {
  return ReadStatement<true>(line);
}

DatLineKind ClassifyDatLine(std::string_view line) {
  const DatStatement statement = ReadDatStatement(line);
  const std::string_view keyword = statement.keyword;
  if (Is(keyword, "ENDDAT") && !statement.declaration) return DatLineKind::kEnd;
  for (std::string_view type : kPointTypes) {
    if (keyword == type) return DatLineKind::kPosition;
  }
  if (Is(keyword, "FDAT") || Is(keyword, "PDAT") || Is(keyword, "LDAT"))
    return DatLineKind::kMotion;
  return DatLineKind::kOther;
}

void SplitDatSections(Program& program, std::string_view dat_text) {
  // Two passes: the first sorts the lines and sums each section's size, so that the second
  // appends into strings of their final size instead of growing them line by line.
  enum : unsigned char { kOtherLine, kPositionLine, kMotionLine, kTailLine };
  std::vector<unsigned char> kinds;
  size_t sizes[4] = {0, 0, 0, 0};
  bool in_tail = false;
  for (std::string_view rest = dat_text; !rest.empty();) {
    std::string_view line = PopLine(rest);
    unsigned char kind = kOtherLine;
    if (!in_tail) {
      switch (ClassifyDatLine(line)) {
        case DatLineKind::kEnd:
          in_tail = true;
          break;
        case DatLineKind::kPosition:
          kind = kPositionLine;
          break;
        case DatLineKind::kMotion:
          kind = kMotionLine;
          break;
        case DatLineKind::kOther:
          break;
      }
    }
    if (in_tail) kind = kTailLine;
    kinds.push_back(kind);
    sizes[kind] += line.size() + kCrLf.size();
  }
  std::string sections[4];
  for (int i = 0; i < 4; ++i) sections[i].reserve(sizes[i]);
  size_t n = 0;
  for (std::string_view rest = dat_text; !rest.empty(); ++n) {
    std::string_view line = PopLine(rest);
    sections[kinds[n]].append(line).append(kCrLf);
  }
  program.ReplaceSection(DatSection::kOther, std::move(sections[kOtherLine]));
  program.ReplaceSection(DatSection::kPositions, std::move(sections[kPositionLine]));
  program.ReplaceSection(DatSection::kMotion, std::move(sections[kMotionLine]));
  program.ReplaceSection(DatSection::kTail, std::move(sections[kTailLine]));
}

std::string BuildDatText(Program& program) {
  std::string text;
  text.reserve(program.DatOther().size() + program.DatPositions().size() +
               program.DatMotion().size() + program.DatTail().size() + 6);
  text = program.DatOther();
  DropTrailingCrLfs(text);
  for (DatSection section : {DatSection::kPositions, DatSection::kMotion, DatSection::kTail}) {
    if (EndsWith(program.Section(section), kCrLf)) {
      std::string trimmed = program.Section(section);
      DropTrailingCrLfs(trimmed);
      program.ReplaceSection(section, std::move(trimmed));
    }
    if (!EndsWith(text, kCrLf)) text.append(kCrLf);
    text.append(program.Section(section));
  }
  return text;
}

}  // namespace velmora
