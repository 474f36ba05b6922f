/*
 * Tests putting a taught motion into program text and its data list. InsertTaughtMotion takes the
 * motion's kind, position, tool and base plus a TeachPlace naming a fold by its comment or a
 * source line, adds a fold with the motion to the source and the point, frame and motion data
 * declarations to the data, or returns false leaving both strings unchanged. NextPointNumber gives
 * the lowest point number not yet declared.
 */
#include "sim/teach_text.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace velmora::sim {
namespace {

using test::Crlf;

// Two teach-here folds, the first already holding a nested PTP fold; kData declares XP1, so the
// new point becomes number 2.
const std::string kSource = Crlf(
    "DEF prog( )\n"
    ";FOLD ; Teach here the first position;%{PE}%R 3.2.24,%CCOMMENT\n"
    ";FOLD PTP P1;%{PE}%CMOVE\nPTP XP1\n;ENDFOLD\n"
    ";ENDFOLD\n"
    ";FOLD ; Teach here the second position;%{PE}%R 3.2.24,%CCOMMENT\n"
    ";ENDFOLD\n"
    "END\n");
const std::string kData = Crlf("DEFDAT PROG\nDECL E6POS XP1={X 1,Y 2,Z 3,A 0,B 0,C 0}\nENDDAT\n");

TEST(TeachText, TheFoldGoesWhereItIsAsked) {
  const TaughtMotion motion{"PTP", "{X 10,Y 20,Z 30,A 0,B 0,C 0,S 2,T 2}", 1, 0};
  const std::string fold = ";FOLD PTP P2 Vel=100 % PDAT2 Tool[1] Base[0];";
  const struct {
    const char* name;
    const char* fold;
    int line;
    std::string before;  // the line the new fold stands before; empty: refused
  } cases[] = {
      {"into the first teach fold, after its nested motion", "first position", 0,
       ";ENDFOLD\r\n;FOLD ; Teach here the second"},
      {"into the second teach fold", "SECOND POSITION", 0, ";ENDFOLD\r\nEND"},
      {"before line 2", "", 2, ";FOLD ; Teach here the first"},
      {"before END", "", 0, "END\r\n"},
      {"no such fold", "third position", 0, ""},
      {"no such line", "", 99, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string source = kSource, data = kData, reason;
    TeachPlace place;
    place.fold = c.fold;
    place.line = c.line;
    const bool done = InsertTaughtMotion(motion, place, &source, &data, &reason);
    EXPECT_EQ(done, !c.before.empty()) << reason;
    if (!done) {
      EXPECT_EQ(source, kSource);
      EXPECT_EQ(data, kData);
      continue;
    }
    const size_t at = source.find(fold);
    ASSERT_NE(at, std::string::npos) << source;
    // 10 is the length of ";ENDFOLD\r\n": the new fold's own ENDFOLD must be followed directly by
    // the expected text.
    EXPECT_EQ(source.find(";ENDFOLD\r\n", at) + 10, source.find(c.before, at)) << source;
    EXPECT_NE(source.find("PTP XP2\r\n;ENDFOLD\r\n", at), std::string::npos);
    EXPECT_EQ(data, Crlf("DEFDAT PROG\nDECL E6POS XP1={X 1,Y 2,Z 3,A 0,B 0,C 0}\n"
                         "DECL E6POS XP2={X 10,Y 20,Z 30,A 0,B 0,C 0,S 2,T 2}\n"
                         "DECL FDAT FP2={TOOL_NO 1,BASE_NO 0,IPO_FRAME #BASE}\n"
                         "DECL PDAT PPDAT2={VEL 100,ACC 100,APO_DIST 100}\nENDDAT\n"));
  }
}

// A LIN taught with tool 2 and base 1 at the default place sets LDAT_ACT and FDAT_ACT and declares
// an LDAT; xp3 in lowercase with a space before "=" still counts, so after XP2 the next free
// number is 4.
TEST(TeachText, ALinearMotionGetsItsOwnMotionDataAndTheNextFreeName) {
  std::string source = kSource, reason;
  std::string data = Crlf("DEFDAT PROG\nDECL E6POS XP1={X 1}\nDECL E6POS xp3 ={X 1}\nENDDAT\n");
  EXPECT_EQ(NextPointNumber(data), 2);
  ASSERT_TRUE(
      InsertTaughtMotion({"LIN", "{X 1,Y 2,Z 3,A 0,B 0,C 0}", 2, 1}, {}, &source, &data, &reason));
  EXPECT_NE(source.find(";FOLD LIN P2 Vel=2 m/s CPDAT2 Tool[2] Base[1];"), std::string::npos);
  EXPECT_NE(source.find("LDAT_ACT=LCPDAT2\r\nFDAT_ACT=FP2\r\n"), std::string::npos);
  EXPECT_NE(data.find("DECL FDAT FP2={TOOL_NO 2,BASE_NO 1,IPO_FRAME #BASE}\r\n"
                      "DECL LDAT LCPDAT2={VEL 2,ACC 100,APO_DIST 100}\r\nENDDAT"),
            std::string::npos);
  EXPECT_EQ(NextPointNumber(data), 4);
}

}  // namespace
}  // namespace velmora::sim
