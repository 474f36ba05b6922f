/*
 * Runs ExecuteTcpBaseAdjust on a fresh AdjustCell and checks the files it leaves behind. It covers
 * which point declarations move and by how much, and how FDAT and fold numbers follow a new
 * number. It also checks that the new frame replaces only its own line of $CONFIG.DAT, and that a
 * failed check or write leaves the cell byte for byte as it was. Decl picks one declaration line
 * out of data text and FrameOf parses its frame, so expectations can be stated per point. The last
 * tests call the position change helpers directly.
 */
#include "commands/adjust/execute_adjust.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/strings.h"
#include "commands/adjust/adjust_cell.h"
#include "commands/adjust/position_change_files.h"
#include "geometry/tool_base_tables.h"

namespace velmora {
namespace {
namespace fs = std::filesystem;

using test::AdjustCell;

// Returns the whole line that declares name, from after the previous LF up to the next CR, or ""
// if there is none. The space before the name stops a lookup of P1 from hitting the XP1 or FAP1
// lines. A match on the first line still works, because rfind returns npos and npos + 1 wraps to
// 0.
std::string Decl(const std::string& dat, const std::string& name) {
  const std::string head = " " + name + "={";
  const size_t at = dat.find(head);
  if (at == std::string::npos) return {};
  const size_t begin = dat.rfind('\n', at) + 1;
  return dat.substr(begin, dat.find('\r', at) - begin);
}

Frame FrameOf(const std::string& dat, const std::string& name) {
  const std::string line = Decl(dat, name);
  // Parsing starts at the opening brace. A missing name leaves line empty, so find returns npos
  // and substr throws std::out_of_range.
  return FrameOfText(line.substr(line.find('{')));
}

// A request over the three kept programs; frame is the new frame text for the target number.
AdjustRequest Request(AdjustMode mode, int source, int target, const char* frame) {
  return {mode, source, target, frame, {"OTHER", "PROG1", "PROG2"}};
}

// A TCP re-measured in place: every point on tool 1 moves with the tool's change in its own
// frame; points on other tools (FAP1 on 2, P12 on 12) and every other byte stay; the new frame
// replaces only its own line of the configuration.
TEST(ExecuteTcpBaseAdjust, ReMeasuredToolMovesExactlyThePointsOnIt) {
  AdjustCell cell;
  AdjustReport report;
  const Outcome outcome =
      ExecuteTcpBaseAdjust(Request(AdjustMode::kTcp, 1, 1, "{X 0,Y 0,Z 260,A 0,B 0,C 0}"),
                           cell.files, cell.env, {}, &report);
  ASSERT_TRUE(outcome.ok()) << (outcome.messages.empty() ? "" : outcome.messages.back().result);
  const std::string dat1 = cell.File("PROG1.DAT");
  const std::string dat2 = cell.File("prog2.dat");
  // Tool 1 grows by 10 mm in Z. XP1 and MP1 (C 180) go from Z 50 to 40. XP3, XP4, XP5, XQ1 and XQ2
  // (C 0) gain 10: 0 to 10, 30 to 40, 60 to 70. FAP1 and XP12 are on other tools and keep 7 and 0.
  struct Case {
    const std::string* dat;
    const char* name;
    double z;
  } cases[] = {{&dat1, "XP1", 40}, {&dat1, "MP1", 40}, {&dat1, "XP3", 10},
               {&dat1, "XP4", 10}, {&dat1, "XP5", 10}, {&dat1, "FAP1", 7},
               {&dat1, "XP12", 0}, {&dat2, "XQ1", 40}, {&dat2, "XQ2", 70}};
  for (const Case& c : cases) EXPECT_NEAR(FrameOf(*c.dat, c.name).z, c.z, 1e-9) << c.name;
  EXPECT_EQ(Decl(dat1, "FAP1"), Decl(test::kProg1Dat, "FAP1"));
  EXPECT_EQ(Decl(dat1, "XP12"), Decl(test::kProg1Dat, "XP12"));
  // Only the converted declarations differ.
  std::string restored = dat1;
  // Putting back the original lines of the five converted points must give the fixture byte for
  // byte, so no other line, comment or spacing changed.
  for (const char* name : {"XP1", "MP1", "XP3", "XP4", "XP5"})
    restored = ReplaceFirst(restored, Decl(dat1, name), Decl(test::kProg1Dat, name));
  EXPECT_EQ(restored, test::kProg1Dat);
  EXPECT_EQ(cell.File("prog1.src"), test::kProg1Src);  // same number: the source stays
  EXPECT_EQ(cell.File("other.dat"), test::kOtherDat);
  // The frame is written in the request's own spelling, "Z 260" and not "Z 260.0".
  EXPECT_EQ(cell.File("$CONFIG.DAT"),
            ReplaceFirst(test::kConfig, "TOOL_DATA[1]={X 0.0,Y 0.0,Z 250.0,A 0.0,B 0.0,C 0.0}",
                         "TOOL_DATA[1]={X 0,Y 0,Z 260,A 0,B 0,C 0}"));
  // PROG1 converts XP1, MP1, XP3, XP4 and XP5; PROG2 converts its two fold points.
  ASSERT_EQ(report.programs.size(), 2u);
  EXPECT_EQ(report.programs[0].name, "PROG1");
  EXPECT_EQ(report.programs[0].points, 5);
  EXPECT_EQ(report.programs[1].points, 2);
  EXPECT_TRUE(report.config_written);
  // The working files of the run stay out of the program folder.
  for (const char* name : {"temp.dat", "temp.new", "CHG_POS.DAT"})
    EXPECT_FALSE(fs::exists(cell.dir.path() / name)) << name;
  // The run log goes to the XDG_TEMPLATES_DIR folder that AdjustCell set.
  EXPECT_TRUE(fs::exists(test::AdjustCellTemplates(cell) / "tcp-base.log"));
}

// Moving points to another number changes exactly their motions: the FDAT or fold number as a
// whole number, the fold's label; other declarations whose names end in the key stay.
TEST(ExecuteTcpBaseAdjust, NewNumberChangesTheMotionsOfTheConvertedPoints) {
  AdjustCell cell;
  // Points on tool 1 move to tool 2, whose frame is set to Z 100.
  ASSERT_TRUE(ExecuteTcpBaseAdjust(Request(AdjustMode::kTcp, 1, 2, "{X 0,Y 0,Z 100,A 0,B 0,C 0}"),
                                   cell.files, cell.env, {})
                  .ok());
  const std::string dat1 = cell.File("PROG1.DAT");
  const std::string src1 = cell.File("prog1.src");
  const std::string src2 = cell.File("prog2.src");
  // The number is replaced as a whole value: FP12 keeps TOOL_NO 12 and does not become 22, and
  // FFAP1 was already 2.
  for (const char* line :
       {"DECL FDAT FP1={TOOL_NO 2,BASE_NO 1,", "DECL FDAT FP4={TOOL_NO 2,BASE_NO 2,",
        "DECL FDAT FP5={TOOL_NO 2,", "DECL FDAT FP12={TOOL_NO 12,", "DECL FDAT FFAP1={TOOL_NO 2,"})
    EXPECT_TRUE(Contains(dat1, line)) << line;
  // Once the number changes, the ":Gripper" after Tool[1] is gone from the fold label, while P12's
  // Tool[12] stays.
  EXPECT_TRUE(Contains(src1, ";FOLD PTP P1 Vel=100 % PDAT1 Tool[2] Base[1];")) << src1;
  EXPECT_TRUE(Contains(src1, "Tool[12] Base[1];")) << src1;
  // The fold label changes both the TOOLNO field and the Tool[] entry, and ":Gun" is dropped as
  // well.
  EXPECT_TRUE(Contains(src2, ";FOLD SPOT, Q1, TOOLNO=2, BASENO=2, Tool[2];")) << src2;
  EXPECT_TRUE(Contains(src2, ";FOLD SPOT, Q2, TOOLNO=2, BASENO=3;")) << src2;
  // Tool 1 (Z 250) to tool 2 (Z 100): the points move 150 mm along their tool axis.
  EXPECT_NEAR(FrameOf(dat1, "XP1").z, 50 + 150, 1e-9);
  // XP3 (C 0) moves the other way, from 0 to -150, matching the opposite signs in the re-measure
  // test.
  EXPECT_NEAR(FrameOf(dat1, "XP3").z, -150, 1e-9);
  // Tool 1's frame stays; tool 2's line gets the target frame.
  const std::string config = cell.File("$CONFIG.DAT");
  // Tool 1's line keeps its original spelling.
  EXPECT_TRUE(Contains(config, "TOOL_DATA[1]={X 0.0,Y 0.0,Z 250.0,"));
  EXPECT_TRUE(Contains(config, "TOOL_DATA[2]={X 0,Y 0,Z 100,A 0,B 0,C 0}\r\n"));
}

// Base 1 moves 10 mm in X (800 to 810), so points on base 1 shift by -10 in X whatever their tool:
// XP1 100 to 90, FAP1 7 to -3, XP12 12 to 2, XP5 500 to 490, and XR1 in other 1 to -9. XP3 and XP4
// are on base 2 and stay.
TEST(ExecuteTcpBaseAdjust, BaseAdjustmentMovesThePointsOnTheBaseWhateverTheirTool) {
  AdjustCell cell;
  ASSERT_TRUE(ExecuteTcpBaseAdjust(Request(AdjustMode::kBase, 1, 1, "{X 810,Y 0,Z 0,A 0,B 0,C 0}"),
                                   cell.files, cell.env, {})
                  .ok());
  const std::string dat1 = cell.File("PROG1.DAT");
  struct Case {
    const char* name;
    double x;
  } cases[] = {{"XP1", 90}, {"FAP1", -3}, {"XP12", 2}, {"XP5", 490}, {"XP3", 300}, {"XP4", 400}};
  for (const Case& c : cases) EXPECT_NEAR(FrameOf(dat1, c.name).x, c.x, 1e-9) << c.name;
  EXPECT_NEAR(FrameOf(cell.File("other.dat"), "XR1").x, -9, 1e-9);
  EXPECT_EQ(cell.File("prog2.dat"), test::kProg2Dat);  // bases 2 and 3
  EXPECT_TRUE(Contains(cell.File("$CONFIG.DAT"), "BASE_DATA[1]={X 810,Y 0,Z 0,A 0,B 0,C 0}\r\n"));
}

// Whatever stops the command before the writes leaves every file of the cell as it was.
TEST(ExecuteTcpBaseAdjust, ACheckThatFailsWritesNothing) {
  struct Case {
    const char* what;
    AdjustRequest request;
    std::string config;  // the tables the controller answers
    const char* file;    // a cell file replaced before the run
    const char* file_text;
    Status status;
  } cases[] = {
      {"interpolation mode not known", Request(AdjustMode::kTcp, 1, 1, "{X 0,Y 0,Z 1,A 0,B 0,C 0}"),
       ReplaceFirst(test::kConfig, "TOOL_TYPE[1]=#BASE", "TOOL_TYPE[1]=#WHAT"), nullptr, nullptr,
       Status::kFailed},
      {"source frame unreadable", Request(AdjustMode::kBase, 3, 1, "{X 0,Y 0,Z 1,A 0,B 0,C 0}"),
       test::kConfig, nullptr, nullptr, Status::kFailed},
      {"target frame no frame", Request(AdjustMode::kTcp, 1, 1, "{X 0,Y zero,Z 1,A 0,B 0,C 0}"),
       test::kConfig, nullptr, nullptr, Status::kRefused},
      {"null frame target", Request(AdjustMode::kTcp, 1, 0, "{X 0,Y 0,Z 1,A 0,B 0,C 0}"),
       test::kConfig, nullptr, nullptr, Status::kRefused},
      {"empty source file", Request(AdjustMode::kTcp, 1, 2, "{X 0,Y 0,Z 1,A 0,B 0,C 0}"),
       test::kConfig, "prog2.src", "", Status::kRefused},
      {"configuration file empty", Request(AdjustMode::kTcp, 1, 1, "{X 0,Y 0,Z 1,A 0,B 0,C 0}"),
       test::kConfig, "$CONFIG.DAT", "", Status::kRefused},
      {"configuration without the line",
       Request(AdjustMode::kTcp, 1, 2, "{X 0,Y 0,Z 1,A 0,B 0,C 0}"), test::kConfig, "$CONFIG.DAT",
       "DEFDAT $CONFIG\r\nTOOL_DATA[1]={X 0}\r\nENDDAT\r\n", Status::kRefused},
  };
  // Each case gets a fresh cell whose controller answers from c.config, and one file may be
  // replaced before the run. An unknown TOOL_TYPE or a source base with no table entry expects
  // kFailed. A malformed frame, target 0, an empty source file, an empty configuration, or one
  // lacking the target's line expects kRefused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdjustCell cell;
    ConfigTables tables(c.config);
    cell.env.controller = &tables;
    if (c.file) cell.dir.Write(c.file, c.file_text);
    // A snapshot of the folder, file name to bytes; comparing whole maps also catches files that
    // were added or removed.
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(cell.dir.path()))
      before[entry.path().filename().string()] = test::ReadBytes(entry.path());
    const Outcome outcome = ExecuteTcpBaseAdjust(c.request, cell.files, cell.env, {});
    EXPECT_EQ(outcome.status, c.status);
    // Each of these stops must come with at least one message.
    EXPECT_FALSE(outcome.messages.empty());
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(cell.dir.path()))
      after[entry.path().filename().string()] = test::ReadBytes(entry.path());
    EXPECT_EQ(after, before);
  }
}

// A write that fails midway puts back the programs already written, and the frame is not
// written: the cell is as it was, and the outcome says so.
TEST(ExecuteTcpBaseAdjust, AWriteThatFailsPutsBackWhatWasWritten) {
  // prog2.dat fails among the program writes; $CONFIG.DAT fails on the frame write.
  for (const char* failing : {"prog2.dat", "$CONFIG.DAT"}) {
    SCOPED_TRACE(failing);
    AdjustCell cell;
    // Overrides the hook that moves a finished file into place: it refuses the one target name and
    // renames everything else.
    cell.files.replace_file = [failing](const fs::path& from, const fs::path& to) {
      if (to.filename() == failing) return false;
      return ::rename(from.c_str(), to.c_str()) == 0;
    };
    AdjustReport report;
    const Outcome outcome =
        ExecuteTcpBaseAdjust(Request(AdjustMode::kTcp, 1, 2, "{X 0,Y 0,Z 1,A 0,B 0,C 0}"),
                             cell.files, cell.env, {}, &report);
    // After the failed write, every file equals its fixture text and the report marks nothing as
    // written.
    EXPECT_EQ(outcome.status, Status::kFailed);
    EXPECT_EQ(cell.File("PROG1.DAT"), test::kProg1Dat);
    EXPECT_EQ(cell.File("prog1.src"), test::kProg1Src);
    EXPECT_EQ(cell.File("prog2.dat"), test::kProg2Dat);
    EXPECT_EQ(cell.File("$CONFIG.DAT"), test::kConfig);
    EXPECT_FALSE(report.config_written);
    for (const ProgramChange& change : report.programs) EXPECT_FALSE(change.written) << change.name;
  }
}

TEST(PositionChangeFiles, PointTextHasAHeaderPerProgramAndEachPointOnce) {
  // The program list is A and B, on tool 1. A's duplicate XP1 appears only once. B's XP2 is on
  // tool 2 and is left out. C is not in the list and its XP3 is left out. Each of the three
  // programs still gets its header line.
  std::vector<AdjustPoint> points(4);
  points[0] = {"DECL E6POS XP1={X 1}", "XP1", 1, 0, NumberSource::kFdat, "A", "P1"};
  points[1] = {"DECL E6POS XP1={X 1}", "XP1", 1, 0, NumberSource::kFdat, "A", "P1"};
  points[2] = {"DECL E6POS XP2={X 2}", "XP2", 2, 0, NumberSource::kFdat, "B", "P2"};
  points[3] = {"DECL E6POS XP3={X 3}", "XP3", 1, 0, NumberSource::kFdat, "C", "P3"};
  EXPECT_EQ(WritePointFile(points, AdjustMode::kTcp, 1, {"A", "B"}),
            ";PROGRAM NAME: A\r\nDECL E6POS XP1={X 1}\r\n;PROGRAM NAME: B\r\n;PROGRAM NAME: C\r\n");
}

TEST(PositionChangeFiles, ConvertedDeclarationsReplaceOnlyTheirLines) {
  // The XP1 line ends in a bare LF and XP10 shares its prefix. A lower-case decl and a second XP1
  // after ENDDAT follow.
  const std::string dat =
      "DEFDAT p\r\n; lower comment\r\nDECL E6POS XP1={X 1}\nDECL E6POS XP10={X 10}\r\n"
      "decl char s[3]\r\nENDDAT\r\nDECL E6POS XP1={X 5}\r\n";
  std::set<std::string> replaced;
  // Only the XP1 line before ENDDAT is replaced, and it keeps its LF ending; XP10 and the XP1
  // after ENDDAT keep {X 10} and {X 5}.
  EXPECT_EQ(ApplyPositionChange(dat, {{"XP1", "DECL E6POS XP1={X 2}"}}, &replaced),
            "DEFDAT p\r\n; lower comment\r\nDECL E6POS XP1={X 2}\nDECL E6POS XP10={X 10}\r\n"
            "decl char s[3]\r\nENDDAT\r\nDECL E6POS XP1={X 5}\r\n");
  // replaced holds each name that was substituted.
  EXPECT_EQ(replaced, (std::set<std::string>{"XP1"}));
}

TEST(PositionChangeFiles, WithoutPointsTheRoutineIsNotCalled) {
  AdjustCell cell;
  const std::string points = ";PROGRAM NAME: A\r\n";
  // With only header lines the input comes back unchanged; a real point with an unusable
  // configuration yields an empty string.
  EXPECT_EQ(RunPositionChange("no configuration", points), points);
  // A configuration that is no configuration gives no answer for real points.
  EXPECT_EQ(RunPositionChange("no configuration",
                              points + "DECL E6POS XP1={X 1,Y 2,Z 3,A 0,B 0,C 0}\r\n"),
            "");
}

TEST(PositionChangeFiles, ConfigurationNamesTheFramesAndModes) {
  AdjustCell cell;
  std::string config;
  // kTcp with source 0 and target 2: old_tool is all zeros and new_tool is the request's frame
  // text verbatim. The base and robroot pairs are zero and both modes are #BASE.
  ASSERT_TRUE(
      WriteChgPosConfig(cell.env, AdjustMode::kTcp, 0, 2, "{X 1,Y 2,Z 3,A 0,B 0,C 0}", config));
  EXPECT_EQ(config,
            "old_base = {X 0, Y 0, Z 0, A 0, B 0, C 0}\r\nnew_base = {X 0, Y 0, Z 0, A 0, B 0, C "
            "0}\r\n\r\n"
            "old_tool = {X 0.0, Y 0.0, Z 0.0, A 0.0, B 0.0, C 0.0}\r\nnew_tool = {X 1,Y 2,Z 3,A "
            "0,B 0,C 0}\r\n\r\n"
            "old_robroot = {X 0, Y 0, Z 0, A 0, B 0, C 0}\r\nnew_robroot = {X 0, Y 0, Z 0, A 0, B "
            "0, C 0}\r\n\r\n"
            "old_ipo_mode = #BASE\r\nnew_ipo_mode = #BASE\r\n");
  // kBase with source 1: old_base copies BASE_DATA[1] from the controller tables in their own
  // spelling.
  ASSERT_TRUE(
      WriteChgPosConfig(cell.env, AdjustMode::kBase, 1, 2, "{X 1,Y 2,Z 3,A 0,B 0,C 0}", config));
  EXPECT_TRUE(Contains(config, "old_base = {X 800.0,Y 0.0,Z 0.0,A 0.0,B 0.0,C 0.0}\r\n")) << config;
}

}  // namespace
}  // namespace velmora
