/*
 * Edits one motion record across its fold line, fold body and MotionData. The Change functions
 * work on copies: FoldText splits the record text into line and body, and MotionData is copied or
 * replaced only on success. They use the inline_form helpers to locate the places they touch and
 * write back to the record at the end. A failed lookup lists a block-change message and returns
 * false. RemoveDeclarations works separately, on a declaration section: it takes out chosen
 * declarations and keeps the text that stood before each name.
 */
#include "commands/blockchange/motion_edits.h"

#include <array>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "base/wildcard.h"
#include "commands/blockchange/inline_form.h"
#include "commands/edit/declare.h"
#include "program/line_record.h"
#include "program/text_view.h"

namespace velmora {
namespace {

// A record text cut into its fold line and the rest, put together again by Join.
struct FoldText {
  // body starts right after the first line's characters, so Join gives the original text back
  // unchanged.
  explicit FoldText(std::string_view text)
      : line(FirstLine(text)), body(text.substr(line.size())) {}
  std::string Join() const { return line + body; }
  // Any first line with a ";" followed somewhere by "FOLD" counts as a fold line.
  bool IsFold() const { return MatchesPattern(line, "*;*FOLD*"); }
  std::string line;
  std::string body;
};

void ListBlockError(CommandEnv& env, std::string_view key) {
  env.AddMessage(env.AssistantText("BlockChange"), msg::kError, env.AssistantText(key));
}

// The value of component `key` in `data`: start and length up to the next "," or "}"; false
// when there is no such component or it has no end.
bool FindDataComponent(std::string_view data, std::string_view key, size_t* start, size_t* length) {
  *start = ComponentValueStart(data, key);
  if (*start == kNpos) return false;
  const size_t end = data.find_first_of(",})\r\n", *start);
  // The search also stops at CR or LF, so a value running to a line break or to the text end is
  // treated as absent, and no replacement crosses lines.
  if (end == kNpos || (data[end] != ',' && data[end] != '}' && data[end] != ')')) return false;
  *length = end - *start;
  return true;
}

bool ReplaceDataComponent(std::string& data, std::string_view key, std::string_view value) {
  size_t start = 0, length = 0;
  if (!FindDataComponent(data, key, &start, &length)) return false;
  // Only the value is replaced and the key with its blank stays: "VEL 100," with "50" gives "VEL
  // 50,".
  data.replace(start, length, value);
  return true;
}

int VelocityParameter(const LineRecord& record) {
  return record.MotionType == kCirc ? 6 : 5;
}
int ApproximationParameter(const LineRecord& record) {
  // Approximation is parameter 3, or 4 for a CIRC, the same shift as the velocity parameter.
  return record.MotionType == kCirc ? 4 : 3;
}

// The line of the body that holds the motion statement ("PTP ...", "LIN ...", "CIRC ..."):
// its start and end in `body`; false when the body has none.
bool FindMotionStatement(std::string_view body, size_t* begin, size_t* end) {
  size_t pos = 0;
  while (pos < body.size()) {
    size_t line_end = body.find("\r\n", pos);
    if (line_end == kNpos) line_end = body.size();
    // Leading blanks are trimmed and case is ignored, so " lin P2" matches; the keyword must be
    // followed by a blank.
    const std::string upper = ToUpper(TrimView(body.substr(pos, line_end - pos)));
    for (std::string_view keyword : {"PTP ", "LIN ", "CIRC "}) {
      if (upper.starts_with(keyword)) {
        *begin = pos;
        *end = line_end;
        return true;
      }
    }
    // Lines are split on CRLF only; a body with LF-only breaks is scanned as one line.
    pos = line_end + 2;
  }
  return false;
}

// The body with `replace` run on the motion statement's line; false without one.
template <typename Edit>
bool EditMotionStatement(std::string& body, Edit edit) {
  size_t begin = 0, end = 0;
  if (!FindMotionStatement(body, &begin, &end)) return false;
  std::string line = body.substr(begin, end - begin);
  // When the edit declines, the body is left untouched.
  if (!edit(line)) return false;
  body.replace(begin, end - begin, line);
  return true;
}

// Removes `word` (a whole word) with the blanks before it from `text`; true when it was there.
bool RemoveWord(std::string& text, std::string_view word) {
  // The search runs on an upper-cased copy with the same offsets, so `word` must be given in upper
  // case but matches any case in the text.
  const size_t at = FindWord(ToUpper(text), word);
  if (at == kNpos) return false;
  size_t from = at;
  while (from > 0 && text[from - 1] == ' ') --from;
  size_t to = at + word.size();
  // "C_DIS X" loses "C_DIS " and becomes "X"; "P2 C_DIS" loses " C_DIS" and becomes "P2".
  if (from == at) {  // the word begins the text: the blanks after it go instead
    while (to < text.size() && text[to] == ' ') ++to;
  }
  text.erase(from, to - from);
  return true;
}

}  // namespace

bool ChangeTool(LineRecord& record, int tool, CommandEnv& env) {
  FoldText fold(record.Text);
  if (!fold.IsFold()) {
    env.AddMessage(env.AssistantText("Filetreatment"), msg::kError,
                   env.AssistantText("NoToolFound"));
    return false;
  }
  size_t begin = 0;
  const std::string_view title = FoldTitlePart(fold.line, &begin);
  const size_t tool_at = title.find("Tool[");
  // "Base[" is searched after "Tool[" because everything between the two is replaced by the new
  // tool number.
  const size_t base_at = tool_at == kNpos ? kNpos : title.find("Base[", tool_at);
  std::string data = record.MotionData;
  // The component is replaced in a copy of MotionData, so a failed lookup leaves the record
  // untouched.
  if (base_at == kNpos || !ReplaceDataComponent(data, "TOOL_NO", std::to_string(tool))) {
    ListBlockError(env, "NoToolFound");
    return false;
  }
  // begin turns title offsets into fold-line offsets; "Tool[1] Base[0]" with 5 gives "Tool[5]
  // Base[0]".
  fold.line.replace(begin + tool_at + 5, base_at - tool_at - 5, std::to_string(tool) + "] ");
  record.Text = fold.Join();
  record.MotionData = std::move(data);
  return true;
}

bool ChangeBase(LineRecord& record, int base, CommandEnv& env) {
  FoldText fold(record.Text);
  size_t begin = 0;
  const std::string_view title = FoldTitlePart(fold.line, &begin);
  const size_t base_at = fold.IsFold() ? title.find("Base[") : kNpos;
  // The base number runs to ";%{PE}", searched in the whole fold line from "Base[", so everything
  // from the number up to the metadata becomes "n] ".
  const size_t end = base_at == kNpos ? kNpos : fold.line.find(";%{PE}", begin + base_at);
  std::string data = record.MotionData;
  if (end == kNpos || !ReplaceDataComponent(data, "BASE_NO", std::to_string(base))) {
    ListBlockError(env, "NoBaseFound");
    return false;
  }
  const size_t from = begin + base_at + 5;
  fold.line.replace(from, end - from, std::to_string(base) + "] ");
  record.Text = fold.Join();
  record.MotionData = std::move(data);
  return true;
}

bool ChangeVel(LineRecord& record, const std::string& value, CommandEnv& env) {
  FoldText fold(record.Text);
  std::string data = record.MotionData;
  auto fail = [&] {
    ListBlockError(env, "ErrorChangeVel");
    return false;
  };
  size_t begin = 0;
  // The title is copied because fold.line is rewritten below, and a view into it would go stale.
  const std::string title(FoldTitlePart(fold.line, &begin));
  const size_t vel = fold.IsFold() ? title.find("Vel=") : kNpos;
  if (vel == kNpos) return fail();
  // The parameter and the motion data must take the value before anything is written.
  size_t length = 0;
  // This lookup only checks that the parameter exists; its position is taken again after the title
  // has changed length.
  if (InlineParameter(fold.line, VelocityParameter(record), &length) == kNpos) return fail();
  if (!ReplaceDataComponent(data, "VEL", value)) return fail();
  // The body's velocity call, where the fold has one: "(#VEL_PTP,100 )" or "(#PTP_PARAMS,100 )"
  // for a PTP, "#VEL_CP" or "#CP_PARAMS" for the others.
  const bool ptp = record.MotionType == kPtp;
  size_t call = fold.body.find(ptp ? "#VEL_PTP" : "#VEL_CP");
  if (call == kNpos) call = fold.body.find(ptp ? "#PTP_PARAMS" : "#CP_PARAMS");
  if (call != kNpos) {
    const size_t line_end = std::min(fold.body.find("\r\n", call), fold.body.size());
    const size_t comma = fold.body.find(',', call);
    const size_t close = comma == kNpos ? kNpos : fold.body.find(')', comma);
    // The value lies between the first comma after the call name and the next ")" on the same
    // line: "(#VEL_PTP,100 )" with "50" gives "(#VEL_PTP,50)".
    if (close == kNpos || close > line_end) return fail();
    fold.body.replace(comma + 1, close - comma - 1, value);
  }
  // The title: the text between "Vel=" and its unit.
  const size_t from = vel + 4;
  size_t unit = kNpos;
  // Taking the smallest position makes "mm/s" win over the "m/s" inside it: "Vel=2 mm/s" with
  // "0.5" gives "Vel=0.5 mm/s". Without any unit the title is kept.
  for (std::string_view u : {"m/s", "m/min", "mm/s", "%"})
    unit = std::min(unit, title.find(u, from));
  std::string new_title = title;
  if (unit != kNpos) new_title.replace(from, unit - from, value + " ");
  fold.line.replace(begin, title.size(), new_title);
  // The parameter is looked up again because replacing the title may have shifted the parameter
  // list.
  const size_t param = InlineParameter(fold.line, VelocityParameter(record), &length);
  fold.line.replace(param, length, value);
  record.Text = fold.Join();
  record.MotionData = std::move(data);
  return true;
}

bool ChangeAcc(LineRecord& record, int acc, CommandEnv& env) {
  if (!ReplaceDataComponent(record.MotionData, "ACC", std::to_string(acc))) {
    ListBlockError(env, "ErrorChangeAcc");
    return false;
  }
  return true;
}

bool ChangeCont(LineRecord& record, bool on, CommandEnv& env) {
  FoldText fold(record.Text);
  size_t begin = 0;
  std::string title(FoldTitlePart(fold.line, &begin));
  const size_t title_size = title.size();
  size_t length = 0;
  const int param_no = ApproximationParameter(record);
  if (!on) {
    // Turning off a title without CONT returns false and lists no message.
    if (FindWord(title, "CONT") == kNpos) return false;
    RemoveWord(title, "CONT");
    fold.line.replace(begin, title_size, title);
    const size_t param = InlineParameter(fold.line, param_no, &length);
    // The parameter keeps its number but gets an empty value: "3:C_PTP" becomes "3:".
    if (param != kNpos) fold.line.replace(param, length, "");
    EditMotionStatement(fold.body, [](std::string& line) {
      for (std::string_view word : {"C_DIS", "C_VEL", "C_ORI", "C_PTP"}) {
        // Every occurrence of each word is removed, not only the first.
        while (RemoveWord(line, word)) {
        }
      }
      return true;
    });
    record.Text = fold.Join();
    return true;
  }
  const size_t vel = fold.IsFold() ? title.find("Vel=") : kNpos;
  const std::string word = record.MotionType == kPtp ? "C_PTP" : "C_DIS";
  const bool has_param = InlineParameter(fold.line, param_no, &length) != kNpos;
  const std::string point = record.Point1Name;
  const bool statement = EditMotionStatement(fold.body, [&](std::string& line) {
    const std::string upper = ToUpper(line);
    for (std::string_view existing : {"C_DIS", "C_VEL", "C_ORI", "C_PTP"}) {
      // A statement that already approximates stays as it is and still counts as success.
      if (FindWord(upper, existing) != kNpos) return true;  // approximated already
    }
    // The point is searched only after the motion keyword, so text in the keyword itself is never
    // taken for the point.
    const size_t keyword_end = line.find_first_of(" \t", line.find_first_not_of(" \t"));
    const size_t at = point.empty() ? kNpos : FindWord(line, point, keyword_end);
    if (at == kNpos) return false;
    // "LIN P2" becomes "LIN P2 C_DIS", and "PTP P1" becomes "PTP P1 C_PTP".
    line.insert(at + point.size(), " " + word);
    return true;
  });
  // The statement was edited only in fold.body, so failing here leaves the record as it was.
  if (vel == kNpos || !has_param || !statement) {
    ListBlockError(env, "ErrorChangeApprox");
    return false;
  }
  // "LIN P2  Vel=2 m/s" becomes "LIN P2 CONT Vel=2 m/s", because the blanks on both sides of the
  // insertion are trimmed first.
  title = TrimRight(title.substr(0, vel)) + " CONT " + TrimLeft(title.substr(vel));
  fold.line.replace(begin, title_size, title);
  const size_t param = InlineParameter(fold.line, param_no, &length);
  fold.line.replace(param, length, word);
  record.Text = fold.Join();
  return true;
}

std::string RemoveDeclarations(std::string_view section, const std::vector<std::string>& names,
                               std::vector<std::string>* prefixes) {
  std::vector<std::string> wanted;
  for (const std::string& name : names) wanted.push_back(ToUpper(name));
  // prefixes is resized to the names and cleared, so an entry stays empty unless its name is
  // found.
  prefixes->assign(names.size(), std::string());
  std::vector<bool> done(names.size(), false);
  std::string kept;
  size_t pos = 0;
  while (pos < section.size()) {
    size_t end = section.find("\r\n", pos);
    // Each line keeps its CRLF, so the kept lines join back unchanged.
    end = end == kNpos ? section.size() : end + 2;
    const std::string_view line = section.substr(pos, end - pos);
    pos = end;
    const std::string declared = DeclaredName(line);
    bool removed = false;
    for (size_t i = 0; i < wanted.size() && !declared.empty(); ++i) {
      // Once a name is done, later declarations of it no longer match and are kept.
      if (done[i] || wanted[i] != declared) continue;
      const std::string head = TrimRight(line.substr(0, line.find('=')));
      (*prefixes)[i] = head.substr(0, head.size() - declared.size());
      done[i] = removed = true;
      break;
    }
    if (!removed) kept.append(line);
  }
  return kept;
}

}  // namespace velmora
