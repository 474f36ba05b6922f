/*
 * Tests the Program's undo history. Edits made between BeginStep and EndStep form one named step,
 * which Undo and Redo must replay exactly, judged by a text Dump of records, sections and master
 * list. Other tests cover dropped steps (flag, view or line-end changes only), edits outside a
 * step that clear the history, the out-of-history mark, and the depth and byte limits. Numbered
 * builds each program without history, so every case starts with empty stacks.
 */
#include "program/undo_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "program/program.h"

namespace velmora {
namespace {

// A program of records "r1".."r<n>" and known sections, made without a history.
Program Numbered(int n) {
  LineTable table;
  for (int k = 1; k <= n; ++k) table[k].Text = "r" + std::to_string(k) + "\r\n";
  // Records are numbered from 1; the count is set apart from the filled entries.
  table.LineCount = n;
  Program program;
  program.ReplaceTable(std::move(table));
  program.ReplaceSection(DatSection::kPositions, "DECL E6POS XP1={X 1}\r\n");
  program.ReplaceSection(DatSection::kMotion, "DECL FDAT FP1={TOOL_NO 1}\r\n");
  return program;
}

// Everything a step must give back: every record in use and beyond (to the first default one),
// the sections and the master list.
std::string Dump(const Program& p) {
  std::string out = std::to_string(p.LineCount()) + "|";
  // Also dumps up to three records past the end (records 1 to 9 for six lines), bounded by
  // kMaxRecords, so records vacated by an insert or removal must come back as they were.
  for (int k = 1; k <= p.LineCount() + 3 && k <= kMaxRecords; ++k) {
    const LineRecord& r = p.Record(k);
    out += r.Text + "/" + r.Point1Decl + "/" + r.FoldTitle + "/" + std::to_string(r.MotionNo) + "|";
  }
  for (DatSection s :
       {DatSection::kOther, DatSection::kPositions, DatSection::kMotion, DatSection::kTail})
    out += p.Section(s) + "|";
  return out + p.MasterList();
}

std::vector<LineRecord> Records(std::initializer_list<const char*> texts) {
  std::vector<LineRecord> records;
  // emplace_back returns the new element, so its Text can be set in the same statement.
  for (const char* t : texts) records.emplace_back().Text = t;
  return records;
}

TEST(UndoHistoryTest, EachPrimitiveEditUndoesAndRedoesExactly) {
  struct Case {
    const char* name;
    std::function<void(Program&)> edit;
  };
  const Case cases[] = {
      {"edit a record", [](Program& p) { p.EditRecord(3).Text = "changed\r\n"; }},
      {"edit one record twice",
       [](Program& p) {
         p.EditRecord(3).Text = "once\r\n";
         p.EditRecord(3).Point1Decl = "XP1={X 2}";
       }},
      {"insert in the middle",
       [](Program& p) {
         p.InsertRecords(2, Records({"a\r\n", "b\r\n"}));
       }},
      {"insert at the end", [](Program& p) { p.InsertRecords(6, Records({"z\r\n"})); }},
      {"remove a run",
       [](Program& p) {
         // The pair names the first and last record removed; {2, 2} removes one (three records
         // become two in the last test).
         p.RemoveRecords({3, 4});
       }},
      {"remove the last",
       [](Program& p) {
         p.RemoveRecords({6, 6});
       }},
      {"replace a section", [](Program& p) { p.ReplaceSection(DatSection::kPositions, ""); }},
      {"append twice",
       [](Program& p) {
         p.AppendToSection(DatSection::kMotion, "\r\nDECL LDAT L1={VEL 1}");
         p.AppendToSection(DatSection::kMotion, "\r\nDECL LDAT L2={VEL 2}");
       }},
      {"master list", [](Program& p) { p.SetMasterList("DECL E6POS MP1={X 0}\r\n"); }},
      {"edits around moves",
       [](Program& p) {
         // Later edits address records by their positions after each move, so undo must restore
         // them in reverse order to reach the original numbering.
         p.EditRecord(5).Text = "before\r\n";
         p.RemoveRecords({2, 3});
         p.EditRecord(3).Text = "after remove\r\n";
         p.InsertRecords(1, Records({"new\r\n"}));
         p.EditRecord(2).Text = "after insert\r\n";
         p.EditRecord(5).FoldTitle = "PTP P9";
         p.AppendToSection(DatSection::kTail, "ENDDAT\r\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program p = Numbered(6);
    const std::string before = Dump(p);
    p.BeginStep(c.name);
    c.edit(p);
    p.EndStep();
    const std::string after = Dump(p);
    // Several edits inside one step must still form a single undo entry.
    ASSERT_EQ(p.history().UndoCount(), 1u);
    std::string name;
    ASSERT_TRUE(p.Undo(&name));
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(Dump(p), before);
    ASSERT_TRUE(p.Redo(&name));
    EXPECT_EQ(Dump(p), after);
    ASSERT_TRUE(p.Undo());
    EXPECT_EQ(Dump(p), before);
  }
}

TEST(UndoHistoryTest, RemovalUndoneGivesTheMovedRecordsTheirFlagsBack) {
  Program p = Numbered(5);
  // Record 5 moves to position 4 during the removal and must come back to 5 still marked.
  p.EditRecord(5).Modified = true;  // outside a step: kept, not recorded
  p.BeginStep("Delete");
  p.RemoveRecords({2, 2});
  p.EndStep();
  ASSERT_TRUE(p.Undo());
  EXPECT_FALSE(p.Record(3).Modified);
  EXPECT_FALSE(p.Record(4).Modified);
  EXPECT_TRUE(p.Record(5).Modified);
  // Undo marks record 1 Modified even though the step never touched it.
  EXPECT_TRUE(p.Record(1).Modified) << "an undone program counts as changed";
}

TEST(UndoHistoryTest, StepsWithoutChangeAreNotKept) {
  Program p = Numbered(4);
  p.BeginStep("Cut");
  p.RemoveRecords({2, 2});
  p.EndStep();
  p.Undo();
  ASSERT_EQ(p.history().RedoCount(), 1u);
  // A save and a rebuilt view touch flags, view fields and trailing line ends only.
  p.BeginStep("Save");
  for (int k = 1; k <= p.LineCount(); ++k) {
    LineRecord& r = p.EditRecord(k);
    r.Modified = false;
    r.ViewStart = 7 * k;
    r.ViewLength = 3;
  }
  p.ReplaceSection(DatSection::kPositions, "DECL E6POS XP1={X 1}");
  // A nested step with only an EditRecord call adds nothing; its EndStep closes only the inner
  // level.
  p.BeginStep("nested");
  p.EditRecord(2);
  p.EndStep();
  p.EndStep();
  EXPECT_EQ(p.history().UndoCount(), 0u);
  EXPECT_EQ(p.history().RedoCount(), 1u) << "a dropped step keeps the redo stack";
  // A step that changed something empties it.
  p.BeginStep("Shift");
  p.EditRecord(2).Point1Decl = "XP1={X 5}";
  p.EndStep();
  EXPECT_EQ(p.history().UndoName(), "Shift");
  EXPECT_EQ(p.history().RedoCount(), 0u);
}

// Loads and record inserts or removals outside a step clear the history, while flag changes and a
// section trim outside a step keep the one Cut step.
TEST(UndoHistoryTest, HistoryIsForgottenWhereItNoLongerFits) {
  struct Case {
    const char* name;
    std::function<void(Program&)> outside;
    size_t kept;
  };
  const Case cases[] = {
      {"a load", [](Program& p) { p.ReplaceTable(LineTable()); }, 0},
      {"an insert outside a step", [](Program& p) { p.InsertRecords(1, Records({"x\r\n"})); }, 0},
      {"a removal outside a step",
       [](Program& p) {
         p.RemoveRecords({2, 2});
       },
       0},
      {"a save's flags", [](Program& p) { p.EditRecord(2).Modified = false; }, 1},
      {"a save's section trim",
       [](Program& p) { p.ReplaceSection(DatSection::kMotion, "DECL FDAT FP1={TOOL_NO 1}"); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program p = Numbered(4);
    p.BeginStep("Cut");
    p.RemoveRecords({3, 3});
    p.EndStep();
    c.outside(p);
    EXPECT_EQ(p.history().UndoCount(), c.kept);
  }
}

TEST(UndoHistoryTest, OutOfHistoryStepEmptiesTheHistory) {
  Program p = Numbered(4);
  p.BeginStep("Cut");
  p.RemoveRecords({3, 3});
  p.EndStep();
  p.BeginStep("HotEdit online");
  // Marks the open step so its EndStep empties the history instead of recording; the edit itself
  // stays.
  p.history().KeepOutOfHistory();
  p.EditRecord(2).Point1Decl = "XP1={X 9}";
  p.EndStep();
  EXPECT_FALSE(p.history().CanUndo());
  EXPECT_FALSE(p.Undo());
  EXPECT_EQ(p.Record(2).Point1Decl, "XP1={X 9}");
}

TEST(UndoHistoryTest, KeepsTheNewestStepsUpToItsDepth) {
  Program p = Numbered(2);
  // With a depth of 3, steps 3 to 5 survive; undoing them all leaves step 2's text, and the next
  // redo is step 3.
  p.history().SetDepth(3);
  for (int i = 1; i <= 5; ++i) {
    p.BeginStep("step " + std::to_string(i));
    p.EditRecord(2).Text = std::to_string(i) + "\r\n";
    p.EndStep();
  }
  EXPECT_EQ(p.history().UndoCount(), 3u);
  while (p.Undo()) {
  }
  EXPECT_EQ(p.Record(2).Text, "2\r\n");
  EXPECT_EQ(p.history().RedoName(), "step 3");
}

TEST(UndoHistoryTest, KeepsTheNewestStepsWithinItsByteLimit) {
  Program p = Numbered(2);
  // Step i writes 100000 copies of 'a'+i into the section. Under this limit only two steps remain,
  // and dropping the limit to 1 leaves the newest. Undoing it brings back step 4's 'e' text.
  p.history().SetByteLimit(3 * 100000);
  for (int i = 1; i <= 5; ++i) {
    p.BeginStep("step " + std::to_string(i));
    p.ReplaceSection(DatSection::kOther, std::string(100000, static_cast<char>('a' + i)));
    p.EndStep();
  }
  EXPECT_EQ(p.history().UndoCount(), 2u);
  p.history().SetByteLimit(1);
  EXPECT_EQ(p.history().UndoCount(), 1u) << "the newest step stays";
  ASSERT_TRUE(p.Undo());
  EXPECT_EQ(p.DatOther(), std::string(100000, 'e'));
}

TEST(UndoHistoryTest, NothingToUndoWhileAStepIsOpen) {
  Program p = Numbered(3);
  p.BeginStep("Cut");
  p.RemoveRecords({2, 2});
  p.EndStep();
  p.BeginStep("Undo inside a command");
  // Undo is refused while a step is open, so the earlier Cut stays in force and two records
  // remain.
  EXPECT_FALSE(p.Undo());
  p.EndStep();
  EXPECT_EQ(p.LineCount(), 2);
}

}  // namespace
}  // namespace velmora
