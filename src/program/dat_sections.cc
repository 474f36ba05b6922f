#include "program/dat_sections.h"

#include <initializer_list>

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

// The next word of `rest` (blanks and tabs skipped), taken off its front.
std::string_view NextWord(std::string_view& rest) {
  size_t begin = rest.find_first_not_of(" \t");
  if (begin == kNpos) {
    rest = {};
    return {};
  }
  size_t end = rest.find_first_of(" \t", begin);
  if (end == kNpos) end = rest.size();
  std::string_view word = rest.substr(begin, end - begin);
  rest.remove_prefix(end);
  return word;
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

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (word == w) return true;
  }
  return false;
}

}  // namespace

DatStatement ReadDatStatement(std::string_view line) {
  DatStatement statement;
  std::string_view rest = line;
  std::string_view word = Identifier(NextWord(rest));
  while (IsOneOf(word, {"DECL", "GLOBAL", "CONST"})) {
    statement.declaration = true;
    word = Identifier(NextWord(rest));
  }
  statement.keyword = word;
  if (statement.declaration) {
    std::string_view name = NextWord(rest);
    statement.name = name.substr(0, name.find_first_of("=[{"));
  }
  return statement;
}

DatLineKind ClassifyDatLine(std::string_view line) {
  const DatStatement statement = ReadDatStatement(line);
  const std::string_view keyword = statement.keyword;
  if (keyword == "ENDDAT" && !statement.declaration) return DatLineKind::kEnd;
  for (std::string_view type : kPointTypes) {
    if (keyword == type) return DatLineKind::kPosition;
  }
  if (IsOneOf(keyword, {"FDAT", "PDAT", "LDAT"})) return DatLineKind::kMotion;
  return DatLineKind::kOther;
}

void SplitDatSections(Program& program, std::string_view dat_text) {
  std::string other, positions, motion, tail;
  bool in_tail = false;
  while (!dat_text.empty()) {
    std::string_view line = PopLine(dat_text);
    std::string* section = &other;
    if (!in_tail) {
      switch (ClassifyDatLine(line)) {
        case DatLineKind::kEnd:
          in_tail = true;
          break;
        case DatLineKind::kPosition:
          section = &positions;
          break;
        case DatLineKind::kMotion:
          section = &motion;
          break;
        case DatLineKind::kOther:
          break;
      }
    }
    if (in_tail) section = &tail;
    section->append(line).append(kCrLf);
  }
  program.ReplaceSection(DatSection::kOther, std::move(other));
  program.ReplaceSection(DatSection::kPositions, std::move(positions));
  program.ReplaceSection(DatSection::kMotion, std::move(motion));
  program.ReplaceSection(DatSection::kTail, std::move(tail));
}

std::string BuildDatText(Program& program) {
  std::string text = program.DatOther();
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
