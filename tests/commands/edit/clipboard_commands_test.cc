/*
 * Tests Cut, Copy and Delete on the basis program through the test helpers, either on a marked
 * block or on the current record. The checks cover which records each command takes, the
 * clipboard's record limit, and where the current line and the block marks end up. They also cover
 * the data-file cleaning that follows a cut or delete, and that folds go as a whole. Each case
 * loads a fresh program, so one command's edits never reach the next.
 */
#include "commands/edit/clipboard_commands.h"

#include <gtest/gtest.h>

#include "base/strings.h"
#include "commands/edit/edit_fixtures.h"
#include "program/declarations.h"

namespace velmora {
namespace {

using test::Crlf;
using test::kBasisDat;
using test::kBasisSrc;
using test::Loaded;

// Record texts of a program, by their first line.
std::vector<std::string> FirstLines(const Program& program) {
  // Skips record 1 and cuts each text at the first ';' after its start or at the first '\r',
  // whichever comes first, so ";FOLD INI;%{PE}..." becomes ";FOLD INI".
  std::vector<std::string> lines;
  for (int k = 2; k <= program.LineCount(); ++k) {
    const std::string& text = program.Record(k).Text;
    lines.push_back(text.substr(0, std::min(text.find(';', 1), text.find('\r'))));
  }
  return lines;
}

TEST(CopyAndCut, BlockRanges) {
  struct Case {
    // The block's ends may come in either order. Copy takes from the smaller end up to but not
    // including the larger one, while Cut takes both ends: 3..7 copies 4 records from 3 and cuts
    // 5. Without a mark, both take only the current record.
    const char* name;
    bool marked;
    int start, end, current;
    int copied_first, copied_count;  // Copy
    int cut_count;                   // Cut of the same marks
  } cases[] = {
      {"block 3..7: copy leaves out the larger end", true, 3, 7, 5, 3, 4, 5},
      {"block given upwards", true, 7, 3, 5, 3, 4, 5},
      {"one-record block", true, 5, 5, 2, 5, 1, 1},
      {"no block: the current record", false, 3, 7, 6, 6, 1, 1},
  };
  for (const Case& c : cases) {
    Loaded copy(kBasisDat, kBasisSrc);
    Program& p = copy.program;
    copy.view.BlockStart = c.start, copy.view.BlockEnd = c.end, copy.view.CurrentLine = c.current;
    Clipboard clipboard;
    ASSERT_TRUE(test::Copy(copy, clipboard, c.marked)) << c.name;
    ASSERT_EQ(clipboard.count(), c.copied_count) << c.name;
    EXPECT_EQ(clipboard.entries[0].Text, p.Record(c.copied_first).Text) << c.name;
    EXPECT_FALSE(clipboard.from_cut);
    EXPECT_EQ(copy.Messages().back(), "110 <Copy>|OK");

    Loaded cut(kBasisDat, kBasisSrc);
    Program& q = cut.program;
    cut.view.BlockStart = c.start, cut.view.BlockEnd = c.end, cut.view.CurrentLine = c.current;
    ASSERT_TRUE(test::Cut(cut, clipboard, c.marked)) << c.name;
    EXPECT_EQ(clipboard.count(), c.cut_count) << c.name;
    EXPECT_TRUE(clipboard.from_cut);
    // The basis program has 8 records, so the count left is 8 minus the records cut.
    EXPECT_EQ(q.LineCount(), 8 - c.cut_count) << c.name;
    test::ExpectReloadsIntact(q);
  }
}

TEST(CutSections, RemovesTheBlockAndCleansButKeepsMasterPoints) {
  Loaded loaded(kBasisDat, kBasisSrc);
  Program& p = loaded.program;
  loaded.view.BlockStart = 4, loaded.view.BlockEnd = 6,
  loaded.view.CurrentLine = 6;  // P1, P2 and the circle P3 P4
  Clipboard clipboard;
  // Cutting records 4 to 6 is followed by a clean of the data file, so three messages are listed.
  ASSERT_TRUE(test::Cut(loaded, clipboard, true));

  EXPECT_EQ(FirstLines(p),
            (std::vector<std::string>{";FOLD INI", ";FOLD PTP HOME Vel=100 % DEFAULT",
                                      ";FOLD LIN P5 Vel=0.2 m/s CPDAT3 Tool[1] Base[2]", "END"}));
  for (int k = 2; k <= p.LineCount(); ++k) EXPECT_TRUE(p.Record(k).Modified) << k;
  EXPECT_EQ(loaded.view.CurrentLine, 5);  // kept within the shown records
  EXPECT_EQ(loaded.view.BlockStart, 0);
  for (const char* gone : {"XP1", "XP2", "XP3", "XP4"}) {
    EXPECT_FALSE(Declares(p.DatPositions(), gone)) << gone;
  }
  for (const char* gone : {"FP1", "FP2", "FP3", "FP4", "PPDAT1", "LCPDAT1", "LCPDAT2"}) {
    EXPECT_FALSE(Declares(p.DatMotion(), gone)) << gone;
  }
  // XP5 and XHOME are still used, and the master points MP1 and MP4 survive because a cut cleans
  // like Clean file, not like Clean master.
  for (const char* kept : {"XP5", "XHOME", "MP1", "MP4"}) {
    EXPECT_TRUE(Declares(p.DatPositions(), kept)) << kept;
  }
  EXPECT_TRUE(Contains(p.DatOther(), "LAST_XP_POINT=0\r\n"));
  EXPECT_EQ(loaded.Messages(), (std::vector<std::string>{"100 <Cut>|OK", "220 <mnuCleanFile>|<On>",
                                                         "230 <FileCleaned>|<OK>"}));
  // The clipboard keeps the cut records with their declarations for a paste.
  ASSERT_EQ(clipboard.count(), 3);
  // The first entry is P1's record, with XP1's declaration and its master MP1.
  EXPECT_EQ(clipboard.entries[0].Point1Decl.substr(0, 11), "XP1={X 100.");
  EXPECT_EQ(clipboard.entries[0].MasterName1, "MP1");
  test::ExpectReloadsIntact(p);
}

TEST(DeleteSections, RemovesWithoutTouchingTheClipboard) {
  Loaded loaded(kBasisDat, kBasisSrc);
  Program& p = loaded.program;
  loaded.view.CurrentLine = 6;  // the circle
  // Without a mark, only the current record, the circle at 6, is deleted.
  ASSERT_TRUE(test::Delete(loaded, false));
  EXPECT_EQ(p.LineCount(), 7);
  EXPECT_EQ(loaded.view.CurrentLine, 5);  // up by one: it was the block's first record
  for (const char* gone : {"XP3", "XP4"}) EXPECT_FALSE(Declares(p.DatPositions(), gone));
  EXPECT_TRUE(Declares(p.DatPositions(), "MP4"));  // master points go only with Clean master
  EXPECT_EQ(loaded.Messages().front(), "130 <Delete>|OK");
  test::ExpectReloadsIntact(p);
}

TEST(DeleteSections, CurrentLineMovesUpByTheRecordsRemoved) {
  Loaded loaded(kBasisDat, kBasisSrc);
  Program& p = loaded.program;
  loaded.view.BlockStart = 4, loaded.view.BlockEnd = 6, loaded.view.CurrentLine = 7;
  ASSERT_TRUE(test::Delete(loaded, true));
  EXPECT_EQ(loaded.view.CurrentLine, 4);
  EXPECT_EQ(p.Record(4).Point1Name, "XP5");
}

TEST(DeleteAndCut, EverythingRemovedLeavesHeaderAndEnd) {
  for (bool cut : {false, true}) {
    Loaded loaded(kBasisDat, kBasisSrc);
    Program& p = loaded.program;
    // SelectAll marks records 2 to 8, END included.
    loaded.view.SelectAll();
    EXPECT_TRUE(loaded.view.BlockMarked);
    EXPECT_EQ(loaded.view.BlockStart, 2);
    EXPECT_EQ(loaded.view.BlockEnd, 8);
    Clipboard clipboard;
    ASSERT_TRUE(cut ? test::Cut(loaded, clipboard, true) : test::Delete(loaded, true));
    // Only the first record and END remain.
    ASSERT_EQ(p.LineCount(), 2) << cut;
    EXPECT_EQ(Trim(ReplaceAll(p.Record(2).Text, "\r\n", "")), "END");
    EXPECT_TRUE(p.Record(2).Modified);
    EXPECT_EQ(loaded.view.CurrentLine, 2);
    // The END that stays in the program is no part of the clipboard.
    if (cut) {
      EXPECT_EQ(clipboard.count(), 6);
    }
    EXPECT_FALSE(Declares(p.DatPositions(), "XP1"));
    EXPECT_TRUE(Declares(p.DatPositions(), "XHOME"));  // axis points are not cleaned
  }
}

TEST(CopyAndCut, MoreRecordsThanTheClipboardHoldsAreRefusedWhole) {
  std::string src = "DEF many( )\n";
  // 120 records stand between DEF and END, so the program has 122.
  for (int i = 0; i < 120; ++i) src += "WAIT SEC 0\n";
  src += "END\n";
  Loaded loaded(Crlf("DEFDAT MANY\nENDDAT\n"), Crlf(src));
  Program& p = loaded.program;
  Clipboard clipboard;
  // One entry already on the clipboard shows that a refused cut leaves the clipboard as it was.
  clipboard.entries.resize(1);
  loaded.view.BlockStart = 2, loaded.view.BlockEnd = 102;  // 101 records
  // 101 records exceed the limit, so the cut is refused whole and the program keeps all 122
  // records.
  EXPECT_FALSE(test::Cut(loaded, clipboard, true));
  EXPECT_EQ(p.LineCount(), 122);
  EXPECT_EQ(clipboard.count(), 1);
  EXPECT_EQ(loaded.Messages().back(), "100 <Cut>|<not_OK>: <ClipboardLimit> 100");

  loaded.view.BlockEnd = 103;  // Copy leaves out the larger end: 101 records
  EXPECT_FALSE(test::Copy(loaded, clipboard, true));
  EXPECT_EQ(loaded.Messages().back(), "110 <Copy>|<not_OK>: <ClipboardLimit> 100");
  loaded.view.BlockEnd = 102;  // 100 records
  EXPECT_TRUE(test::Copy(loaded, clipboard, true));
  // 100 records is exactly the limit and is accepted.
  EXPECT_EQ(clipboard.count(), kMaxClipboardRecords);
}

// True when every ";FOLD" line of the text is closed by its own ";ENDFOLD" line.
bool FoldsBalanced(const std::string& src) {
  // Lines are trimmed and upper-cased before matching. An ;ENDFOLD with no open fold gives false
  // at once, and a fold still open at the end also gives false.
  int depth = 0;
  for (std::string_view rest = src; !rest.empty();) {
    const std::string line = ToUpper(Trim(PopLine(rest)));
    if (line.starts_with(";FOLD")) ++depth;
    if (line.starts_with(";ENDFOLD") && --depth < 0) return false;
  }
  return depth == 0;
}

TEST(CutAndDelete, EveryRecordOfDeeplyNestedFoldsGoesAsAWhole) {
  const std::string src = Crlf(
      "DEF deep( )\n;FOLD outer\n;FOLD 2\n;FOLD 3\n;FOLD 4\nWAIT SEC 1\n;ENDFOLD\n"
      "WAIT SEC 2\n;ENDFOLD\n;ENDFOLD\n;ENDFOLD\nWAIT SEC 3\n;FOLD single\nA=1\n;ENDFOLD\nEND\n");
  for (bool cut : {false, true}) {
    Loaded probe(Crlf("DEFDAT DEEP\nENDDAT\n"), src);
    // The probe is read only for its record count. k runs from 2 up to the record before END, and
    // each k gets its own fresh program.
    for (int k = 2; k < probe.program.LineCount(); ++k) {
      Loaded loaded(Crlf("DEFDAT DEEP\nENDDAT\n"), src);
      Program& p = loaded.program;
      loaded.view.CurrentLine = k;
      Clipboard clipboard;
      ASSERT_TRUE(cut ? test::Cut(loaded, clipboard, false) : test::Delete(loaded, false));
      // For every current record, cut or deleted, the rebuilt source must have no fold left open
      // and none closed twice.
      EXPECT_TRUE(FoldsBalanced(BuildSrcText(p))) << "record " << k << (cut ? " cut" : " deleted");
    }
  }
}

TEST(CutAndDelete, NothingCurrentDoesNothing) {
  Loaded loaded(kBasisDat, kBasisSrc);
  Program& p = loaded.program;
  loaded.view.CurrentLine = 0;
  Clipboard clipboard;
  EXPECT_FALSE(test::Cut(loaded, clipboard, false));
  EXPECT_FALSE(test::Delete(loaded, false));
  EXPECT_EQ(p.LineCount(), 8);
  EXPECT_TRUE(loaded.Messages().empty());
}

}  // namespace
}  // namespace velmora
