/*
 * Tests the point-declaration helpers. FindPointDecl looks a name up in a positions text and falls
 * back to a VarAccess controller. ComponentValue and CartesianComponents read numbers from an
 * aggregate text, and the aggregate helpers convert between the controller form and the
 * declaration form. AppendPositionDecl and AppendMotionDataDecls add DECL lines to the Program's
 * positions and motion sections. Several checks compare doubles bit for bit with memcmp.
 */
#include "program/declarations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "base/command_env.h"
#include "base/strings.h"
#include "base/var_access.h"
#include "program/program.h"
#include "program/text_view.h"
#include "support/test_support.h"

namespace velmora {
namespace {

using test::Crlf;

// Holds a lower-case line, a name that starts with another name (XP10 and XP1), and XP4 declared
// twice with different types.
const std::string kPositions = Crlf(
    "DECL E6POS XP1={X 1,Y 2,Z 3,A 0,B 0,C 0}\n"
    "DECL POS XP2={X 4,Y 5,Z 6,A 0,B 0,C 0}\n"
    "decl e6axis xp3={a1 1,a2 2}\n"
    "DECL E6POS XP10={X 10}\n"
    "DECL E6POS XP4={X 44}\n"
    "DECL POS XP4={X 4}\n"
    "DECL AXIS XLAST={A1 9}");  // the last line has no line end (after BuildDatText)

// Names are compared upper-cased, and XP1 must not match XP10. The first XP4 (E6POS, X 44) wins
// over the later POS one, and the last line is found without a line end. The result starts at the
// name, without DECL and type.
TEST(FindPointDecl, FindsByTypeInOrderComparingUpperCase) {
  CommandEnv context;
  Program program;
  struct Case {
    std::string name, declaration;
  } cases[] = {
      {"XP1", "XP1={X 1,Y 2,Z 3,A 0,B 0,C 0}"},
      {"XP2", "XP2={X 4,Y 5,Z 6,A 0,B 0,C 0}"},
      {"xp3", "xp3={a1 1,a2 2}"},
      {"P1", ""},  // type and blank must precede the name
      {"XP4", "XP4={X 44}"},
      {"XLAST", "XLAST={A1 9}"},
  };
  for (const Case& c : cases) {
    // A null VarAccess means no controller is asked.
    EXPECT_EQ(FindPointDecl(nullptr, kPositions, c.name), c.declaration) << c.name;
  }
}

// A controller that knows one global point.
class GlobalPoint : public VarAccess {
 public:
  // Records the last name asked, so a test can check that the controller was consulted; only
  // XGLOBAL is known.
  bool ShowVar(std::string_view name, std::string& answer) override {
    asked = name;
    if (name != "XGLOBAL") return false;
    answer = "{E6POS: X 7, Y 8}";
    return true;
  }
  bool SetVar(std::string_view, const std::string&) override { return false; }
  std::string asked;
};

// A name missing from the positions text is asked of the controller, and its answer comes back
// unchanged in controller form. An unknown name gives an empty string, and so does a null
// controller.
TEST(FindPointDecl, AsksTheControllerForUndeclaredNames) {
  GlobalPoint controller;
  EXPECT_EQ(FindPointDecl(&controller, kPositions, "XGLOBAL"), "{E6POS: X 7, Y 8}");
  EXPECT_EQ(FindPointDecl(&controller, kPositions, "XNONE"), "");
  EXPECT_EQ(controller.asked, "XNONE");
  EXPECT_EQ(FindPointDecl(nullptr, kPositions, "XNONE"), "");
}

// Only the part after "{" up to "}" is read, and the key is found as a plain substring with blanks
// inside the number skipped. So "A" in "{A1 10,A2 20}" matches at A1 and reads "1 10" as 110. A
// missing key, a missing "{" or a missing "}" gives 0.
TEST(ComponentValue, ReadsPlainSubstringKeys) {
  struct Case {
    std::string text, key;
    double value;
  } cases[] = {
      {"{E6POS: X 1.5, Y -2, Z 3}", "Y", -2},
      {"{E6POS: X 1.5, Y -2, Z 3}", "Z", 3},
      {"{E6POS: X 1.5, Y -2, Z 3}", "Q", 0},
      {"X 1.5, Y -2", "X", 0},  // no "{"
      {"{X 1.5", "X", 0},       // no end
      {"{A1 10,A2 20}", "A", 110},
      {"XP1={X 1,Y 2}", "X", 1},  // the name before "{" is not read
      {"{X 12.,Y +3,Z 1.5E2,A -0.25,B 1 0,C 7}", "X", 12},
      {"{X 12.,Y +3,Z 1.5E2,A -0.25,B 1 0,C 7}", "Y", 3},
      {"{X 12.,Y +3,Z 1.5E2,A -0.25,B 1 0,C 7}", "Z", 150},
      {"{X 12.,Y +3,Z 1.5E2,A -0.25,B 1 0,C 7}", "A", -0.25},
      {"{X 12.,Y +3,Z 1.5E2,A -0.25,B 1 0,C 7}", "B", 10},
      {"{X 12.,Y +3,Z 1.5E2,A -0.25,B 1 0,C 7}", "C", 7},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ComponentValue(c.text, c.key), c.value) << c.text << " " << c.key;
  }
}

// A text holding A1 is read as axis values, so all six Cartesian components are zero; the extra S
// is ignored.
TEST(CartesianComponents, ZerosForAxisValues) {
  EXPECT_EQ(CartesianComponents("XP1={X 1,Y 2,Z 3,A 4,B 5,C 6,S 2}"), (Pose6{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(CartesianComponents("XHOME={A1 10,A2 20,A3 0,A4 0,A5 0,A6 0}"), Pose6{});
}

// Reading stops at the closing brace, so keys in a comment after it are not read; without a
// closing brace the reader runs to the end.
TEST(CartesianComponents, ACommentAfterTheValueIsNoPartOfIt) {
  struct Case {
    std::string text;
    Pose6 pose;
  } cases[] = {
      {"XP1={X 1,Y 2,Z 3,A 4,B 5,C 6} ; TURN A1 FIRST", {1, 2, 3, 4, 5, 6}},
      {"XP1={X 1,Y 2,Z 3,A 4,B 5,C 6,S 2,T 3} ; NEXT, X 9,", {1, 2, 3, 4, 5, 6}},
      {"XP1={X 1,Y 2,Z 3} ; C 45,", {1, 2, 3, 0, 0, 0}},
      {"XHOME={A1 0,A2 -90} ; X 5,", {}},
      {"{E6POS: X 1, Y 2, Z 3, A 4, B 5, C 6}", {1, 2, 3, 4, 5, 6}},
      {"XP1={X 1,Y 2", {1, 0, 0, 0, 0, 0}},  // no closing brace: to the end
  };
  for (const Case& c : cases) EXPECT_EQ(CartesianComponents(c.text), c.pose) << c.text;
}

// The six components read in one walk, in the text's case or any, are ComponentValue's of the
// upper-case text, bit for bit: number forms that are read exactly in place (up to 15 digits,
// up to 22 decimals) and those left to the general reader.
TEST(CartesianComponents, AgreeWithComponentValueForEveryKeyInAnyCase) {
  // The texts cover more than 15 digits, more than 22 decimals, exponents, overflow and underflow,
  // negative zero, keys in reverse order, an axis text and a text without a brace.
  const std::string texts[] = {
      "XP1={X 1,Y 2,Z 3,A 4,B 5,C 6,S 2}",
      "xp1={x 0.1,y -0.3,z 1234.5678,a -45.0,b 0.0,c 180.0,s 2,t 35,e1 0.0}",
      "{X -0.0,Y 123456789012345,Z 1234567890123456,A 0.1234567890123456789012,B 1.5e2,C +3}",
      "{X 12.,Y .5,Z 1 0,A 0.12345678901234567890123,B 9007199254740993,C 2.2250738585072014E-308}",
      "{c 7,b 6,a 5,z 4,y 3,x 2}",
      "{X 1e400,Y -1E-400,Z 0.000000000000000000001,A 99999999999999.9,B 1.7976931348623157e308}",
      "xhome={a1 10,a2 20}",
      "{E6POS: x 1, y 2, z 3, a 4, b 5, c 6}",
      "no brace X 1,Y 2",
  };
  for (const std::string& text : texts) {
    const std::string upper = ToUpper(text);
    // Builds the expected pose the slow way: all zero if the aggregate part of the upper-cased
    // text holds "A1 ", otherwise one ComponentValue call per key.
    const Pose6 expected = HasPart(AggregatePart(upper), "A1 ") ? Pose6{} : [&] {
      Pose6 pose{};
      const char* keys[] = {"X", "Y", "Z", "A", "B", "C"};
      for (size_t i = 0; i < 6; ++i) pose[i] = ComponentValue(AggregatePart(upper), keys[i]);
      return pose;
    }();
    const Pose6 from_upper = CartesianComponents(upper);
    const Pose6 any_case = CartesianComponentsAnyCase(text);
    for (size_t i = 0; i < 6; ++i) {
      // memcmp compares bit patterns, so -0.0 against 0.0, or a last-bit difference, fails where
      // == could pass.
      EXPECT_EQ(std::memcmp(&from_upper[i], &expected[i], sizeof(double)), 0)
          << text << " #" << i << ": " << from_upper[i] << " " << expected[i];
      EXPECT_EQ(std::memcmp(&any_case[i], &expected[i], sizeof(double)), 0)
          << text << " #" << i << ": " << any_case[i] << " " << expected[i];
    }
  }
}

// Component numbers are the correctly rounded values of their decimal texts, whatever their
// number of digits and decimals.
TEST(ComponentValue, ReadsNumbersAsCorrectlyRounded) {
  // A fixed seed keeps failures repeatable. Each number has 1 to 19 digits, an optional minus sign
  // and at most 24 decimals.
  std::mt19937_64 random(12345);
  for (int n = 0; n < 20000; ++n) {
    const int digits = 1 + static_cast<int>(random() % 19);
    const int decimals = static_cast<int>(random() % 25);
    std::string number = (random() % 2) ? "-" : "";
    for (int d = 0; d < digits; ++d) number += static_cast<char>('0' + random() % 10);
    // A point is inserted only when decimals is between 1 and digits - 1, so at least one digit
    // stays before it; 5 digits "12345" with 2 decimals becomes "123.45".
    if (decimals > 0 && decimals < digits) number.insert(number.size() - decimals, ".");
    // strtod supplies the correctly rounded reference value.
    const double expected = std::strtod(number.c_str(), nullptr);
    const double actual = ComponentValue("{X " + number + ",Y 0}", "X");
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(double)), 0) << number;
  }
}

// ValueAfterEquals trims the value after "=" and gives empty when there is no "=".
// ControllerValueToAggregate drops a "TYPE:" prefix and adds a missing "{", but gives empty for an
// axis value. ParseFrameText reads six components in either case, with zero for missing ones.
TEST(AggregateTexts, ValueAfterEqualsControllerValueAndFrame) {
  EXPECT_EQ(ValueAfterEquals("XP1 = {X 1} "), "{X 1}");
  EXPECT_EQ(ValueAfterEquals("no equals"), "");
  EXPECT_EQ(ControllerValueToAggregate("{E6POS: X 1, Y 2}"), "{X 1, Y 2}");
  EXPECT_EQ(ControllerValueToAggregate("X 1, Y 2}"), "{X 1, Y 2}");
  EXPECT_EQ(ControllerValueToAggregate("{A1 1}"), "");
  EXPECT_EQ(ParseFrameText("{X 1.5,Y -2,Z 3,A 45,B 0.5,C -90}"), (Pose6{1.5, -2, 3, 45, 0.5, -90}));
  EXPECT_EQ(ParseFrameText("{x 1, y 2, z 3, a 4, b 5, c 6}"), (Pose6{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(ParseFrameText(""), Pose6{});
  EXPECT_EQ(ParseFrameText("{X 1}"), (Pose6{1, 0, 0, 0, 0, 0}));
}

// A1 selects an axis type, otherwise a Cartesian one; E6 selects the E6 form, E1 alone the E3
// form, and neither the plain form. Keys after a ";" comment do not count.
TEST(AppendPositionDecl, ChoosesTypeFromComponents) {
  struct Case {
    std::string text, line;
  } cases[] = {
      {"XP9={X 1,Y 2,E1 0,E6 0}", "DECL E6POS XP9={X 1,Y 2,E1 0,E6 0}"},
      {"XP9={X 1,E1 0}", "DECL E3POS XP9={X 1,E1 0}"},
      {"XP9={X 1,Y 2}", "DECL POS XP9={X 1,Y 2}"},
      {"XP9={A1 1,E1 0,E6 0}", "DECL E6AXIS XP9={A1 1,E1 0,E6 0}"},
      {"XP9={A1 1,E1 0}", "DECL E3AXIS XP9={A1 1,E1 0}"},
      {"XP9={A1 1}", "DECL AXIS XP9={A1 1}"},
      {"XP9={X 1,Y 2} ; A1 E1 E6 ", "DECL POS XP9={X 1,Y 2} ; A1 E1 E6 "},
      {"XP9={A1 1} ; X ", "DECL AXIS XP9={A1 1} ; X "},
  };
  for (const Case& c : cases) {
    CommandEnv context;
    Program program;
    // The section is made to end in CRLF to check that an empty line is added before the new
    // declaration.
    program.ReplaceSection(DatSection::kPositions, "DECL E6POS XP1={X 0}\r\n");
    EXPECT_TRUE(AppendPositionDecl(program, context, c.text));
    // A section ending with a line break gets an empty line before the new declaration.
    EXPECT_EQ(program.DatPositions(), "DECL E6POS XP1={X 0}\r\n\r\n" + c.line + "\r\n") << c.text;
  }
}

// A text that is not a point is refused, the positions stay empty, and message 999 with this text
// is added.
TEST(AppendPositionDecl, RefusesAnythingElseWithAMessage) {
  CommandEnv context;
  Program program;
  EXPECT_FALSE(AppendPositionDecl(program, context, "FP1={TOOL_NO 1}"));
  EXPECT_EQ(program.DatPositions(), "");
  ASSERT_FALSE(context.messages.lines().empty());
  EXPECT_EQ(context.messages.lines().back().message_no, "999");
  EXPECT_EQ(context.messages.lines().back().result, "keine vernuenftige Deklaration!!!!!!");
}

// Lines are declared in the order given. FP names get FDAT, PPDAT PDAT and LCPDAT LDAT, and others
// are appended bare. Each line is prefixed with CRLF, and a trailing CRLF in the input adds
// nothing.
TEST(AppendMotionDataDecls, DeclaresInTheGivenOrder) {
  struct Case {
    std::string lines, appended;
  } cases[] = {
      {"FP1={TOOL_NO 1}\r\nPPDAT1={VEL 100}",
       "\r\nDECL FDAT FP1={TOOL_NO 1}\r\nDECL PDAT PPDAT1={VEL 100}"},
      {"PPDAT1={VEL 100}\r\nFP1={TOOL_NO 1}\r\n",
       "\r\nDECL PDAT PPDAT1={VEL 100}\r\nDECL FDAT FP1={TOOL_NO 1}"},
      {"FP2={TOOL_NO 1}\r\nLCPDAT2={VEL 2}",
       "\r\nDECL FDAT FP2={TOOL_NO 1}\r\nDECL LDAT LCPDAT2={VEL 2}"},
      {"FP2={TOOL_NO 1}\r\nSLD2={VEL 2}", "\r\nDECL FDAT FP2={TOOL_NO 1}\r\nSLD2={VEL 2}"},
      {"A={1}\r\nB={2}", "\r\nA={1}\r\nB={2}"},
  };
  for (const Case& c : cases) {
    CommandEnv context;
    Program program;
    program.ReplaceSection(DatSection::kMotion, "OLD");
    AppendMotionDataDecls(program, c.lines);
    EXPECT_EQ(program.DatMotion(), "OLD" + c.appended) << c.lines;
  }
}

}  // namespace
}  // namespace velmora
