#include "program/dat_sections.h"

#include "base/strings.h"
#include "program/lines.h"
#include "program/program.h"
#include "program/text_view.h"

namespace velmora {
namespace {

void DropTrailingCrLfs(std::string& text) {
  while (EndsWith(text, kCrLf)) text.resize(text.size() - 2);
}

// The substrings that sort a data line, found in one pass over the line (the same answers as a
// search for each of them).
struct DatLineParts {
  bool enddat = false, position = false, external = false, motion = false;
  explicit DatLineParts(std::string_view line) {
    // line[i] is part[0] already.
    auto at = [&](size_t i, std::string_view part) {
      if (line.size() - i < part.size()) return false;
      for (size_t n = 1; n < part.size(); ++n) {
        if (line[i + n] != part[n]) return false;
      }
      return true;
    };
    for (size_t i = 0; i < line.size(); ++i) {
      switch (line[i]) {
        case 'E':
          enddat = enddat || at(i, "ENDDAT");
          external = external || at(i, "EXT ");
          break;
        case 'A':
          position = position || at(i, "AXIS ");
          break;
        case 'P':
          position = position || at(i, "POS ");
          break;
        case ' ':
          motion = motion || at(i, " LDAT ") || at(i, " FDAT ") || at(i, " PDAT ");
          break;
        default:
          break;
      }
    }
  }
};

}  // namespace

void SplitDatSections(Program& program, std::string_view dat_text) {
  std::string other, positions, motion, tail;
  bool in_tail = false;
  while (!dat_text.empty()) {
    std::string_view line = PopLine(dat_text);
    const DatLineParts parts(line);
    in_tail = in_tail || parts.enddat;
    std::string* section = &other;
    if (in_tail) {
      section = &tail;
    } else if (parts.position && !parts.external) {
      section = &positions;
    } else if (parts.motion) {
      section = &motion;
    }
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
