/*
 * Tests ReversePath, which inserts after the current record motions that run a copied path
 * backwards. Each test keeps an untouched program next to the edited one. OriginalOf compares
 * declaration values with it to tell which original point an inserted motion goes to. Inserted
 * collects the kind, target, auxiliary point and data names of the new records, and ExpectMotions
 * compares them field by field. The cases cover the robot standing on the last point, standing
 * elsewhere, standing after a non-motion statement, HOME inside the path, a cut path, a marked
 * circle and an empty clipboard.
 */
#include <gtest/gtest.h>

#include "base/strings.h"
#include "commands/edit/clipboard_commands.h"
#include "commands/edit/edit_fixtures.h"
#include "program/declarations.h"

namespace velmora {
namespace {

using test::kBasisDat;
using test::kBasisSrc;
using test::Loaded;

// The clipboard of the path PTP P1, LIN P2, CIRC P3 P4, LIN P5 (records 4 to 7).
Clipboard CopyPath(Loaded& loaded) {
  // BlockEnd 8 puts records 4 to 7 on the clipboard, which is four entries.
  Clipboard clipboard;
  loaded.view.BlockStart = 4, loaded.view.BlockEnd = 8;
  EXPECT_TRUE(test::Copy(loaded, clipboard, true));
  EXPECT_EQ(clipboard.count(), 4);
  return clipboard;
}

// What an inserted motion is: its kind, where it goes (the value of which original point),
// its auxiliary point's value, and its motion data's names.
struct Motion {
  // The title's first word, for example PTP, LIN or CIRC.
  std::string kind;  // first word of the fold title
  // Names of original points, found by value, so renamed copies still match. Empty when there is
  // no auxiliary point.
  std::string target_value_of, aux_value_of;
  std::string point, frame_data, motion_data;
};

// The original point a value belongs to.
std::string OriginalOf(const Program& original, const std::string& declaration) {
  // Only the value after '=' is compared, so XR1 holding XP2's values yields "XP2". The names are
  // those of kBasisDat. "?" means no original matched.
  const std::string value = ValueAfterEquals(declaration);
  for (const char* name : {"XP1", "XP2", "XP3", "XP4", "XP5", "XHOME"}) {
    if (ValueAfterEquals(FindPointDecl(nullptr, original.DatPositions(), name)) == value)
      return name;
  }
  return "?";
}

// The first two lines of MotionData are the frame data and the motion data. Each gets a dummy
// "DECL F " or "DECL M " prefix so DeclaredName can read it as a declaration line: "FR0={TOOL_NO
// 1}" becomes "DECL F FR0={TOOL_NO 1}", which gives "FR0".
std::vector<Motion> Inserted(const Program& original, const Program& p, int first, int count) {
  std::vector<Motion> motions;
  for (int k = first; k < first + count; ++k) {
    const LineRecord& r = p.Record(k);
    std::string_view data = r.MotionData;
    const std::string frame(DeclaredName("DECL F " + std::string(PopLine(data))));
    const std::string motion(DeclaredName("DECL M " + std::string(PopLine(data))));
    motions.push_back({r.FoldTitle.substr(0, r.FoldTitle.find(' ')),
                       OriginalOf(original, r.Point1Decl),
                       r.Point2Decl.empty() ? "" : OriginalOf(original, r.Point2Decl), r.Point1Name,
                       frame, motion});
  }
  return motions;
}

void ExpectMotions(const std::vector<Motion>& actual, const std::vector<Motion>& expected) {
  // ASSERT stops the comparison before indexing past the shorter list.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    const Motion &a = actual[i], &e = expected[i];
    EXPECT_EQ(a.kind, e.kind) << i;
    EXPECT_EQ(a.target_value_of, e.target_value_of) << i;
    EXPECT_EQ(a.aux_value_of, e.aux_value_of) << i;
    EXPECT_EQ(a.point, e.point) << i;
    EXPECT_EQ(a.frame_data, e.frame_data) << i;
    EXPECT_EQ(a.motion_data, e.motion_data) << i;
  }
}

// The robot is at record 7, on P5, so the copied LIN P5 needs no reverse move: four entries give
// three motions. The targets take XR0, the circle's auxiliary point XR2, and P1 XR3. The data
// counts on from LCPDAT3.
TEST(ReversePath, FromTheLastPointTheMotionsRunBackwards) {
  // The robot stands at P5: LIN to P4, the circle back through P3 to P2, LIN to P1.
  Loaded original(kBasisDat, kBasisSrc);
  Loaded loaded(kBasisDat, kBasisSrc);
  Program& p = loaded.program;
  const Clipboard clipboard = CopyPath(loaded);
  loaded.view.CurrentLine = 7;
  ASSERT_TRUE(test::Reverse(loaded, clipboard, false));
  ASSERT_EQ(p.LineCount(), 11);  // one motion fewer than copied
  ExpectMotions(Inserted(original.program, p, 8, 3),
                {{"LIN", "XP4", "", "XR0", "FR0", "LCPDAT4"},
                 {"CIRC", "XP2", "XP3", "XR1", "FR1", "LCPDAT5"},
                 {"LIN", "XP1", "", "XR3", "FR3", "LCPDAT6"}});
  EXPECT_EQ(p.Record(9).Point2Name, "XR2");
  EXPECT_EQ(p.Record(9).MotionData2, "FR2={TOOL_NO 1,BASE_NO 2,IPO_FRAME #BASE}");
  EXPECT_TRUE(Contains(p.Record(9).Text, "CIRC XR2, XR1 C_DIS"));
  // The message records the command as <Paste>.
  EXPECT_EQ(loaded.Messages().back(), "122 <Paste>|OK");
  test::ExpectReloadsIntact(p);
}

// From HOME, a LIN to P5's value comes first, so four motions go in after record 3, giving 12
// records. XR3, not in the list, is the circle's auxiliary point.
TEST(ReversePath, ElsewhereTheRobotFirstMovesToTheLastPoint) {
  Loaded original(kBasisDat, kBasisSrc);
  Loaded loaded(kBasisDat, kBasisSrc);
  Program& p = loaded.program;
  const Clipboard clipboard = CopyPath(loaded);
  loaded.view.CurrentLine = 3;  // HOME
  ASSERT_TRUE(test::Reverse(loaded, clipboard, false));
  ASSERT_EQ(p.LineCount(), 12);
  ExpectMotions(Inserted(original.program, p, 4, 4),
                {{"LIN", "XP5", "", "XR0", "FR0", "LCPDAT4"},
                 {"LIN", "XP4", "", "XR1", "FR1", "LCPDAT5"},
                 {"CIRC", "XP2", "XP3", "XR2", "FR2", "LCPDAT6"},
                 {"LIN", "XP1", "", "XR4", "FR4", "LCPDAT7"}});
  test::ExpectReloadsIntact(p);
}

// After INI, a statement with no motion, the last copied entry goes in with its own names XP5, FP5
// and LCPDAT3. The reversed motions after it take new R names and data from LCPDAT4.
TEST(ReversePath, AfterAStatementTheLastEntryGoesInAsItIs) {
  Loaded original(kBasisDat, kBasisSrc);
  Loaded loaded(kBasisDat, kBasisSrc);
  Program& p = loaded.program;
  const Clipboard clipboard = CopyPath(loaded);
  loaded.view.CurrentLine = 2;  // INI, no motion
  ASSERT_TRUE(test::Reverse(loaded, clipboard, false));
  ExpectMotions(Inserted(original.program, p, 3, 4),
                {{"LIN", "XP5", "", "XP5", "FP5", "LCPDAT3"},
                 {"CIRC", "XP4", "XP3", "XR0", "FR0", "LCPDAT4"},
                 {"CIRC", "XP2", "XP3", "XR2", "FR2", "LCPDAT5"},
                 {"LIN", "XP1", "", "XR4", "FR4", "LCPDAT6"}});
  test::ExpectReloadsIntact(p);
}

// Records 2 PTP P1, 3 PTP HOME, 4 LIN P5, 5 END, with the data of kBasisDat.
const std::string kHomeInPathSrc = test::Crlf(
    "DEF basis_path( )\n"
    ";FOLD PTP P1 CONT Vel=100 % PDAT1 Tool[1] Base[2];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,"
    "%P 1:PTP, 2:P1, 3:C_PTP, 5:100, 7:PDAT1\nPDAT_ACT=PPDAT1\nFDAT_ACT=FP1\n"
    "BAS (#PTP_PARAMS,100 )\nPTP XP1 C_PTP\n;ENDFOLD\n"
    ";FOLD PTP HOME Vel=100 % DEFAULT;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:HOME, "
    "3:, 5:100, 7:DEFAULT\nPDAT_ACT=PDEFAULT\nFDAT_ACT=FHOME\nBAS (#PTP_DAT,100 )\nPTP XHOME\n"
    ";ENDFOLD\n"
    ";FOLD LIN P5 Vel=0.2 m/s CPDAT3 Tool[1] Base[2];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VLIN,"
    "%P 1:LIN, 2:P5, 3:, 5:0.2, 6:CPDAT3\nLDAT_ACT=LCPDAT3\nFDAT_ACT=FP5\n"
    "BAS (#CP_PARAMS,0.2 )\nLIN XP5\n;ENDFOLD\n"
    "END\n");

// HOME keeps XHOME and FHOME but gets fresh PDAT data, counting on from PPDAT1. When the robot
// already stands at the path's last point, no motion to it is added. The three source records sit
// between DEF and END, which makes five records.
TEST(ReversePath, HomeInThePathIsVisitedByItsOwnMotionAndEveryOtherPointStays) {
  struct Case {
    const char* name;
    int copy_first, copy_last, current;
    std::vector<Motion> inserted;
  } cases[] = {
      {"P1 then HOME, from P5: back to HOME, then P1",
       2,
       3,
       4,
       {{"PTP", "XHOME", "", "XHOME", "FHOME", "PPDAT2"},
        {"PTP", "XP1", "", "XR0", "FR0", "PPDAT3"}}},
      {"P1 then HOME, standing at HOME: P1", 2, 3, 3, {{"PTP", "XP1", "", "XR0", "FR0", "PPDAT2"}}},
      {"HOME then P5, from P1: P5, then HOME",
       3,
       4,
       2,
       {{"LIN", "XP5", "", "XR0", "FR0", "LCPDAT4"},
        {"PTP", "XHOME", "", "XHOME", "FHOME", "PPDAT2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded original(kBasisDat, kHomeInPathSrc);
    Loaded loaded(kBasisDat, kHomeInPathSrc);
    Program& p = loaded.program;
    Clipboard clipboard;
    loaded.view.BlockStart = c.copy_first, loaded.view.BlockEnd = c.copy_last + 1;
    ASSERT_TRUE(test::Copy(loaded, clipboard, true));
    loaded.view.CurrentLine = c.current;
    ASSERT_TRUE(test::Reverse(loaded, clipboard, false));
    const int count = static_cast<int>(c.inserted.size());
    ASSERT_EQ(p.LineCount(), 5 + count);
    // The inserted motions start right after the current record.
    ExpectMotions(Inserted(original.program, p, c.current + 1, count), c.inserted);
    test::ExpectReloadsIntact(p);
  }
}

// The cut removes the path's declarations, as the assertion on XP1 shows. Reversing into that
// program brings the original names back instead of inventing R names. The checks show XP1 to XP5
// and the frame and motion data returning.
TEST(ReversePath, ACutPathGoesBackUnchangedIntoAProgramWithoutPoints) {
  Loaded loaded(kBasisDat, kBasisSrc);
  Program& p = loaded.program;
  Clipboard clipboard;
  loaded.view.BlockStart = 4, loaded.view.BlockEnd = 7;
  ASSERT_TRUE(test::Cut(loaded, clipboard, true));
  ASSERT_FALSE(Declares(p.DatPositions(), "XP1"));
  loaded.view.CurrentLine = 2;
  ASSERT_TRUE(test::Reverse(loaded, clipboard, false));
  const char* names[] = {"XP5", "XP4", "XP2", "XP1"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.Record(3 + i).Point1Name, names[i]);
  for (const char* name : {"XP1", "XP2", "XP3", "XP4", "XP5"})
    EXPECT_TRUE(Declares(p.DatPositions(), name)) << name;
  for (const char* name : {"FP1", "PPDAT1", "LCPDAT2", "FP3"})
    EXPECT_TRUE(Declares(p.DatMotion(), name)) << name;
  test::ExpectReloadsIntact(p);
}

// Copies 1, 2 or 3 entries ending before record 7, then marks records 5 and 6, which hold the
// circle. ReversePath then works on that marked block. Only up to two entries are accepted;
// otherwise it fails with a message and leaves the 8 records unchanged.
TEST(ReversePath, ACircleInTheMarkedBlockAllowsAtMostTwoEntries) {
  for (int entries : {1, 2, 3}) {
    Loaded loaded(kBasisDat, kBasisSrc);
    Program& p = loaded.program;
    Clipboard clipboard;
    loaded.view.BlockStart = 7 - entries, loaded.view.BlockEnd = 7;
    ASSERT_TRUE(test::Copy(loaded, clipboard, true));
    ASSERT_EQ(clipboard.count(), entries);
    loaded.view.BlockStart = 5, loaded.view.BlockEnd = 6;  // still marked, holding the circle
    loaded.view.CurrentLine = 7;
    // ok() gives the Outcome's success as a plain bool for the comparison below.
    const bool done = test::Reverse(loaded, clipboard, true).ok();
    EXPECT_EQ(done, entries <= 2) << entries;
    if (!done) {
      EXPECT_EQ(loaded.Messages().back(), "122 <ReversePath>|<CircInHereCanNotexecut>");
      EXPECT_EQ(p.LineCount(), 8);
    }
  }
}

TEST(ReversePath, EmptyClipboard) {
  Loaded loaded(kBasisDat, kBasisSrc);
  // A default-constructed Clipboard has no entries, so the command is refused with its own
  // message.
  EXPECT_FALSE(test::Reverse(loaded, Clipboard(), false));
  EXPECT_EQ(loaded.Messages().back(), "122 <ReversePath>|<no Data in Temp, ><not_OK>");
}

}  // namespace
}  // namespace velmora
