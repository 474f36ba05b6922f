/*
 * Reads what the TP_USER inline forms show from a motion text. Point names come from the PTP, LIN
 * or CIRC line of the body, and data names from their assignments. The declaration texts those
 * names point to are looked up through a DeclSearch over the motion data. UserCallParams instead
 * reads the arguments of a user motion command call, taking argument positions from the program's
 * command table and joining them with CallArgument into Para1 and Para2 lines. Keywords are
 * searched in an upper-case copy, and offsets found there are used on the original text.
 */
#include "program/user_motion.h"

#include "base/strings.h"
#include "program/decl_search.h"
#include "program/lines.h"
#include "program/program.h"
#include "program/text_view.h"

namespace velmora {
namespace {

std::string_view WithoutFirstLine(std::string_view text) {
  // The first line is the fold's header, so point searches start in the body.
  PopLine(text);
  return text;
}

std::string_view BeforeFirstBlank(std::string_view text) {
  return text.substr(0, text.find(' '));
}

// A point name on a CIRC line ends at a blank, a tab or the comma before further parameters
// ("CIRC XS3, XS4, CA 90").
std::string_view PointNameAt(std::string_view text) {
  return text.substr(0, text.find_first_of(" \t,"));
}

// The upper-case name after the "=" on the line of the first `keyword`; empty without one.
std::string AssignedName(std::string_view upper_text, std::string_view keyword) {
  size_t at = upper_text.find(keyword);
  if (at == kNpos) return std::string();
  // Only the rest of the keyword's line is searched, so an "=" on a later line is not taken.
  std::string_view line = UpToCrLf(upper_text, at);
  size_t equals = line.find('=');
  return equals == kNpos ? std::string() : Trim(line.substr(equals + 1));
}

std::string DeclarationText(const DeclSearch& motion, std::string_view keyword,
                            std::string_view name) {
  size_t at = motion.Find(keyword, name);
  // Adding keyword.size() + 1 skips the keyword and its blank so the text starts at the name. For
  // example, "DECL PDAT P1={...}" found at 0 starts at 10, on "P1".
  return at == kNpos ? std::string()
                     : std::string(UpToCrLf(motion.text(), at + keyword.size() + 1));
}

}  // namespace

std::string UserPointName(std::string_view text, int which) {
  std::string_view rest = WithoutFirstLine(text);
  std::string upper = ToUpper(rest);
  // PTP is tried before LIN, and `which` is not used for either: both have only one point.
  for (std::string_view keyword : {"PTP ", "LIN "}) {
    if (size_t at = upper.find(keyword); at != kNpos) {
      return std::string(BeforeFirstBlank(TrimView(UpToCrLf(rest, at + keyword.size()))));
    }
  }
  size_t at = upper.find("CIRC ");
  if (at == kNpos) return std::string();
  // "CIRC aux, target": both points stand on the CIRC line.
  std::string_view line = UpToCrLf(rest, at + 5);
  size_t comma = line.find(',');
  // Without a comma, substr(0, npos) takes the whole line, so the auxiliary point still comes back
  // while the target is empty.
  if (which == 1) return std::string(PointNameAt(TrimView(line.substr(0, comma))));
  if (comma == kNpos) return std::string();
  return std::string(PointNameAt(TrimView(line.substr(comma + 1))));
}

std::string UserMotionDataName(std::string_view text) {
  std::string upper = ToUpper(text);
  // PDAT_ACT wins when both assignments appear.
  return HasPart(upper, "PDAT_ACT") ? AssignedName(upper, "PDAT_ACT")
                                    : AssignedName(upper, "LDAT_ACT");
}

std::string UserPdatText(std::string_view name, const DeclSearch& motion) {
  if (name.empty()) return std::string();
  std::string text = DeclarationText(motion, "DECL PDAT", name);
  // Falls back to LDAT when no PDAT declaration carries the name.
  return text.empty() ? DeclarationText(motion, "DECL LDAT", name) : text;
}

std::string UserFdatText(std::string_view text, const DeclSearch& motion) {
  std::string name = AssignedName(ToUpper(text), "FDAT_ACT");
  if (name.empty()) return std::string();
  return DeclarationText(motion, "DECL FDAT", name);
}

std::string UserCallParams(const Program& program, std::string_view text) {
  std::string_view rest = WithoutFirstLine(text);
  const UserMotionCommand* command = nullptr;
  for (const UserMotionCommand& entry : program.UserMotionCommands) {
    // The first entry in table order whose command name appears in the body is taken; entries
    // without a name are skipped.
    if (!entry.CommandName.empty() && HasPart(rest, entry.CommandName)) {
      command = &entry;
      break;
    }
  }
  if (!command) return std::string();
  auto join = [&](std::initializer_list<std::pair<std::string_view, int16_t>> parts) {
    std::string joined;
    for (const auto& [label, position] : parts) {
      // A position of 0 leaves that parameter out. Each label after the first carries its own
      // leading comma.
      if (position != 0) joined.append(label).append(CallArgument(position, rest));
    }
    // When the first parameter is left out, the text begins with a comma, which is removed. For
    // example, with no VEL position but ACC at 2 the result is "ACC x".
    if (StartsWith(joined, ",")) joined.erase(0, 1);
    if (EndsWith(joined, ",")) joined.pop_back();
    return joined;
  };
  std::string para1 = join({{"TOOL_NO ", command->ToolNoParam},
                            {",BASE_NO ", command->BaseNoParam},
                            {",IPO_FRAME ", command->IpoFrameParam},
                            {",POINT ", command->PointNoParam}});
  std::string para2 = join({{"VEL ", command->VelParam},
                            {",ACC ", command->AccParam},
                            {",APO_DIST ", command->ApoDistParam},
                            {",MOVE_TYPE ", command->MoveTypeParam}});
  return "Para1={" + para1 + "}\r\nPara2={" + para2 + "}\r\n";
}

std::string CallArgument(int k, std::string_view text) {
  if (k < 1) return std::string();
  size_t start;
  if (k == 1) {
    size_t open = text.find('(');
    // The first argument starts after the opening parenthesis, or at offset 1 when there is none.
    start = open == kNpos ? 1 : open + 1;
  } else {
    size_t comma = kNpos;
    size_t from = 0;
    // Argument k starts after comma k-1 of the text. For example, k = 3 in "F(a,b,c)" starts after
    // the second comma, at "c)".
    for (int n = 1; n < k; ++n) {
      comma = text.find(',', from);
      if (comma == kNpos) return std::string();
      from = comma + 1;
    }
    start = comma + 1;
  }
  std::string_view rest = Mid(text, start);
  size_t end = rest.find(',');
  // The last argument ends at the closing parenthesis. With neither a comma nor a parenthesis
  // after its start, the argument counts as missing.
  if (end == kNpos) end = rest.find(')');
  return end == kNpos ? std::string() : std::string(rest.substr(0, end));
}

}  // namespace velmora
