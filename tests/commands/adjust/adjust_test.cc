/*
 * Checks ScanCell on the AdjustCell fixture. It covers which programs the scan keeps, which points
 * it collects with their tool and base numbers and where those numbers came from, how it asks and
 * stops through AdjustDialog, and that it refuses to run without controller tables. ScanCell fills
 * an AdjustScan passed by reference, and ProgramsUsing then queries that scan by number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/strings.h"
#include "commands/adjust/adjust_cell.h"
#include "commands/adjust/adjust_scan.h"
#include "commands/adjust/execute_adjust.h"
#include "commands/adjust/position_change_files.h"
#include "geometry/tool_base_tables.h"

namespace velmora {
namespace {
namespace fs = std::filesystem;

using test::AdjustCell;

// One expected scan point: program, point name, tool and base numbers, and whether those numbers
// came from an FDAT or from the fold.
struct Point {
  const char* program;
  const char* name;
  int tool, base;
  NumberSource source;
};

TEST(AdjustScan, ListsProgramsWithTheirExclusionsAndCollectsEveryPoint) {
  AdjustCell cell;
  AdjustScan scan;
  // {} passes a default dialog with no callbacks set.
  ASSERT_TRUE(ScanCell(AdjustMode::kTcp, cell.files, cell.env, {}, scan).ok());
  std::vector<std::string> names;
  for (const AdjustProgram& p : scan.programs) names.push_back(p.name);
  std::sort(names.begin(), names.end());
  // A20 is excluded by name, NOPOS for its data file without E6POS.
  EXPECT_EQ(names, (std::vector<std::string>{"OTHER", "PROG1", "PROG2"}));
  EXPECT_EQ(scan.frame_count, 2);
  // MP1 takes XP1's numbers from FP1. XP3 takes the numbers of FP4, the FDAT of its CIRC partner
  // XP4. XP5 is collected although it is a POS. FAP1 counts on tool 2 because of FFAP1.
  const Point expected[] = {
      {"PROG1", "MP1", 1, 1, NumberSource::kFdat},  {"PROG1", "XP1", 1, 1, NumberSource::kFdat},
      {"PROG1", "FAP1", 2, 1, NumberSource::kFdat}, {"PROG1", "XP12", 12, 1, NumberSource::kFdat},
      {"PROG1", "XP4", 1, 2, NumberSource::kFdat},  {"PROG1", "XP3", 1, 2, NumberSource::kFdat},
      {"PROG1", "XP5", 1, 1, NumberSource::kFdat},  {"PROG2", "XQ1", 1, 2, NumberSource::kFold},
      {"PROG2", "XQ2", 1, 3, NumberSource::kFold},  {"OTHER", "XR1", 2, 1, NumberSource::kFdat},
  };
  std::vector<std::string> got, want;
  // Points are turned into strings and both lists are sorted, so the result does not depend on
  // scan order.
  for (const AdjustPoint& p : scan.points) {
    got.push_back(p.program + " " + p.name + " " + std::to_string(p.tool) + " " +
                  std::to_string(p.base) + (p.source == NumberSource::kFold ? " fold" : ""));
  }
  for (const Point& p : expected) {
    want.push_back(std::string(p.program) + " " + p.name + " " + std::to_string(p.tool) + " " +
                   std::to_string(p.base) + (p.source == NumberSource::kFold ? " fold" : ""));
  }
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  // OTHER is left out because its only point is on tool 2.
  EXPECT_EQ(ProgramsUsing(scan, 1), (std::vector<std::string>{"PROG1", "PROG2"}));
}

// The time questions carry the estimate; a no ends the scan, and so does a stop request.
TEST(AdjustScan, AsksBeforeLongProgramsAndStopsOnNo) {
  AdjustCell cell;
  std::string long_src = "DEF prog1( )\r\n";
  // The 1000 WAIT lines make prog1 large enough to trigger the time question.
  for (int i = 0; i < 1000; ++i) long_src += "WAIT SEC 0\r\n";
  cell.dir.Write("prog1.src", long_src + "END\r\n");
  struct Case {
    AdjustMode mode;
    bool answer;
    bool stop;
    Status status;
    std::vector<std::string> estimates;
  } cases[] = {
      {AdjustMode::kTcp, true, false, Status::kOk, {"20.04", "1.02"}},
      {AdjustMode::kBase, true, false, Status::kOk, {"20.04", "16.93"}},
      {AdjustMode::kTcp, false, false, Status::kCancelled, {"20.04"}},
      {AdjustMode::kTcp, true, true, Status::kCancelled, {}},
  };
  // With a yes, each mode asks two questions, and the second estimate depends on the mode. A no
  // stops after the first question with kCancelled. A stop request cancels before any question is
  // asked.
  for (const Case& c : cases) {
    std::vector<std::string> prompts;
    AdjustDialog dialog;
    dialog.ask_yes_no = [&](std::string_view prompt, std::string_view) {
      prompts.emplace_back(prompt);
      return c.answer;
    };
    if (c.stop) dialog.stop_requested = [] { return true; };
    AdjustScan scan;
    EXPECT_EQ(ScanCell(c.mode, cell.files, cell.env, dialog, scan).status, c.status);
    ASSERT_EQ(prompts.size(), c.estimates.size());
    // Each estimate is matched as a substring of its prompt.
    for (size_t i = 0; i < prompts.size(); ++i)
      EXPECT_TRUE(Contains(prompts[i], c.estimates[i])) << prompts[i];
  }
}

TEST(AdjustScan, NoReadableFrameEndsAtOnce) {
  AdjustCell cell;
  // Without controller tables the scan refuses before listing any program.
  cell.env.controller = nullptr;
  AdjustScan scan;
  EXPECT_EQ(ScanCell(AdjustMode::kBase, cell.files, cell.env, {}, scan).status, Status::kRefused);
  EXPECT_TRUE(scan.programs.empty());
}

}  // namespace
}  // namespace velmora
