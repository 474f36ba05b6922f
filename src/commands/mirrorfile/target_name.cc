/*
 * Checks the name for a new program and lists why it is refused, each reason through one message
 * line. CheckCopyName judges the name as typed with CheckName. AcceptMirrorTarget combines the
 * dialog's verdict with its own form checks, and CheckMirrorDestination checks the trimmed
 * destination. The 24-character limit and the tests for a leading digit, a comma or a period
 * decide which extra reasons are listed.
 */
#include "commands/mirrorfile/target_name.h"

#include "base/command_env.h"
#include "base/identifier.h"
#include "base/message_numbers.h"
#include "base/strings.h"

namespace velmora {
namespace {

constexpr size_t kMaxNameLength = 24;

bool StartsWithDigit(std::string_view t) {
  return !t.empty() && t[0] >= '0' && t[0] <= '9';
}

bool HasCommaOrPeriod(std::string_view t) {
  return t.find(',') != std::string_view::npos || t.find('.') != std::string_view::npos;
}

void AddMirrorMessage(CommandEnv& env, const std::string& result) {
  env.AddMessage(env.AssistantText("FileMirroring"), msg::kMirrorAndNames, result);
}

}  // namespace

CopyNameCheck CheckCopyName(CommandEnv& env, std::string_view typed) {
  CopyNameCheck check;
  const std::string t = Trim(typed);
  // An empty name passes here; mirror to file refuses it with its own message.
  check.accepted = CheckName(typed, "ZName");
  if (check.accepted) {
    check.name = t;
    return check;
  }
  // Within 24 characters, a specific reason is listed only for an empty name, a leading digit, a
  // comma or a period. For example, "1AB" adds InvalidCharacterInName before the three closing
  // lines.
  if (t.size() <= kMaxNameLength && (t.empty() || StartsWithDigit(t) || HasCommaOrPeriod(t)))
    AddMirrorMessage(env, env.AssistantText("InvalidCharacterInName"));
  if (t.size() > kMaxNameLength)
    AddMirrorMessage(env, env.AssistantText("mnuindatei") + "-Name: Character > 24 " +
                              env.AssistantText("IsNotCorrect"));
  AddMirrorMessage(env, env.AssistantText("InvalidCharacterInName"));
  AddMirrorMessage(env, env.AssistantText("CopyNoPossible"));
  AddMirrorMessage(env, env.AssistantText("Error"));
  return check;
}

bool AcceptMirrorTarget(CommandEnv& env, std::string_view typed, bool copy_name_accepted) {
  const std::string t = Trim(typed);
  // A name passes only when it is non-empty, well formed and already accepted by the dialog. Each
  // failing condition adds its own line, so one name may list several reasons.
  const bool bad_form = t.size() > kMaxNameLength || HasCommaOrPeriod(t) || StartsWithDigit(t);
  if (!t.empty() && !bad_form && copy_name_accepted) return true;
  if (!t.empty() && bad_form)
    AddMirrorMessage(
        env, env.AssistantText("mnuindatei") + "-name " + env.AssistantText("IsNotCorrect"));
  if (t.empty())
    env.AddMessage(env.AssistantText("NoFilenameEntered"), msg::kNoFileName,
                   env.AssistantText("IsNotCorrect"));
  if (!copy_name_accepted)
    AddMirrorMessage(
        env, env.AssistantText("mnuindatei") + "-Name " + env.AssistantText("IsNotCorrect"));
  return false;
}

bool CheckMirrorDestination(CommandEnv& env, std::string_view destination) {
  const std::string dest = Trim(destination);
  if (!dest.empty() && CheckName(dest, "ZName")) return true;
  // With kMaxNameLength + 1, a 25-character name takes the length message instead of the character
  // check.
  if (dest.size() < kMaxNameLength + 1) {
    if (dest.empty() || StartsWithDigit(dest))
      AddMirrorMessage(env, env.AssistantText("InvalidCharacterInName"));
  } else {
    AddMirrorMessage(env, env.AssistantText("mnuindatei") + "-name: Character > 24 " +
                              env.AssistantText("IsNotCorrect"));
  }
  AddMirrorMessage(env,
                   env.AssistantText("mnuindatei") + "-name " + env.AssistantText("IsNotCorrect"));
  return false;
}

}  // namespace velmora
