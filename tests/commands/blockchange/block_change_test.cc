/*
 * Exercises the block change of motion data. StartBlockChange reads the motions of a record range
 * into a BlockChangeState and fills the pane's boxes, and ValidateField and LeaveField check a box
 * as it is edited. ApplyBlockChange writes the boxes into each motion's fold title, parameter
 * list, statement and data declarations, while CancelBlockChange closes the pane without writing.
 * Start has to run first, since Apply works from the state and boxes it leaves. A fake controller
 * answers the tool and base frame reads and records every write, and each Fixture pins the decimal
 * separator to '.' for its lifetime.
 */
#include "commands/blockchange/block_change.h"

#include <gtest/gtest.h>

#include <map>

#include "base/numbers.h"
#include "base/var_access.h"
#include "commands/blockchange/inline_form.h"
#include "commands/edit/edit_fixtures.h"
#include "program/text_view.h"

namespace velmora::blockchange_test {
namespace {

using test::kBasisDat;
using test::kBasisSrc;

// Answers TOOL_DATA[n] and BASE_DATA[n] with X = n, and records every write.
class Controller : public VarAccess {
 public:
  // Both table prefixes are ten characters long, so substr(10, size - 11) keeps just the index:
  // TOOL_DATA[7] gives n = 7 and the answer TOOL_DATA[7]={X 7,Y 0,Z 2.5,A 0,B 0,C -90}. With
  // fail_reads set, the answer is still filled but the read reports failure; any other name fails
  // without an answer.
  bool ShowVar(std::string_view name, std::string& answer) override {
    const std::string text(name);
    for (const char* table : {"TOOL_DATA[", "BASE_DATA["}) {
      if (!text.starts_with(table)) continue;
      const std::string n = text.substr(10, text.size() - 11);
      answer = text + "={X " + n + ",Y 0,Z 2.5,A 0,B 0,C -90}";
      return !fail_reads;
    }
    return false;
  }
  // Every write succeeds and is kept as name=value, so a test can check that Start wrote
  // $NUMSTATE=TRUE and nothing else.
  bool SetVar(std::string_view name, const std::string& value) override {
    sets.push_back(std::string(name) + "=" + value);
    return true;
  }
  std::vector<std::string> sets;
  bool fail_reads = false;
};

// Members are built in declaration order: controller exists before loaded, whose context is then
// pointed at it, and program binds to loaded.program only after loaded is built.
struct Fixture {
  Fixture(const std::string& dat = kBasisDat, const std::string& src = kBasisSrc)
      : loaded(dat, src) {
    // With '.' as separator, values such as 0.2 and box texts such as 0.5 are read and written
    // with a point; the destructor passes std::nullopt so the setting does not reach later tests.
    SetLocaleDecimalSeparator(".");
    loaded.context.controller = &controller;
  }
  ~Fixture() { SetLocaleDecimalSeparator(std::nullopt); }

  // Starts the pane with tool lists up to 16 and base lists up to 32, and copies its boxes so a
  // test can edit them before Apply.
  ChangeDataPane Start(int first, int last) {
    ChangeDataPane pane;
    StartBlockChange(program, {first, last}, BlockLimits{16, 32}, state, loaded.context, &pane);
    boxes = pane.boxes;
    return pane;
  }
  // Passes the outcome on to UpdateView, so a test sees both the program and the view after the
  // change.
  Outcome Apply() {
    const Outcome outcome = ApplyBlockChange(program, state, boxes, loaded.context, &result);
    UpdateView(program, loaded.view, outcome);
    return outcome;
  }
  const std::string& Text(int k) const { return program.Record(k).Text; }
  // Only the first line of the record: the fold title with its parameter list.
  std::string Line(int k) const { return std::string(FirstLine(program.Record(k).Text)); }
  // The declaration line of `name` in DatMotion (empty when none).
  std::string Decl(const std::string& name) const {
    // Pops the motion-data section line by line and compares the declared name whole, so
    // Decl("FP1") never returns the line of FFP1.
    std::string_view motion = program.DatMotion();
    while (!motion.empty()) {
      const std::string line(PopLine(motion));
      if (DeclaredName(line) == name) return line;
    }
    return {};
  }

  Controller controller;
  test::Loaded loaded;
  Program& program = loaded.program;
  BlockChangeState state;
  BlockChangeValues boxes;
  BlockChangeResult result;
};

// True when any line contains part as a substring; used on the list of messages.
bool Has(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST(StartBlockChangeTest, ShowsTheFirstMotionThatIsNoHome) {
  Fixture f;
  const ChangeDataPane pane = f.Start(6, 3);  // the block's ends in either order
  // The range is stored ascending (3..6), and entries holds every record of it, HOME included,
  // with reference pointing at the first motion that is not HOME.
  ASSERT_TRUE(f.state.active);
  EXPECT_EQ(f.state.range.first, 3);
  EXPECT_EQ(f.state.range.last, 6);
  EXPECT_EQ(f.state.entries.size(), 4u);
  EXPECT_EQ(f.state.reference, 1u);  // PTP P1, after HOME
  EXPECT_EQ(pane.old_caption, "<OldData>  XP1");
  EXPECT_EQ(pane.old_labels.vel, "100 %");
  EXPECT_EQ(pane.old_labels.acc, "100 %");
  EXPECT_EQ(pane.boxes.vel, "100");
  EXPECT_EQ(pane.boxes.cont, "TRUE");
  EXPECT_EQ(pane.cont_list, (std::vector<std::string>{"TRUE", "FALSE"}));
  EXPECT_EQ(pane.boxes.tool, "1");
  EXPECT_EQ(pane.boxes.base, "2");
  EXPECT_EQ(pane.vel_unit, "%");
  EXPECT_EQ(pane.tool_list_last, 16);
  EXPECT_EQ(pane.base_list_last, 32);
  // The frame rows come from the fake controller, whose X is the frame number: tool 1 gives X = 1
  // and base 2 gives X = 2.
  EXPECT_EQ(pane.tool_frame[0], "X = 1");
  EXPECT_EQ(pane.tool_frame[2], "Z = 2.5");
  EXPECT_EQ(pane.base_frame[0], "X = 2");
  EXPECT_EQ(pane.base_frame[5], "C = -90");
  // Opening the pane writes this one variable and no other.
  EXPECT_EQ(f.controller.sets, std::vector<std::string>{"$NUMSTATE=TRUE"});
  const BlockEntry& lin = f.state.entries[2];
  EXPECT_EQ(lin.EntryType, kLin);
  EXPECT_DOUBLE_EQ(lin.EntryVel, 0.2);  // parameter 5 of a LIN, whose data name is parameter 6
  EXPECT_EQ(lin.EntryCont, "FALSE");
  EXPECT_DOUBLE_EQ(f.state.entries[3].EntryVel, 0.2);  // CIRC: parameter 6
}

TEST(StartBlockChangeTest, ABlockWithoutMotionOpensNothing) {
  Fixture f;
  f.Start(2, 3);  // INI and HOME
  // Neither record is a motion the change could write, so the state stays inactive and a message
  // is listed instead.
  EXPECT_FALSE(f.state.active);
  EXPECT_TRUE(Has(f.loaded.Messages(), "<NoMotionInBlock>"));
}

TEST(ShowToolDataTest, ZerosForNoFrameAndAMessageForAFailedRead) {
  Fixture f;
  // Frame 0 shows zero rows, and the failed read of base 3 also leaves zero rows while it lists a
  // message.
  EXPECT_EQ(ShowToolData(0, f.loaded.context)[3], "A = 0.0");
  f.controller.fail_reads = true;
  EXPECT_EQ(ShowBaseData(3, f.loaded.context)[0], "X = 0");
  EXPECT_TRUE(Has(f.loaded.Messages(), "999 <BlockChange>|<ErrShowVar>"));
}

TEST(ValidateFieldTest, ChecksAndClampsEachBox) {
  // Each case starts a new pane from its reference record to 7, so the reference motion's type
  // sets the velocity rules: whole percents from 1 to 100 for PTP, 0.001 to 2 with a point or a
  // comma for LIN. Values out of range are clamped into the box, and text with a wrong character
  // is left as typed. A twenty-digit tool number is clamped to 16 like any other value that is too
  // large.
  struct Case {
    const char* name;
    int reference;  // record of the reference motion: 4 PTP, 5 LIN
    BlockField field;
    const char* text;
    bool ok;
    const char* box;
    const char* message;  // part of the listed result; empty: nothing listed
  } cases[] = {
      {"ptp velocity", 4, BlockField::kVel, "50", true, "50", ""},
      {"ptp above 100", 4, BlockField::kVel, "150", false, "100", "<ValueGreater100NotAllowed>"},
      {"ptp below 1", 4, BlockField::kVel, "0", false, "1", "<ValueLower1NotAllowed>"},
      {"ptp decimal", 4, BlockField::kVel, "1.5", false, "1.5",
       "<InvalidCharacterInSelectedField>"},
      {"lin comma", 5, BlockField::kVel, "0,5", true, "0,5", ""},
      {"lin above 2", 5, BlockField::kVel, "2.5", false, "2", "<ValueGreater2.0NotAllowed>"},
      {"lin below", 5, BlockField::kVel, "0.0001", false, "0.001", "<ValueLower0.001NotAllowed>"},
      {"empty", 5, BlockField::kVel, "  ", false, "  ", "<EmptyFieldIsNotAllowed>"},
      {"acc above", 4, BlockField::kAcc, "101", false, "100", "<ValueGreater100NotAllowed>"},
      {"acc below", 4, BlockField::kAcc, "0", false, "1", "<ValueLower1NotAllowed>"},
      {"acc letter", 4, BlockField::kAcc, "5a", false, "5a", "<InvalidCharacterInSelectedField>"},
      {"tool limit", 4, BlockField::kTool, "17", false, "16",
       "<ValueGreater16NotAllowed>  Tool > 16"},
      {"tool huge", 4, BlockField::kTool, "99999999999999999999", false, "16", "  Tool > 16"},
      {"base limit", 4, BlockField::kBase, "33", false, "32",
       "<ValueGreater16NotAllowed>  Base > 32"},
      {"base ok", 4, BlockField::kBase, "32", true, "32", ""},
      {"tool sign", 4, BlockField::kTool, "-1", false, "-1", "<InvalidCharacterInSelectedField>"},
      {"cont lower", 4, BlockField::kCont, "false", true, "false", ""},
      {"cont other", 4, BlockField::kCont, "YES", false, "YES", "<OnlyTrueOrFalseAllowed>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Start(c.reference, 7);
    // Messages listed by Start are counted first, so only those added by ValidateField are
    // compared.
    const size_t before = f.loaded.Messages().size();
    const FieldCheck check = ValidateField(c.text, c.field, f.state, f.loaded.context);
    EXPECT_EQ(check.ok, c.ok);
    EXPECT_EQ(check.text, c.box);
    const std::vector<std::string> messages = f.loaded.Messages();
    // An empty message means the check must list nothing; otherwise exactly one entry is added.
    if (*c.message) {
      ASSERT_EQ(messages.size(), before + 1);
      EXPECT_TRUE(messages.back().starts_with("220 <ChangeBlock>|")) << messages.back();
      EXPECT_NE(messages.back().find(c.message), std::string::npos) << messages.back();
    } else {
      EXPECT_EQ(messages.size(), before);
    }
  }
}

TEST(LeaveFieldTest, CompletesALeadingSeparatorAndRefusesAnEmptyBox) {
  // Record 5 makes a LIN the reference, so decimal velocities are allowed.
  Fixture f;
  f.Start(5, 7);
  // A leading separator gains a 0, and the text comes back with the fixture's '.' even when ','
  // was typed.
  EXPECT_EQ(LeaveField(",5", BlockField::kVel, f.state, f.loaded.context).text, "0.5");
  EXPECT_EQ(LeaveField(".25", BlockField::kVel, f.state, f.loaded.context).text, "0.25");
  // An empty tool box and an empty base box are both refused, each with its own numbered message.
  EXPECT_FALSE(LeaveField("", BlockField::kTool, f.state, f.loaded.context).ok);
  EXPECT_EQ(f.loaded.Messages().back(), "999 <Editor>|<EmptyFieldIsNotAllowed>");
  EXPECT_FALSE(LeaveField("", BlockField::kBase, f.state, f.loaded.context).ok);
  EXPECT_EQ(f.loaded.Messages().back(), "300 <Editor>|<EmptyFieldIsNotAllowed>");
}

TEST(ApplyBlockChangeTest, APtpVelocityChangesOnlyThePtpMotions) {
  Fixture f;
  // The block runs from HOME to LIN P5 with PTP P1 as reference, so a PTP velocity reaches only
  // record 4: its title, its parameter 5, its BAS call and PPDAT1. The HOME, LIN and CIRC records
  // stay unmodified.
  f.Start(3, 7);
  f.boxes.vel = "50";
  EXPECT_TRUE(f.Apply());
  EXPECT_FALSE(f.state.active);
  EXPECT_EQ(f.result.changed, 1);
  EXPECT_EQ(f.Line(4),
            ";FOLD PTP P1 CONT Vel=50 % PDAT1 Tool[1] Base[2];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,"
            "%VPTP,%P 1:PTP, 2:P1, 3:C_PTP, 5:50, 7:PDAT1");
  EXPECT_NE(f.Text(4).find("BAS (#PTP_PARAMS,50)"), std::string::npos);
  EXPECT_EQ(f.Decl("PPDAT1"), "DECL PDAT PPDAT1={VEL 50,ACC 100.0,APO_DIST 100.0}");
  EXPECT_TRUE(f.program.Record(4).Modified);
  for (int k : {3, 5, 6, 7}) EXPECT_FALSE(f.program.Record(k).Modified) << k;
  EXPECT_EQ(f.Decl("LCPDAT1"), "DECL LDAT LCPDAT1={VEL 0.2,ACC 100.0,APO_DIST 100.0}");
  EXPECT_NE(f.program.Record(4).FoldTitle.find("Vel=50 %"), std::string::npos);
  test::ExpectReloadsIntact(f.program);
}

TEST(ApplyBlockChangeTest, ALinVelocityChangesLinAndCircButNoPtp) {
  Fixture f;
  // With LIN P2 as reference, the velocity goes to LIN P2, to the CIRC (its parameter 6) and to
  // LIN P5, which makes three changed motions.
  f.Start(5, 7);
  f.boxes.vel = "0.5";
  EXPECT_TRUE(f.Apply());
  EXPECT_EQ(f.result.changed, 3);
  EXPECT_NE(f.Line(5).find("Vel=0.5 m/s"), std::string::npos);
  EXPECT_NE(f.Line(6).find("6:0.5, 8:CPDAT2"), std::string::npos);
  EXPECT_NE(f.Text(7).find("(#CP_PARAMS,0.5)"), std::string::npos);
  EXPECT_EQ(f.Decl("LCPDAT2"), "DECL LDAT LCPDAT2={VEL 0.5,ACC 100.0,APO_DIST 5.0}");
  test::ExpectReloadsIntact(f.program);
}

TEST(ApplyBlockChangeTest, AValueEqualToTheOldOneChangesNothingOfIt) {
  // The reference LIN P2 runs at 0.2 m/s, LIN P5 at 0.5: a tool change keeps both velocities.
  std::string dat = kBasisDat;
  dat.replace(dat.find("LCPDAT3={VEL 0.2"), 16, "LCPDAT3={VEL 0.5");
  std::string src = kBasisSrc;
  src.replace(src.find("LIN P5 Vel=0.2"), 14, "LIN P5 Vel=0.5");
  src.replace(src.find("5:0.2, 6:CPDAT3"), 5, "5:0.5");
  Fixture f(dat, src);
  f.Start(5, 7);
  // Only the tool box differs from what Start filled in. The velocity box still holds the
  // reference's 0.2, which equals its old value, so no velocity is written and P5 keeps 0.5.
  f.boxes.tool = "3";
  EXPECT_TRUE(f.Apply());
  EXPECT_NE(f.Line(7).find("Vel=0.5 m/s CPDAT3 Tool[3] Base[2]"), std::string::npos);
  EXPECT_NE(f.Line(5).find("Vel=0.2 m/s CPDAT1 Tool[3] Base[2]"), std::string::npos);
  EXPECT_EQ(f.Decl("FP5"), "DECL FDAT FP5={TOOL_NO 3,BASE_NO 2,IPO_FRAME #BASE}");
  EXPECT_EQ(f.Decl("LCPDAT3"), "DECL LDAT LCPDAT3={VEL 0.5,ACC 100.0,APO_DIST 100.0}");
}

TEST(ApplyBlockChangeTest, ToolBaseAndAccelerationReachTitleAndData) {
  Fixture f;
  // A one-record block, so the reference is PTP P1 itself.
  f.Start(4, 4);
  f.boxes.tool = "7";
  f.boxes.base = "12";
  f.boxes.acc = "40";
  EXPECT_TRUE(f.Apply());
  EXPECT_NE(f.Line(4).find("PDAT1 Tool[7] Base[12] ;%{PE}"), std::string::npos);
  EXPECT_EQ(f.Decl("FP1"), "DECL FDAT FP1={TOOL_NO 7,BASE_NO 12,IPO_FRAME #BASE}");
  EXPECT_EQ(f.Decl("PPDAT1"), "DECL PDAT PPDAT1={VEL 100.0,ACC 40,APO_DIST 100.0}");
  EXPECT_EQ(f.state.entries[0].EntryTool, 7);  // the entry is read again
  const auto reloaded = test::ExpectReloadsIntact(f.program);
  // The rewritten FDAT is also what a reload reads as the record's motion data.
  EXPECT_NE(reloaded->program.Record(4).MotionData.find("TOOL_NO 7"), std::string::npos);
}

TEST(ApplyBlockChangeTest, ApproximationOffAndOnPerMotionType) {
  // Each case switches approximation on one motion. FALSE removes CONT from the title, empties the
  // approximation parameter (3 for PTP and LIN, 4 for CIRC) and ends the statement after its
  // points. TRUE adds CONT, C_DIS in the parameter and C_DIS in the statement.
  struct Case {
    const char* name;
    int record;
    const char* cont;
    const char* line_part;
    const char* param;
    const char* statement;
  } cases[] = {
      {"ptp off", 4, "FALSE", "PTP P1 Vel=100 %", ", 3:, 5:100", "PTP XP1\r\n"},
      {"lin on", 5, "TRUE", "LIN P2 CONT Vel=0.2 m/s", ", 3:C_DIS, 5:0.2", "LIN XP2 C_DIS\r\n"},
      // The statement has its approximation already: it is not written twice.
      {"circ on", 6, "TRUE", "CIRC P3 P4 CONT Vel=0.2", ", 4:C_DIS, 6:0.2",
       "CIRC XP3, XP4 C_DIS\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Start(c.record, c.record);
    f.boxes.cont = c.cont;
    EXPECT_TRUE(f.Apply());
    EXPECT_NE(f.Line(c.record).find(c.line_part), std::string::npos) << f.Line(c.record);
    EXPECT_NE(f.Line(c.record).find(c.param), std::string::npos) << f.Line(c.record);
    EXPECT_NE(f.Text(c.record).find(c.statement), std::string::npos) << f.Text(c.record);
    test::ExpectReloadsIntact(f.program);
  }
}

// Names that hold the letters of a keyword stay whole: a point XCONTOUR1, motion data PC_DIS2.
TEST(ApplyBlockChangeTest, OnlyTheKeywordItselfIsRemoved) {
  std::string src = kBasisSrc;
  // P1 becomes CONTOUR1 everywhere, so the point is XCONTOUR1 and its frame data FCONTOUR1. PDAT1
  // becomes C_DIS2 in the title (between spaces) and in parameter 7, and PPDAT1 becomes PC_DIS2.
  src = ReplaceAll(src, "P1", "CONTOUR1");
  src = ReplaceAll(src, " PDAT1 ", " C_DIS2 ");
  src = ReplaceAll(src, "7:PDAT1", "7:C_DIS2");
  src = ReplaceAll(src, "PPDAT1", "PC_DIS2");
  std::string dat = ReplaceAll(kBasisDat, "P1", "CONTOUR1");
  dat = ReplaceAll(dat, "PPDAT1", "PC_DIS2");
  Fixture f(dat, src);
  ASSERT_EQ(f.program.Record(4).Point1Name, "XCONTOUR1");
  f.Start(4, 4);
  // Switching CONT off together with a new velocity and tool must remove only the CONT keyword and
  // C_PTP, and must leave alone the names that contain the same letters.
  f.boxes.cont = "FALSE";
  f.boxes.vel = "30";
  f.boxes.tool = "4";
  EXPECT_TRUE(f.Apply());
  EXPECT_EQ(f.Line(4),
            ";FOLD PTP CONTOUR1 Vel=30 % C_DIS2 Tool[4] Base[2];%{PE}%R 3.2.24,%MZEVOTPBASIS,"
            "%CMOVE,%VPTP,%P 1:PTP, 2:CONTOUR1, 3:, 5:30, 7:C_DIS2");
  EXPECT_NE(f.Text(4).find("PDAT_ACT=PC_DIS2\r\n"), std::string::npos);
  EXPECT_NE(f.Text(4).find("PTP XCONTOUR1\r\n"), std::string::npos);
  EXPECT_EQ(f.Decl("PC_DIS2"), "DECL PDAT PC_DIS2={VEL 30,ACC 100.0,APO_DIST 100.0}");
  test::ExpectReloadsIntact(f.program);
}

// FFP1 (the frame data of a point FP1) and LPPDAT1 (a LIN's data PPDAT1) stand before the
// declarations of P1; rewriting P1's data must take out exactly FP1 and PPDAT1.
TEST(ApplyBlockChangeTest, RewritesExactlyTheDeclaredNames) {
  std::string dat = kBasisDat;
  dat.insert(dat.find("DECL E6AXIS XHOME"),
             "DECL FDAT FFP1={TOOL_NO 9,BASE_NO 9,IPO_FRAME #BASE}\r\n"
             "DECL LDAT LPPDAT1={VEL 1.5,ACC 9.0,APO_DIST 9.0}\r\n");
  Fixture f(dat, kBasisSrc);
  f.Start(4, 4);
  f.boxes.acc = "60";
  f.boxes.tool = "5";
  EXPECT_TRUE(f.Apply());
  EXPECT_EQ(f.Decl("FFP1"), "DECL FDAT FFP1={TOOL_NO 9,BASE_NO 9,IPO_FRAME #BASE}");
  EXPECT_EQ(f.Decl("LPPDAT1"), "DECL LDAT LPPDAT1={VEL 1.5,ACC 9.0,APO_DIST 9.0}");
  EXPECT_EQ(f.Decl("FP1"), "DECL FDAT FP1={TOOL_NO 5,BASE_NO 2,IPO_FRAME #BASE}");
  EXPECT_EQ(f.Decl("PPDAT1"), "DECL PDAT PPDAT1={VEL 100.0,ACC 60,APO_DIST 100.0}");
  // Counting the declared names shows that the rewrite replaced each declaration rather than
  // adding a second one.
  const std::map<std::string, int> names = test::DeclaredNames(f.program.DatMotion());
  EXPECT_EQ(names.at("FP1"), 1);
  EXPECT_EQ(names.at("PPDAT1"), 1);
}

// A motion whose data the data file does not declare (global motion data), and one whose title
// lacks "Base[": the value that cannot be written is skipped with its message, the rest of the
// block changes.
TEST(ApplyBlockChangeTest, AMissingPlaceSkipsThatValueOfThatMotion) {
  std::string dat = kBasisDat;
  // Erases the whole LCPDAT1 line with its CRLF: the length runs from the line's start to two past
  // its line end.
  dat.erase(dat.find("DECL LDAT LCPDAT1"),
            dat.find("\r\n", dat.find("DECL LDAT LCPDAT1")) + 2 - dat.find("DECL LDAT LCPDAT1"));
  std::string src = kBasisSrc;
  // The 22 characters replaced are "CPDAT3 Tool[1] Base[2]", so only " Base[2]" goes from P5's
  // title.
  src.replace(src.find("CPDAT3 Tool[1] Base[2]"), 22, "CPDAT3 Tool[1]");
  Fixture f(dat, src);
  f.Start(5, 7);
  const std::string lin_before = f.Text(5);
  f.boxes.vel = "0.8";
  f.boxes.acc = "70";
  f.boxes.tool = "2";
  const Outcome outcome = f.Apply();
  // Skipped values make the outcome kFailed, yet the pane closes and the values that could be
  // written stay written. The failed count is 2, one for each of the two motions that lost a
  // value.
  EXPECT_EQ(outcome.status, Status::kFailed);
  EXPECT_FALSE(f.state.active);
  const std::vector<std::string> messages = f.loaded.Messages();
  EXPECT_TRUE(Has(messages, "999 <BlockChange>|<ErrorChangeVel>"));
  EXPECT_TRUE(Has(messages, "999 <BlockChange>|<ErrorChangeAcc>"));
  EXPECT_TRUE(Has(messages, "999 <BlockChange>|<NoToolFound>"));
  // LIN P2: velocity and acceleration have no data; its tool changed.
  EXPECT_NE(f.Line(5).find("Vel=0.2 m/s CPDAT1 Tool[2] Base[2]"), std::string::npos);
  EXPECT_EQ(f.Decl("LCPDAT1"), "");
  // LIN P5: no "Base[" in the title, so its tool stays; velocity and acceleration changed.
  EXPECT_NE(f.Line(7).find("Vel=0.8 m/s CPDAT3 Tool[1];"), std::string::npos);
  EXPECT_EQ(f.Decl("FP5"), "DECL FDAT FP5={TOOL_NO 1,BASE_NO 2,IPO_FRAME #BASE}");
  EXPECT_EQ(f.Decl("LCPDAT3"), "DECL LDAT LCPDAT3={VEL 0.8,ACC 70,APO_DIST 100.0}");
  EXPECT_EQ(f.result.failed, 2);
}

TEST(ApplyBlockChangeTest, HomeIsNeverChanged) {
  Fixture f;
  // HOME stands in the block while a new velocity and tool are set, yet its text, its PDEFAULT
  // data and its Modified flag stay as they were.
  f.Start(3, 4);
  f.boxes.vel = "20";
  f.boxes.tool = "3";
  const std::string home = f.Text(3);
  EXPECT_TRUE(f.Apply());
  EXPECT_EQ(f.Text(3), home);
  EXPECT_EQ(f.Decl("PDEFAULT"), "DECL PDAT PDEFAULT={VEL 100.0,ACC 100.0,APO_DIST 100.0}");
  EXPECT_FALSE(f.program.Record(3).Modified);
}

TEST(ApplyBlockChangeTest, UserTechnologyMotionsAreListedNotMarked) {
  std::string src = test::kBasisSrc;
  // A user-technology PTP after the TP_BASIS motions.
  src.insert(src.find("END\r\n"),
             test::Crlf(";FOLD PTP S1 Vel=80 % SPD1 Tool[2]:Torch Base[1]:Fixture;%{PE}%R 2.1.4,"
                        "%MZEVOTPUSER,%CMOVE,%VPTP,%P 1:PTP, 2:S1, 3:SPD1\nPDAT_ACT=SPD1\n"
                        "FDAT_ACT=FS1\nPTP XS1\n;ENDFOLD\n"));
  Fixture f(kBasisDat, src);
  // The appended record is number 8, and the assert checks that it loaded with Syntax 1 before the
  // block is started.
  ASSERT_EQ(f.program.Record(8).Syntax, 1);
  f.Start(4, 8);
  f.boxes.base = "5";
  const std::string user = f.Text(8);
  EXPECT_TRUE(f.Apply());
  EXPECT_EQ(f.Text(8), user);
  EXPECT_FALSE(f.program.Record(8).Modified);
  // The user motion is listed by its point name and reported, and the four motions at records 4 to
  // 7 still count as changed.
  EXPECT_EQ(f.result.unchanged_user, std::vector<std::string>{"XS1"});
  EXPECT_TRUE(Has(f.loaded.Messages(), "220 <ChangeBlock>|XS1: <UserMotionNotChanged>"));
  EXPECT_EQ(f.result.changed, 4);
  // A block of only user-technology motions has nothing block change can write.
  Fixture only(kBasisDat, src);
  // With only the user motion in the block, Start finds no motion it can write and opens nothing.
  only.Start(8, 8);
  EXPECT_FALSE(only.state.active);
  EXPECT_TRUE(Has(only.loaded.Messages(), "<NoMotionInBlock>"));
}

TEST(ApplyBlockChangeTest, AFailedBoxOrNoChangeKeepsThePaneOpen) {
  Fixture f;
  f.Start(4, 7);
  f.boxes.vel = "150";
  // 150 is refused before anything is written. The result carries the clamped box and the field to
  // return to, and the pane stays open.
  EXPECT_EQ(f.Apply().status, Status::kRefused);
  EXPECT_EQ(f.result.boxes.vel, "100");
  EXPECT_EQ(f.result.failed_field, BlockField::kVel);
  EXPECT_TRUE(f.state.active);
  f.boxes.vel = "100";
  const uint64_t revision = f.program.Revision();
  // A box equal to the old value is accepted but writes nothing: the revision stays, the pane
  // stays open, and a not-changed message is the last one listed.
  EXPECT_TRUE(f.Apply());
  EXPECT_TRUE(f.state.active);
  EXPECT_EQ(f.program.Revision(), revision);
  EXPECT_EQ(f.loaded.Messages().back(), "220 <ChangeBlock>|<not> <changed>");
}

TEST(CancelBlockChangeTest, LeavesTheProgramAsItWas) {
  Fixture f;
  f.Start(4, 7);
  const uint64_t revision = f.program.Revision();
  // Cancel after Start closes the state and leaves the revision untouched.
  const Outcome outcome = CancelBlockChange(f.program, f.state, f.loaded.context);
  EXPECT_EQ(outcome.status, Status::kCancelled);
  EXPECT_FALSE(f.state.active);
  EXPECT_EQ(f.program.Revision(), revision);
  EXPECT_EQ(f.loaded.Messages().back(), "220 <ChangeBlock>|<mnuExit>");
}

}  // namespace
}  // namespace velmora::blockchange_test
