/*
 * Tests how fold header lines are read. FoldTitleOf extracts the title shown for a ";FOLD" line,
 * and ParseFoldHeader stores it in a record from the first line of its text only. DisplayText
 * builds the record's view line and sets its kind and motion number from a running counter.
 * TechnologyPackage and TechCommandOf classify a fold from its module and command markers and the
 * Program's keyword lists.
 */
#include "program/folds.h"

#include <gtest/gtest.h>

#include "base/command_env.h"
#include "program/program.h"

namespace velmora {
namespace {

constexpr const char* kPtpLine =
    ";FOLD PTP P1 CONT Vel=100 % PDAT1 Tool[1] Base[0];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,"
    "%P 1:PTP, 2:P1, 3:C_PTP, 5:100, 7:PDAT1";
constexpr const char* kCommentLine =
    ";FOLD ; Teach here the first position ;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CCOMMENT,%VNORMAL,%P "
    "2:Put in three points that reference the source base system";

// The marker is found in any case after leading blanks. The title runs to the next ";" or "{". A
// %CCOMMENT fold wraps its text between ";" and ";" as "-- " + text + " --", so " Teach here the
// first position " becomes "--  Teach here the first position  --". A VW_USER fold shows its
// number and name, or nothing without a "," after the name.
TEST(FoldTitleOf, ReadsTitlesOfEveryForm) {
  struct Case {
    std::string line, title;
  } cases[] = {
      {kPtpLine, "PTP P1 CONT Vel=100 % PDAT1 Tool[1] Base[0]"},
      {kCommentLine, "--  Teach here the first position  --"},
      {"  ; fold  Title with blank ;%{PE}", "Title with blank "},
      {";FOLD no metadata at all", "no metadata at all"},
      {";FOLD brace only{x}", "brace only"},
      {";FOLD 12: clamp;%{PE}%MZEVOTPVW,%CVW_SPS,%VUSER,%P 1:VW_USER_CLAMP, 2:12",
       "12:  VW_USER_CLAMP"},
      {";FOLD 7: x;%CVW_SPS,%VUSER,%P 1:VW_USER_A, 2:7", "7:  VW_USER_A"},
      {";FOLD x;%CVW_SPS,%VUSER,%P 1:VW_USER_END", ""},  // no "," after the name
      {";FOLD ;%CCOMMENT no semicolon {x}", "-- %CCOMMENT no semicolon  --"},
      {";ENDFOLD", ""},
      {"PTP XP1", ""},
      {"; comment", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FoldTitleOf(c.line), c.title) << c.line;
}

// Only the first line matters, and each call overwrites the record's title: a fold marker on the
// second line gives an empty title.
TEST(ParseFoldHeader, TakesTheFirstLineOnly) {
  LineRecord record;
  ParseFoldHeader(std::string(kPtpLine) + "\r\nPTP XP1\r\n;ENDFOLD\r\n", record);
  EXPECT_EQ(record.FoldTitle, "PTP P1 CONT Vel=100 % PDAT1 Tool[1] Base[0]");
  ParseFoldHeader("PTP XP1\r\n;FOLD x\r\n", record);
  EXPECT_EQ(record.FoldTitle, "");
  ParseFoldHeader("\r\n", record);
  EXPECT_EQ(record.FoldTitle, "");
}

// One counter runs across all cases, so the MOVE folds are numbered 1 to 4. Here PTP, LIN, a
// "robot." call and a user motion command name give MOVE, %CVW_SPS gives SPS and %VEXPERT gives
// EXPERT. A nested fold shows only its outer title and, in this case, is not counted.
TEST(DisplayText, NumbersMotionFoldsAndSetsKinds) {
  CommandEnv context;
  Program program;
  // Makes UMOVE a user motion command name, so a fold titled with it counts as a motion.
  program.UserMotionCommands[0].CommandName = "UMOVE";
  struct Case {
    std::string text;
    std::string display;
    const char* kind;
    int16_t motion_no;
  } cases[] = {
      {std::string(kPtpLine) + "\r\n;ENDFOLD\r\n",
       "1: PTP P1 CONT Vel=100 % PDAT1 Tool[1] Base[0]\r\n", "MOVE", 1},
      {std::string(kCommentLine) + "\r\n;ENDFOLD\r\n", "--  Teach here the first position  --\r\n",
       "COMMENT", 0},
      {"a=1\r\n", "a=1\r\n", "UNKNOWN", 0},
      {";FOLD LIN P2;%{PE}\r\n;ENDFOLD\r\n", "2: LIN P2\r\n", "MOVE", 2},
      {";FOLD ;x;%CCOMMENT,%CVW_SPS\r\n;ENDFOLD\r\n", "-- x --\r\n", "SPS", 0},
      {";FOLD ;x;%CCOMMENT,%CUSER,%VEXPERT\r\n;ENDFOLD\r\n", "-- x --\r\n", "EXPERT", 0},
      {";FOLD robot.P 12;%{PE}\r\n;ENDFOLD\r\n", "3: robot.P 12\r\n", "MOVE", 3},
      {";FOLD UMOVE S6;%{PE}\r\n;ENDFOLD\r\n", "4: UMOVE S6\r\n", "MOVE", 4},
      {";FOLD Glue bead\r\n;FOLD LIN P3;%{PE}\r\n;ENDFOLD\r\n;ENDFOLD\r\n", "Glue bead\r\n",
       "UNKNOWN", 0},
  };
  int counter = 0;
  for (const Case& c : cases) {
    LineRecord record;
    record.Text = c.text;
    ParseFoldHeader(record.Text, record);
    EXPECT_EQ(DisplayText(program, record, counter), c.display) << c.text;
    EXPECT_EQ(record.FoldKind, c.kind) << c.text;
    EXPECT_EQ(record.MotionNo, c.motion_no) << c.text;
  }
  EXPECT_EQ(counter, 4);
}

// A text with both the VW and USER markers gives TP_VW, and a text with no marker gives TP_BASIS.
TEST(TechnologyPackage, FromModuleMarker) {
  EXPECT_EQ(TechnologyPackage("%MZEVOTPVW,%MZEVOTPUSER"), "TP_VW");
  EXPECT_EQ(TechnologyPackage(";FOLD x;%MZEVOTPUSER"), "TP_USER");
  EXPECT_EQ(TechnologyPackage(kPtpLine), "TP_BASIS");
  EXPECT_EQ(TechnologyPackage("PTP XP1"), "TP_BASIS");
}

// With both switch and off markers the result is 2. Outside the USER package only the % markers
// and user motions count; inside it, only the Program's on, change and off keywords (1, 2, 3) and
// user motions do. There the on keyword wins over off, and a keyword wins over a user motion (7).
TEST(TechCommandOf, FirstMatchingRowWins) {
  CommandEnv context;
  Program program;
  program.TechKeywords.on = {"SEAM_ON"};
  program.TechKeywords.off = {"SEAM_OFF"};
  program.TechKeywords.change = {"SEAM_SWITCH"};
  program.UserMotionCommands[3].CommandName = "UMOVE";
  struct Case {
    std::string text;
    int16_t code;
  } cases[] = {
      {"%MZEVOTPBASIS,%CARC_OFF,%CARC_SWI", 2},
      {"%MZEVOTPBASIS,%CARC_ON", 1},
      {"%CSEALON", 4},
      {"%CSEALMOVE", 5},
      {"%CSEALOFF", 6},
      {"UMOVE(1,2)", 7},
      {"SEAM_ON in a basis fold", 0},
      {"%MZEVOTPUSER SEAM_OFF SEAM_ON", 1},
      {"%MZEVOTPUSER SEAM_OFF SEAM_SWITCH", 2},
      {"%MZEVOTPUSER SEAM_OFF", 3},
      {"%MZEVOTPUSER %CARC_ON", 0},
      {"%MZEVOTPUSER UMOVE", 7},
      {"%MZEVOTPUSER UMOVE SEAM_OFF", 3},
      {"nothing", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TechCommandOf(program, c.text), c.code) << c.text;
}

}  // namespace
}  // namespace velmora
