/*
 * Checks names and comments against the characters and length the controller accepts. Only
 * underscore, digits and ASCII letters pass, with blanks allowed only for kind "Comment". The
 * limit of 24 characters and the rule against a leading digit apply to kind "ZName" in CheckName
 * and to kind "Name" in CheckNameWithMessages; the latter also lists why a name was refused.
 */
#include "base/identifier.h"

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"

namespace velmora {
namespace {

constexpr std::string_view kNameCharacters =
    "_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr size_t kMaxNameLength = 24;

bool AllAllowed(std::string_view text, bool blank_allowed) {
  for (char c : text) {
    if (c == ' ' && blank_allowed) continue;
    if (kNameCharacters.find(c) == std::string_view::npos) return false;
  }
  return true;
}

bool StartsWithDigit(std::string_view text) {
  std::string t = Trim(text);
  // Leading blanks are trimmed first, so " 1abc" counts as starting with a digit.
  return !t.empty() && t[0] >= '0' && t[0] <= '9';
}

}  // namespace

bool CheckName(std::string_view text, std::string_view kind) {
  // Any kind other than "ZName" gets only the character check, so an empty text passes.
  if (kind == "ZName" && (text.size() > kMaxNameLength || StartsWithDigit(text))) return false;
  return AllAllowed(text, kind == "Comment");
}

bool CheckNameWithMessages(CommandEnv& context, std::string_view text, std::string_view kind,
                           std::string_view destination_field) {
  if (kind == "Name") {
    // An empty name is refused too: a program needs a name.
    if (text.size() > kMaxNameLength || StartsWithDigit(text) || Trim(text).empty()) {
      const std::string what = context.AssistantText("FileMirroring");
      // The destination field's length picks the first line: over 24 characters gives the length
      // message. Otherwise, an empty or digit-led name gives the invalid-character line. Every
      // refusal ends with the general "not correct" line, so one or two lines are listed.
      if (Trim(destination_field).size() > kMaxNameLength) {
        context.AddMessage(what, msg::kMirrorAndNames,
                           context.AssistantText("mnuindatei") + "-name: Character > 24 " +
                               context.AssistantText("IsNotCorrect"));
      } else if (Trim(text).empty() || StartsWithDigit(text)) {
        context.AddMessage(what, msg::kMirrorAndNames,
                           context.AssistantText("InvalidCharacterInName"));
      }
      context.AddMessage(
          what, msg::kMirrorAndNames,
          context.AssistantText("mnuindatei") + "-name " + context.AssistantText("IsNotCorrect"));
      return false;
    }
  }
  // A "Name" that passed the checks above still has its blanks refused here, since only "Comment"
  // allows them.
  return AllAllowed(text, kind == "Comment");
}

}  // namespace velmora
