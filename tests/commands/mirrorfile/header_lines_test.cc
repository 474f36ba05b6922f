/*
 * Tests the helpers that read and rewrite the header lines of source and data texts.
 * CommentOfSource reads the &COMMENT line. SetProgramComment, SetSourceHeaderName and
 * SetDataHeaderName change the text in place and return whether they did. RunCases is the shared
 * driver: each routine either produces the expected text or reports false and leaves the text
 * unchanged.
 */
#include "commands/mirrorfile/header_lines.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/test_support.h"

namespace velmora::header_lines_test {
namespace {

using test::Crlf;

// The comment is everything after the keyword, including its leading space. A &COMMENT that only
// appears inside a statement comment does not count, and a last line without a line end is still
// read.
TEST(CommentOfSource, ReadsTheCommentLineOfTheHeader) {
  const struct {
    const char* name;
    std::string src;
    std::string comment;
  } cases[] = {
      {"blank and word", Crlf("&ACCESS RVP\n&COMMENT word\nDEF p( )\nEND\n"), " word"},
      {"keyword alone", Crlf("&COMMENT\nDEF p( )\nEND\n"), ""},
      {"no comment line", Crlf("&ACCESS RVP\nDEF p( )\nEND\n"), ""},
      {"only in a statement comment", Crlf("DEF p( )\n; &COMMENT x\nEND\n"), ""},
      {"last line without line end", "&COMMENT tail", " tail"},
  };
  for (const auto& c : cases) EXPECT_EQ(CommentOfSource(c.src), c.comment) << c.name;
}

// Each routine on a text: the result expected, or the text unchanged and false.
struct HeaderCase {
  const char* name;
  std::string before;
  std::string after;  // empty: refused, text unchanged
};

// Each case runs on a copy, so a refusal can be checked against the original text.
void RunCases(const std::vector<HeaderCase>& cases,
              const std::function<bool(std::string&)>& routine) {
  for (const HeaderCase& c : cases) {
    std::string text = c.before;
    const bool done = routine(text);
    // A case with an empty expected text must be refused, and any other case must be reported as
    // done.
    EXPECT_EQ(done, !c.after.empty()) << c.name;
    EXPECT_EQ(text, c.after.empty() ? c.before : c.after) << c.name;
  }
}

// The new comment follows "&COMMENT " directly, hence the two spaces. It replaces an existing
// comment line, or is inserted just before the DEF line when there is none. Without a DEF line the
// call is refused.
TEST(SetProgramComment, ReplacesOrInsertsTheCommentLine) {
  RunCases(
      {
          {"replaced", Crlf("&ACCESS RVP\n&COMMENT old\nDEF p( )\nEND\n"),
           Crlf("&ACCESS RVP\n&COMMENT  new words\nDEF p( )\nEND\n")},
          {"inserted before the DEF line", Crlf("&ACCESS RVP\nDEF p( )\nEND\n"),
           Crlf("&ACCESS RVP\n&COMMENT  new words\nDEF p( )\nEND\n")},
          {"a header comment naming DEF is no DEF line", Crlf("; DEF of the cell\nDEF p( )\nEND\n"),
           Crlf("; DEF of the cell\n&COMMENT  new words\nDEF p( )\nEND\n")},
          {"no DEF line", Crlf("&ACCESS RVP\nEND\n"), ""},
      },
      [](std::string& t) { return SetProgramComment(t, " new words"); });
}

// The name is swapped while the parameter list, a trailing comment and GLOBAL are kept, and " ()"
// is added when the line has no list. Every accepted case also gains an empty line after the DEF
// line. Comment lines that name DEF and DEFFCT lines are not taken as the DEF line.
TEST(SetSourceHeaderName, RenamesTheDefLineAndKeepsItsParameters) {
  RunCases(
      {
          {"empty list", Crlf("&ACCESS RVP\nDEF old( )\nEND\n"),
           Crlf("&ACCESS RVP\nDEF NEW_1( )\n\nEND\n")},
          {"parameters", Crlf("DEF old(depth:IN, n:OUT ) ; main\nEND\n"),
           Crlf("DEF NEW_1(depth:IN, n:OUT ) ; main\n\nEND\n")},
          {"no list", Crlf("DEF old\nEND\n"), Crlf("DEF NEW_1 ()\n\nEND\n")},
          {"global", Crlf("GLOBAL DEF old()\nEND\n"), Crlf("GLOBAL DEF NEW_1()\n\nEND\n")},
          {"comments naming DEF stay",
           Crlf("&COMMENT DEF here\n;DEF old\n  DEF old( )\nDEFFCT INT f()\nEND\n"),
           Crlf("&COMMENT DEF here\n;DEF old\n  DEF NEW_1( )\n\nDEFFCT INT f()\nEND\n")},
          {"no DEF line", Crlf("DEFFCT INT f()\nEND\n"), ""},
      },
      [](std::string& t) { return SetSourceHeaderName(t, "NEW_1"); });
}

// The line becomes exactly "DEFDAT NEW_1" followed by an empty line, so PUBLIC and any extra
// spaces are dropped.
TEST(SetDataHeaderName, RenamesTheDefdatLine) {
  RunCases(
      {
          {"public dropped", Crlf("&ACCESS RVP\nDEFDAT  OLD PUBLIC\nENDDAT\n"),
           Crlf("&ACCESS RVP\nDEFDAT NEW_1\n\nENDDAT\n")},
          {"a comment naming DEFDAT stays",
           Crlf("&COMMENT DEFDAT x\n; DEFDAT OLD\nDEFDAT OLD\nENDDAT\n"),
           Crlf("&COMMENT DEFDAT x\n; DEFDAT OLD\nDEFDAT NEW_1\n\nENDDAT\n")},
          {"no DEFDAT line", Crlf("DECL INT X=1\nENDDAT\n"), ""},
      },
      [](std::string& t) { return SetDataHeaderName(t, "NEW_1"); });
}

}  // namespace
}  // namespace velmora::header_lines_test
