/*
 * Runs each typed mirror target name through a fresh CommandEnv and compares the verdict with the
 * numbered messages it leaves behind. Each case builds its own environment, so messages from one
 * case never carry into the next. Results flattens those messages into "number result" strings, so
 * both the order and the count of messages are checked.
 */
#include "commands/mirrorfile/target_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/command_env.h"

namespace velmora::target_name_test {
namespace {

// The results of the listed lines; a missing language text shows as its key in angle brackets.
std::vector<std::string> Results(const CommandEnv& env) {
  // Only lines that carry a message number are compared; unnumbered lines are skipped.
  std::vector<std::string> results;
  for (const MessageLine& line : env.messages.lines())
    if (!line.message_no.empty()) results.push_back(line.message_no + " " + line.result);
  return results;
}

// k24 and k25 sit on either side of the length limit: 24 characters pass, and 25 draw the
// "Character > 24" message first.
const std::string k24(24, 'A');
const std::string k25(25, 'A');
const std::string kInvalid = "200 <InvalidCharacterInName>";
const std::string kTooLong = "200 <mnuindatei>-Name: Character > 24 <IsNotCorrect>";
const std::string kNoCopy = "200 <CopyNoPossible>";
const std::string kError = "200 <Error>";

// A refused name always ends with kNoCopy followed by kError. Any character-level complaints come
// before that pair, and the long-name complaint comes before the character complaints.
TEST(CheckCopyName, ChecksTheNameAsTyped) {
  const struct {
    std::string typed;
    bool accepted;
    std::vector<std::string> results;
  } cases[] = {
      {"Pick_MIRROR", true, {}},
      {k24, true, {}},
      {" Pick", false, {kInvalid, kNoCopy, kError}},
      {"ab.c", false, {kInvalid, kInvalid, kNoCopy, kError}},
      {"ab-c", false, {kInvalid, kNoCopy, kError}},
      {"1abc", false, {kInvalid, kInvalid, kNoCopy, kError}},
      {k25, false, {kTooLong, kInvalid, kNoCopy, kError}},
  };
  for (const auto& c : cases) {
    CommandEnv env;
    const CopyNameCheck check = CheckCopyName(env, c.typed);
    EXPECT_EQ(check.accepted, c.accepted) << c.typed;
    // The checked name is handed back exactly as typed when accepted, and empty when refused.
    EXPECT_EQ(check.name, c.accepted ? c.typed : "") << c.typed;
    EXPECT_EQ(Results(env), c.results) << c.typed;
  }
}

// The accepted flag comes from the caller, not from the text. An empty name passed as accepted is
// still unusable and reports message 121. The "-name" and "-Name" spellings tell two different
// messages apart.
TEST(AcceptMirrorTarget, ListsWhyTheTargetCannotBeUsed) {
  const std::string bad_form = "200 <mnuindatei>-name <IsNotCorrect>";
  const std::string refused = "200 <mnuindatei>-Name <IsNotCorrect>";
  const struct {
    std::string typed;
    bool accepted;
    bool usable;
    std::vector<std::string> results;
  } cases[] = {
      {"Pick_MIRROR", true, true, {}},
      {"", true, false, {"121 <IsNotCorrect>"}},
      {"ab.c", false, false, {bad_form, refused}},
      {"ab-c", false, false, {refused}},
      {k25, false, false, {bad_form, refused}},
  };
  for (const auto& c : cases) {
    CommandEnv env;
    EXPECT_EQ(AcceptMirrorTarget(env, c.typed, c.accepted), c.usable) << c.typed;
    EXPECT_EQ(Results(env), c.results) << c.typed;
  }
}

// The destination is trimmed before checking, so surrounding spaces pass. An empty destination is
// refused as an invalid character, while "a-b" draws only the closing message.
TEST(CheckMirrorDestination, ListsWhyADestinationIsRefused) {
  const std::string not_correct = "200 <mnuindatei>-name <IsNotCorrect>";
  const struct {
    std::string destination;
    bool accepted;
    std::vector<std::string> results;
  } cases[] = {
      {k24, true, {}},
      {" Pick_MIRROR ", true, {}},  // trimmed first
      {k25, false, {"200 <mnuindatei>-name: Character > 24 <IsNotCorrect>", not_correct}},
      {"1abc", false, {kInvalid, not_correct}},
      {"", false, {kInvalid, not_correct}},
      {"a-b", false, {not_correct}},
  };
  for (const auto& c : cases) {
    CommandEnv env;
    EXPECT_EQ(CheckMirrorDestination(env, c.destination), c.accepted) << c.destination;
    EXPECT_EQ(Results(env), c.results) << c.destination;
  }
}

}  // namespace
}  // namespace velmora::target_name_test
