/*
 * Checks two line rewriters against tables of cases: ChangeMotionNumber replaces a tool or base
 * number in a frame-data declaration or a fold line, and RelabelFold rewrites the Tool[...] or
 * Base[...] label in a fold title. Each case holds the input line, the mode, the from and to
 * numbers, and the expected text, where nullptr means the call must return false. Every case runs
 * on a copy of its line, so both the return value and the text left behind are checked.
 */
#include "commands/adjust/motion_numbers.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The number is matched as a whole number after the whole key; nothing else on the line moves.
TEST(ChangeMotionNumber, ChangesOnlyTheExactNumber) {
  // The cases show the matching rules: TOOL_NO 12 is not number 1, XTOOL_NO is not the key
  // TOOL_NO, the quoted 'H2' counts as 2 and is written back as a plain 5, and BASENO=10 is
  // reached only from 10, never from 1.
  struct Case {
    const char* line;
    NumberSource source;
    AdjustMode mode;
    int from, to;
    const char* expected;  // nullptr: not changed
  } cases[] = {
      {"DECL FDAT FP1={TOOL_NO 1,BASE_NO 2,IPO_FRAME #BASE}", NumberSource::kFdat, AdjustMode::kTcp,
       1, 3, "DECL FDAT FP1={TOOL_NO 3,BASE_NO 2,IPO_FRAME #BASE}"},
      {"DECL FDAT FP1={TOOL_NO 12,BASE_NO 1,IPO_FRAME #BASE}", NumberSource::kFdat,
       AdjustMode::kTcp, 1, 3, nullptr},
      {"DECL FDAT FP1={TOOL_NO 1,BASE_NO 1,IPO_FRAME #BASE}", NumberSource::kFdat,
       AdjustMode::kBase, 1, 0, "DECL FDAT FP1={TOOL_NO 1,BASE_NO 0,IPO_FRAME #BASE}"},
      {"DECL FDAT FP1={TOOL_NO 'H2',BASE_NO 1}", NumberSource::kFdat, AdjustMode::kTcp, 2, 5,
       "DECL FDAT FP1={TOOL_NO 5,BASE_NO 1}"},
      {"DECL FDAT FP1={XTOOL_NO 1,TOOL_NO 4}", NumberSource::kFdat, AdjustMode::kTcp, 1, 3,
       nullptr},
      {";FOLD SPOT, Q1, TOOLNO=1, BASENO=10;%{PE}", NumberSource::kFold, AdjustMode::kBase, 1, 2,
       nullptr},
      {";FOLD SPOT, Q1, TOOLNO=1, BASENO=10;%{PE}", NumberSource::kFold, AdjustMode::kBase, 10, 2,
       ";FOLD SPOT, Q1, TOOLNO=1, BASENO=2;%{PE}"},
      {";FOLD SPOT, Q1, TOOLNO=1, BASENO=10;%{PE}", NumberSource::kFold, AdjustMode::kTcp, 1, 7,
       ";FOLD SPOT, Q1, TOOLNO=7, BASENO=10;%{PE}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    // The function must report true exactly when the case expects a rewritten line.
    EXPECT_EQ(ChangeMotionNumber(line, c.source, c.mode, c.from, c.to), c.expected != nullptr);
    // A false return must also leave the text exactly as it was.
    EXPECT_EQ(line, c.expected ? c.expected : c.line);
  }
}

TEST(RelabelFold, RewritesTheVisibleLabelOfTheNumber) {
  // The label's own name after a colon is dropped (Tool[1]:Gripper becomes Tool[2]), and the colon
  // form Tool:1 is written as Tool[4]. Only the title before ;%{PE} changes, so the trailing %R
  // Tool[1] stays, and neither 12 nor 999999999 matches 1.
  struct Case {
    const char* line;
    AdjustMode mode;
    int from, to;
    const char* expected;
  } cases[] = {
      {";FOLD PTP P1 Tool[1]:Gripper Base[1];%{PE}%R Tool[1]", AdjustMode::kTcp, 1, 2,
       ";FOLD PTP P1 Tool[2] Base[1];%{PE}%R Tool[1]"},
      {";FOLD PTP P1 Tool[12] Base[1];%{PE}", AdjustMode::kTcp, 1, 2, nullptr},
      {";FOLD PTP P1 Tool[1] Base[1]:Table;%{PE}", AdjustMode::kBase, 1, 3,
       ";FOLD PTP P1 Tool[1] Base[3];%{PE}"},
      {";FOLD SPOT Tool:1 Gun;%{PE}", AdjustMode::kTcp, 1, 4, ";FOLD SPOT Tool[4] Gun;%{PE}"},
      {";FOLD PTP P1 Tool[999999999] Base[1];%{PE}", AdjustMode::kTcp, 1, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    EXPECT_EQ(RelabelFold(line, c.mode, c.from, c.to), c.expected != nullptr);
    EXPECT_EQ(line, c.expected ? c.expected : c.line);
  }
}

}  // namespace
}  // namespace velmora
