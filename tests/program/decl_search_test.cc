// The indexed searches of a load must give exactly the straight searches' first matches.
#include "program/decl_search.h"

#include <gtest/gtest.h>

#include <set>

#include "base/strings.h"
#include "program/declarations.h"
#include "program/master_list.h"
#include "program/motion.h"
#include "support/test_support.h"

namespace velmora {
namespace {

using test::Crlf;

// Names that hide inside other names, repeated keys, keyword suffixes ("POS" in "E6POS"),
// names holding "={" or tabs, a name after two blanks, keys without a declaration line.
const std::string kTricky = Crlf(
    "DECL E6POS XP1={X 1}\n"
    "DECL E6POS XXP1={X 2}\n"
    "DECL POS XP1={X 3}\n"
    "DECL E6POS XP1={X 4}\n"
    "DECL E6POS  XP2={X 5}\n"
    "DECL E6POS A={B={X 6}\n"
    "DECL E6POS TAB\tNAME={X 7}\n"
    "DECL E6AXIS MP1={A1 1}\n"
    "DECL AXIS MP1={A1 2}\n"
    "; E6POS XP3={ inside a comment, PDAT PP={\n"
    "DECL FDAT FP1={TOOL_NO 1} FDAT FP2={\n"
    "DECL PDAT PPDAT1={VEL 1}\n"
    "DECL LDAT LCPDAT1={VEL 2}\n"
    "DECL FDAT F={X}\n"
    "E6POS ={x}\n"
    "DECL E6POS MXP1=MP1=X\n"
    "DECL E6POS MP11={X 8}\n"
    "DECL E6POS P1={X 9}\n"
    "DECL E6POS SPACE NAME={X 10}\n"
    "E6POS" +
    std::string(300, 'L') + "={X 11}\n");

// Every token of the fixture and its pieces, as candidate names.
std::set<std::string> CandidateNames() {
  // Adds names the substring loop cannot produce: the empty name, a name holding a blank, names
  // with a leading or trailing blank, and the 300-letter name.
  std::set<std::string> names = {"", "SPACE NAME", " XP2", "XP2 ", std::string(300, 'L')};
  for (size_t i = 0; i < kTricky.size(); ++i) {
    // Every substring of 1 to 8 bytes at every offset; the bound i + n <= size keeps substr in
    // range, and the set drops the duplicates.
    for (size_t n = 1; n <= 8 && i + n <= kTricky.size(); ++n) names.insert(kTricky.substr(i, n));
  }
  return names;
}

// Both objects read the same text and only one builds the index. For every keyword and candidate
// name, both must then return the same offset, npos included.
TEST(DeclSearch, IndexGivesTheStraightSearchesFirstMatch) {
  const std::vector<std::string_view> keywords = {
      "E6POS", "E3POS", "POS", "E6AXIS", "AXIS", "FDAT", "DECL PDAT", "DECL LDAT", "DECL FDAT"};
  DeclSearch straight(kTricky);
  DeclSearch indexed(kTricky);
  indexed.BuildIndex(keywords);
  int found = 0;
  for (const std::string& name : CandidateNames()) {
    for (std::string_view keyword : keywords) {
      // The straight search defines the expected answer: an offset into the text, or
      // std::string::npos.
      size_t expected = straight.Find(keyword, name);
      EXPECT_EQ(indexed.Find(keyword, name), expected) << keyword << " [" << name << "]";
      // The comparison adds 1 per hit, counting the pairs that matched.
      found += expected != std::string::npos;
    }
  }
  EXPECT_GT(found, 20);  // the fixture does exercise matches
}

// The fixture with every other letter in lower case.
std::string MixedCase(std::string_view text) {
  // Only ASCII capitals change, and the flag flips after each one across the whole text, so
  // "E6POS" becomes "E6pOs".
  std::string mixed(text);
  bool lower = false;
  for (char& c : mixed) {
    if (c < 'A' || c > 'Z') continue;
    if (lower) c = static_cast<char>(c - 'A' + 'a');
    lower = !lower;
  }
  return mixed;
}

// Three answers must agree: a plain search of an upper-cased copy, and the kUpper straight and
// indexed searches of the mixed-case text. Each name is asked both as given and in mixed case.
TEST(DeclSearch, UpperCaseSearchAnswersAsTheSearchOfAnUpperCaseCopy) {
  const std::vector<std::string_view> keywords = {"E6POS", "POS", "E6AXIS", "AXIS", "DECL PDAT"};
  const std::string mixed = MixedCase(kTricky);
  const std::string upper = ToUpper(mixed);
  DeclSearch copy(upper);
  DeclSearch straight(mixed, DeclSearch::Case::kUpper);
  DeclSearch indexed(mixed, DeclSearch::Case::kUpper);
  indexed.BuildIndex(keywords);
  int found = 0;
  for (const std::string& name : CandidateNames()) {
    for (const std::string& asked : {name, MixedCase(name)}) {
      for (std::string_view keyword : keywords) {
        const size_t expected = copy.Find(keyword, asked);
        EXPECT_EQ(straight.Find(keyword, asked), expected) << keyword << " [" << asked << "]";
        EXPECT_EQ(indexed.Find(keyword, asked), expected) << keyword << " [" << asked << "]";
        found += expected != std::string::npos;
      }
    }
  }
  EXPECT_GT(found, 20);
}

TEST(MasterSearch, IndexGivesTheStraightScansFirstLine) {
  // The master lines are followed by the whole fixture, so one string can occur in a master line
  // and again later, and the first occurrence must win.
  const std::string masters = MasterDeclarationLines(kTricky) + kTricky;
  MasterSearch straight(masters);
  MasterSearch indexed(masters);
  indexed.BuildIndex();
  int found = 0;
  for (const std::string& s : CandidateNames()) {
    auto expected = straight.FirstLineWith(s);
    auto actual = indexed.FirstLineWith(s);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << "[" << s << "]";
    if (expected) {
      // Comparing data() checks where the returned view points, not its characters, because an
      // equal line elsewhere would pass a text compare.
      EXPECT_EQ(actual->data(), expected->data()) << "[" << s << "]";  // the same line
      ++found;
    }
  }
  EXPECT_GT(found, 20);
}

TEST(PositionsLookup, IndexedAndStraightAgreeOnUpperCasedNames) {
  const std::string mixed = MixedCase(kTricky);
  for (const std::string& positions : {kTricky, mixed}) {
    // The bool selects the indexed lookup. Both lookups must return the same result and fill the
    // same declaration text, for the fixture as given and in mixed case.
    PositionsLookup straight(positions, false);
    PositionsLookup indexed(positions, true);
    for (const std::string& name : CandidateNames()) {
      for (const std::string& asked : {name, MixedCase(name)}) {
        std::string a, b;
        EXPECT_EQ(straight.Find(asked, &a), indexed.Find(asked, &b)) << asked;
        EXPECT_EQ(a, b) << asked;
      }
    }
  }
}

}  // namespace
}  // namespace velmora
