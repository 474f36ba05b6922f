/*
 * Checks the generated reference programs and the code that reads them back. BuildReferenceSource
 * and BuildReferenceData produce the two- and six-point programs. IsReferenceProgramSelected
 * matches a program-name answer against a variant. ReadReferencePoints then ComputeReferenceOffset
 * turn the taught points into an offset text. Reference makes a taught program by inserting motion
 * folds into each "Teach here" fold and adding their declarations before ENDDAT. Bases answers
 * ShowVar from its map and refuses every SetVar. A refusal always shows as message 300 in last
 * place.
 */
#include "commands/refshift/reference_points.h"

#include <gtest/gtest.h>

#include <map>

#include "base/command_env.h"
#include "base/strings.h"
#include "base/var_access.h"
#include "geometry/position_text.h"

namespace velmora::reference_points_test {
namespace {

using V = ReferenceVariant;

TEST(ReferenceProgram, TheGeneratedTextsAreExactlyTheListedLines) {
  const std::string src = BuildReferenceSource(V::kTwoPoint);
  std::vector<std::string> lines;
  // The text is split at each CRLF. Since the source ends with CRLF, the 17 parts are every line,
  // with nothing left over.
  for (size_t start = 0, end; (end = src.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(src.substr(start, end - start));
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_TRUE(src.ends_with("End\r\n"));
  EXPECT_EQ(lines[1], "DEF  REF_2POINT ( )");
  EXPECT_TRUE(lines[10].starts_with(";FOLD ; Teach here the first position ;%{PE}"));
  EXPECT_TRUE(lines[13].starts_with(";FOLD ; Teach here the second position ;%{PE}"));
  for (int k : {11, 14}) EXPECT_EQ(lines[k], ";ENDFOLD");
  for (int k : {9, 12, 15}) EXPECT_EQ(lines[k], "");
  EXPECT_NE(BuildReferenceData(V::kTwoPoint).find("\r\nDEFDAT  REF_2POINT \r\n"),
            std::string::npos);
  EXPECT_NE(BuildReferenceSource(V::kSixPoint).find("DEF  REF_6POINT ( )"), std::string::npos);
  EXPECT_TRUE(BuildReferenceData(V::kSixPoint).ends_with(";ENDFOLD\r\nENDDAT\r\n"));
}

TEST(ReferenceProgram, OnlyTheReferenceProgramItselfCountsAsSelected) {
  const struct {
    std::string answer;
    V variant;
    bool selected;
  } cases[] = {
      {"$PRO_NAME1[]=\"REF_2POINT\"", V::kTwoPoint, true},
      {"\"ref_2point\"", V::kTwoPoint, true},
      {"$PRO_NAME1[]=\"REF_2POINT_OLD\"", V::kTwoPoint, false},
      {"$PRO_NAME1[]=\"MY_REF_2POINT\"", V::kTwoPoint, false},
      {"$PRO_NAME1[]=\"REF_2POINT\"", V::kSixPoint, false},
      {"$PRO_NAME1[]=\"REF_6POINT\"", V::kSixPoint, true},
  };
  // Either a bare quoted name or a full $PRO_NAME1 assignment is accepted, and case does not
  // matter. Only the exact name of the requested variant counts: a prefix or suffix, or the other
  // variant's name, is not selected.
  for (const auto& c : cases)
    EXPECT_EQ(IsReferenceProgramSelected(c.answer, c.variant), c.selected) << c.answer;
}

// A taught motion fold and its declarations.
struct Taught {
  std::string name;  // P1 ...; "HOME" for the home motion
  std::string position;
  int tool = 1;
  int base = 0;
  std::string type = "E6POS";
  // When false, only the position DECL is left out; the FDAT declaration is still written.
  bool declared = true;
};

// The fold names its point X+name, its PDAT PPDAT+name and its FDAT F+name, matching the
// declarations Reference writes.
std::string MotionFold(const Taught& t) {
  return ";FOLD PTP " + t.name + " Vel=100 % PDAT" + t.name +
         ";%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:" + t.name +
         ", 3:, 5:100, 7:PDAT" + t.name + "\r\nPDAT_ACT=PPDAT" + t.name + "\r\nFDAT_ACT=F" +
         t.name + "\r\nBAS (#PTP_PARAMS,100 )\r\nPTP X" + t.name + "\r\n;ENDFOLD\r\n";
}

// The reference program with `old_place` taught into the first teach fold and `new_place`
// into the second.
struct Program2 {
  std::string src, dat;
};
Program2 Reference(V variant, const std::vector<Taught>& old_place,
                   const std::vector<Taught>& new_place) {
  Program2 p{BuildReferenceSource(variant), BuildReferenceData(variant)};
  std::string decls;
  size_t at = 0;
  // The old place is filled before the new one, and the search offset carries over, so the second
  // "Teach here" found is the second teach fold.
  for (const auto* place : {&old_place, &new_place}) {
    std::string folds;
    for (const Taught& t : *place) {
      folds += MotionFold(t);
      if (t.declared) decls += "DECL " + t.type + " X" + t.name + "=" + t.position + "\r\n";
      decls += "DECL FDAT F" + t.name + "={TOOL_NO " + std::to_string(t.tool) + ",BASE_NO " +
               std::to_string(t.base) + ",IPO_FRAME #BASE}\r\n";
    }
    // The folds go just before the ;ENDFOLD of the teach fold, which nests them inside it.
    at = p.src.find("Teach here", at);
    at = p.src.find(";ENDFOLD", at);
    p.src.insert(at, folds);
    // After the insert, at points at that ;ENDFOLD. The +1 steps past its first character, so the
    // next search starts beyond the first teach fold.
    at += folds.size() + 1;
  }
  // The declarations for both places go in as one block ahead of ENDDAT.
  p.dat = ReplaceFirst(p.dat, "ENDDAT", decls + "ENDDAT");
  return p;
}

// A taught position: the frame with S and T.
std::string Pos(double x, double y, double z) {
  // The closing character of the formatted frame is dropped, and S 2, T 2 are appended with a new
  // closing brace.
  std::string text = FormatPosition(x, y, z, 0, 0, 0);
  text.pop_back();
  return text + ",S 2,T 2}";
}

class Bases : public VarAccess {
 public:
  bool ShowVar(std::string_view name, std::string& answer) override {
    auto it = values.find(std::string(name));
    if (it == values.end()) return false;
    // The answer echoes "name=value".
    answer = it->first + "=" + it->second;
    return true;
  }
  bool SetVar(std::string_view, const std::string&) override { return false; }
  std::map<std::string, std::string> values;
};

// The offset is the new point minus the old one, here (50, 20, -5). In base 1, which sits at X 10
// and is turned 90 degrees about Z, P1 becomes world (10, 100, 0) and P2 becomes (-10, 150, -5),
// so the offset is (-20, 50, -5). Points in mixed bases or tools, missing points, undeclared
// points, incomplete points and axis points are all refused.
TEST(ReadReferencePoints, TwoPointsGiveTheTranslationBetweenThem) {
  const Taught home{"HOME", "{A1 0,A2 -90,A3 90,A4 0,A5 0,A6 0}", 0, 0, "E6AXIS"};
  const Taught old_point{"P1", Pos(100, 0, 0)};
  const Taught new_point{"P2", Pos(150, 20, -5)};
  const std::string translation = FormatPosition(50, 20, -5, 0, 0, 0);
  Bases bases;
  bases.values["BASE_DATA[1]"] = "{FRAME: X 10, Y 0, Z 0, A 90, B 0, C 0}";
  const struct {
    const char* name;
    std::vector<Taught> old_place, new_place;
    std::string offset;  // empty: refused
  } cases[] = {
      {"nested in their teach folds", {old_point}, {new_point}, translation},
      {"the home motion is skipped", {home, old_point}, {new_point}, translation},
      {"in base 1: the world values count",
       {{"P1", Pos(100, 0, 0), 1, 1}},
       {{"P2", Pos(150, 20, -5), 1, 1}},
       FormatPosition(-20, 50, -5, 0, 0, 0)},
      {"no point at the new place", {old_point, new_point}, {}, ""},
      {"an undeclared point", {old_point}, {{"P2", "", 1, 0, "E6POS", false}}, ""},
      {"an axis point",
       {old_point},
       {{"P2", "{A1 1,A2 2,A3 3,A4 4,A5 5,A6 6}", 1, 0, "E6AXIS"}},
       ""},
      {"an incomplete point", {old_point}, {{"P2", "{X 150,Y 20,Z -5}"}}, ""},
      {"mixed bases", {old_point}, {{"P2", Pos(150, 20, -5), 1, 1}}, ""},
      {"mixed tools", {old_point}, {{"P2", Pos(150, 20, -5), 2, 0}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Program2 p = Reference(V::kTwoPoint, c.old_place, c.new_place);
    CommandEnv env;
    env.controller = &bases;
    ReferencePoints points;
    const bool read = ReadReferencePoints(p.src, p.dat, V::kTwoPoint, env, &points);
    // A read succeeds exactly when an offset is expected; on failure, the last message is 300.
    EXPECT_EQ(read, !c.offset.empty()) << p.src << p.dat;
    if (read) {
      EXPECT_EQ(ComputeReferenceOffset(points, V::kTwoPoint, env), c.offset);
    } else {
      ASSERT_FALSE(env.messages.lines().empty());
      EXPECT_EQ(env.messages.lines().back().message_no, "300");
    }
  }
}

TEST(ComputeReferenceOffset, SixPointsGiveTheOldAndTheNewFrame) {
  // Each trio spans a plane unless collinear is true, in which case the third point lies on the
  // line through the first two.
  auto trio = [](const std::string& prefix, double dx, bool collinear) {
    return std::vector<Taught>{{prefix + "1", Pos(dx, 0, 0)},
                               {prefix + "2", Pos(dx + 100, 0, 0)},
                               {prefix + "3", collinear ? Pos(dx + 200, 0, 0) : Pos(dx, 100, 0)}};
  };
  for (const bool collinear : {false, true}) {
    SCOPED_TRACE(collinear ? "collinear" : "spanning");
    const Program2 p = Reference(V::kSixPoint, trio("A", 0, false), trio("B", 40, collinear));
    CommandEnv env;
    ReferencePoints points;
    ASSERT_TRUE(ReadReferencePoints(p.src, p.dat, V::kSixPoint, env, &points));
    const std::string offset = ComputeReferenceOffset(points, V::kSixPoint, env);
    // Collinear new points give no frame, so the offset is empty and the last result is
    // <RefPointsNoFrame>.
    if (collinear) {
      EXPECT_EQ(offset, "");
      EXPECT_EQ(env.messages.lines().back().result, "<RefPointsNoFrame>");
    } else {
      // The offset text is the old frame and the new frame joined by "|". The B trio is the A trio
      // moved by X 40.
      EXPECT_EQ(offset, FormatPosition(0, 0, 0, 0, 0, 0) + "|" + FormatPosition(40, 0, 0, 0, 0, 0));
    }
  }
}

}  // namespace
}  // namespace velmora::reference_points_test
