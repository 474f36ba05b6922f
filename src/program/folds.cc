/*
 * Derives the title a fold header line shows in the view, sorts records into motion, comment, SPS
 * and expert folds, and maps technology markers in a record's text to a command code.
 * ParseFoldHeader fills a record's FoldTitle from its first line. DisplayText then reads that
 * title. It numbers each motion fold through a counter that the caller carries across all records
 * of one pass. TechCommandOf works on the raw text alone, using the program's user keyword lists
 * and user motion commands.
 */
#include "program/folds.h"

#include "base/strings.h"
#include "base/wildcard.h"
#include "program/program.h"
#include "program/text_view.h"

namespace velmora {
namespace {

// Up to the first ";", else up to the first "{", else all.
std::string_view UpToSemicolonOrBrace(std::string_view text) {
  // A ";" wins over a "{" even when the "{" comes first, so the cut falls at the first semicolon
  // whenever one exists.
  size_t end = text.find(';');
  if (end == kNpos) end = text.find('{');
  return text.substr(0, end);
}

bool NamesUserMotionCommand(const Program& program, std::string_view text) {
  for (const UserMotionCommand& command : program.UserMotionCommands) {
    if (!command.CommandName.empty() && HasPart(text, command.CommandName)) return true;
  }
  return false;
}

bool ContainsAny(std::string_view text, const std::vector<std::string>& keywords) {
  for (const std::string& keyword : keywords) {
    if (!keyword.empty() && HasPart(text, keyword)) return true;
  }
  return false;
}

// The "VW_USER" title of an SPS fold of the user variant, with the number prefix of the line.
std::string SpsUserTitle(std::string_view u) {
  std::string prefix;
  // Every pattern is tried and the last one that matches sets the prefix. The prefix is the line's
  // characters up to and including the ":", followed by two blanks.
  for (std::string_view pattern : {"#:*", "##:*", "###:*"}) {
    if (MatchesPattern(u, pattern)) prefix = std::string(u.substr(0, pattern.size() - 1)) + "  ";
  }
  size_t a = u.find("VUSER");
  // When "VUSER" is missing, a is npos and the search from npos fails as well, so the title comes
  // out empty.
  size_t b = u.find("VW_USER", a);
  size_t c = b == kNpos ? kNpos : u.find(',', b);
  if (b == kNpos || c == kNpos) return std::string();
  // The title runs from "VW_USER" up to the next comma, without the comma.
  return prefix + std::string(u.substr(b, c - b));
}

}  // namespace

// Each part must begin after the end of the previous match. The parts therefore have to occur in
// the given order and may not overlap.
bool ContainsInOrder(std::string_view text, std::initializer_list<std::string_view> parts) {
  size_t at = 0;
  for (std::string_view part : parts) {
    at = FindPart(text, part, at);
    if (at == kNpos) return false;
    at += part.size();
  }
  return true;
}

std::string_view TechnologyPackage(std::string_view text) {
  // The VW marker is tested first, so a text holding both markers counts as TP_VW.
  if (HasPart(text, "%MZEVOTPVW")) return "TP_VW";
  if (HasPart(text, "%MZEVOTPUSER")) return "TP_USER";
  return "TP_BASIS";
}

std::string FoldTitleOf(std::string_view line) {
  std::string_view t = TrimView(line);
  if (!StartsWith(t, ";")) return std::string();
  std::string_view u = TrimView(t.substr(1));
  if (!StartsWithNoCase(u, "FOLD")) return std::string();
  u = TrimView(u.substr(4));
  if (ContainsInOrder(u, {"%CVW_SPS", "%VUSER", "VW_USER"})) return SpsUserTitle(u);
  if (HasPart(u, "%CCOMMENT")) {
    // Comment folds drop the first character of the fold text and are framed as "-- title --".
    std::string_view v = Mid(u, 1);
    return "-- " + std::string(UpToSemicolonOrBrace(v)) + " --";
  }
  return std::string(UpToSemicolonOrBrace(u));
}

void ParseFoldHeader(std::string_view text, LineRecord& record) {
  record.FoldTitle.clear();
  std::string_view line = FirstLine(text);
  if (line.empty()) return;
  // A line passes if it holds a "%{P" or "%{E" marker anywhere, or if its trimmed text begins with
  // ";FOLD". FoldTitleOf can still return empty for a marker line that does not start with ";".
  if (!HasPart(line, "%{P") && !HasPart(line, "%{E") &&
      !StartsWithNoCase(TrimView(line), ";FOLD")) {
    return;
  }
  record.FoldTitle = FoldTitleOf(line);
}

bool IsMotionFold(const Program& program, const LineRecord& record) {
  const std::string& title = record.FoldTitle;
  for (std::string_view start : {"KCIR", "KLIN", "CIR", "LIN", "PTP"}) {
    if (StartsWith(title, start)) return true;
  }
  for (std::string_view part : {".L ", ".P ", ".C "}) {
    if (HasPart(title, part)) return true;
  }
  return NamesUserMotionCommand(program, title);
}

std::string DisplayText(const Program& program, LineRecord& record, int& motion_counter) {
  if (record.FoldTitle.empty()) {
    record.MotionNo = 0;
    return record.Text;
  }
  std::string text;
  if (IsMotionFold(program, record)) {
    // The counter is shared across calls. RebuildView and the loader start it at 0, so the first
    // motion fold is numbered 1.
    record.MotionNo = static_cast<int16_t>(++motion_counter);
    record.FoldKind = "MOVE";
    text = std::to_string(motion_counter) + ": ";
  } else {
    record.MotionNo = 0;
    std::string_view title = TrimView(record.FoldTitle);
    // These checks run in order and a later match overrides an earlier one. For example, a text
    // holding "%CVW_SPS" and "%CUSER ... %VEXPERT" ends up as EXPERT.
    if (StartsWith(title, "--") && EndsWith(title, "--")) record.FoldKind = "COMMENT";
    if (HasPart(record.Text, "%CVW_SPS")) record.FoldKind = "SPS";
    if (ContainsInOrder(record.Text, {"%CUSER", "%VEXPERT"})) record.FoldKind = "EXPERT";
  }
  text.append(record.FoldTitle).append(kCrLf);
  return text;
}

int16_t TechCommandOf(const Program& program, std::string_view text) {
  const UserTechKeywords& keywords = program.TechKeywords;
  if (HasPart(text, "%MZEVOTPUSER")) {
    // User package: the on, change and off lists are tried in that order, giving 1, 2 or 3. With
    // no hit, the code falls through to the user motion commands.
    if (ContainsAny(text, keywords.on)) return 1;
    if (ContainsAny(text, keywords.change)) return 2;
    if (ContainsAny(text, keywords.off)) return 3;
  } else {
    // The lowest code whose command occurs anywhere in the text. Every command begins with
    // "%C", so one walk over the "%C" of the text finds them all.
    static constexpr std::string_view kCommands[] = {"%CARC_ON", "%CARC_SWI",  "%CARC_OFF",
                                                     "%CSEALON", "%CSEALMOVE", "%CSEALOFF"};
    int16_t found = 0;
    for (size_t at = FindPart(text, "%C"); at != kNpos; at = FindPart(text, "%C", at + 2)) {
      const std::string_view rest = text.substr(at);
      // Only codes lower than the one already found are tried. For "%CARC_OFF ... %CARC_ON", the
      // first "%C" gives 3 and the second gives 1, which ends the walk.
      for (int16_t code = 1; code <= 6 && (found == 0 || code < found); ++code) {
        if (StartsWith(rest, kCommands[code - 1])) found = code;
      }
      if (found == 1) break;
    }
    if (found != 0) return found;
  }
  // 7 marks a text naming a user motion command; 0 means none.
  return NamesUserMotionCommand(program, text) ? 7 : 0;
}

}  // namespace velmora
