/*
 * Tests reading motion statements from program text and a runner that drives the axes toward each
 * target in turn. ReadMotionStatements yields each motion's kind, target, auxiliary point and
 * source line; ProgramRunner::Load takes them, and each Step moves the axes, asking a Resolve
 * callback for a target's values only when its motion starts. The trace records each started
 * motion's target, resolved and reached axes, completion and any problem.
 */
#include "sim/program_runner.h"

#include <gtest/gtest.h>

#include <map>

namespace velmora::sim {
namespace {

TEST(ReadMotionStatements, SourceOrderFoldsAndHome) {
  const std::string source =
      "DEF P()\r\n"
      ";FOLD PTP HOME;%{PE}%MZEVOTPBASIS\r\n  PTP XHOME\r\n;ENDFOLD\r\n"
      ";FOLD LIN P2;%{PE}\r\n  LDAT_ACT=LCPDAT1\r\n  LIN XP2 C_DIS\r\n;ENDFOLD\r\n"
      "  ; PTP XCOMMENTED\r\n"
      "CIRC XP3, XP4 C_DIS\r\n"
      "ptp {A1 0,A2 -90,A3 90,A4 0,A5 0,A6 0}\r\n"
      "LIN_REL {X 10}\r\nPTP_PARAMS=1\r\nEND\r\n";
  const std::vector<MotionStatement> motions = ReadMotionStatements(source);
  struct Expected {
    const char *kind, *target, *aux;
    int line;
  } expected[] = {{"PTP", "XHOME", "", 3},
                  {"LIN", "XP2", "", 7},
                  {"CIRC", "XP4", "XP3", 10},
                  {"PTP", "{A1 0,A2 -90,A3 90,A4 0,A5 0,A6 0}", "", 11}};
  ASSERT_EQ(motions.size(), std::size(expected));
  for (size_t i = 0; i < motions.size(); ++i) {
    EXPECT_EQ(motions[i].kind, expected[i].kind) << i;
    EXPECT_EQ(motions[i].target, expected[i].target) << i;
    EXPECT_EQ(motions[i].aux, expected[i].aux) << i;
    EXPECT_EQ(motions[i].line, expected[i].line) << i;
  }
}

// A data list of axis values by name: the runner reads a target when its motion starts.
struct Points {
  std::map<std::string, double> a1;
  std::vector<std::string> asked;
  // Every asked name is recorded; a name missing from a1 fails with a problem text, a found one
  // sets axis 1 to its value and the other axes to 0.
  ProgramRunner::Resolve Resolver() {
    return [this](const std::string& name, const Axes&, Axes* axes, std::string* value,
                  std::string* problem) {
      asked.push_back(name);
      auto it = a1.find(name);
      if (it == a1.end()) {
        *problem = name + ": not declared";
        return false;
      }
      *axes = {it->second, 0, 0, 0, 0, 0};
      *value = std::to_string(it->second);
      return true;
    };
  }
};

TEST(ProgramRunner, ReadsEachTargetWhenItsMotionStarts) {
  Points points{{{"XP1", 10}, {"XP2", 20}, {"XP3", 5}}, {}};
  ProgramRunner runner;
  runner.Load(ReadMotionStatements("PTP XP1\nLIN XP2\nCIRC XP3, XP1\n"));
  Axes axes{};
  const auto resolve = points.Resolver();
  // The first step of 4 moves axis 1 from 0 toward XP1's 10.
  ASSERT_TRUE(runner.Step(4, axes, resolve));
  EXPECT_DOUBLE_EQ(axes[0], 4);
  // Written while the first motion runs: the second motion goes to the new value.
  points.a1["XP2"] = 30;
  points.a1["XP1"] = 12;  // the first motion keeps the value it started with
  while (runner.Step(4, axes, resolve)) {
  }
  ASSERT_EQ(runner.trace().size(), 3u);
  EXPECT_DOUBLE_EQ(runner.trace()[0].target_axes[0], 10);
  EXPECT_DOUBLE_EQ(runner.trace()[1].reached[0], 30);
  EXPECT_EQ(runner.trace()[2].target, "XP1");
  EXPECT_DOUBLE_EQ(runner.trace()[2].reached[0], 12);
  EXPECT_TRUE(runner.trace()[2].done);
  // Each motion asks for its target once when it starts, and the arc also asks for its auxiliary
  // point XP3; the arc resolved XP1 afresh, which is why it reached 12 while the first motion kept
  // 10.
  EXPECT_EQ(points.asked, (std::vector<std::string>{"XP1", "XP2", "XP3", "XP1"}));
  // The arc went through its auxiliary point on the way.
  EXPECT_NE(std::find_if(runner.samples().begin(), runner.samples().end(),
                         [](const Axes& a) { return a[0] == 5; }),
            runner.samples().end());
}

// The failed resolve of XNONE ends the run: the trace holds the first motion and the failed one,
// the third motion never starts, and later Steps return false without adding entries.
TEST(ProgramRunner, StopsAtATargetItCannotResolve) {
  Points points{{{"XP1", 1}}, {}};
  ProgramRunner runner;
  runner.Load(ReadMotionStatements("PTP XP1\nPTP XNONE\nPTP XP1\n"));
  Axes axes{};
  const auto resolve = points.Resolver();
  while (runner.Step(10, axes, resolve)) {
  }
  ASSERT_EQ(runner.trace().size(), 2u);
  EXPECT_EQ(runner.trace()[1].problem, "XNONE: not declared");
  EXPECT_FALSE(runner.Step(10, axes, resolve));
  EXPECT_EQ(runner.trace().size(), 2u);
}

}  // namespace
}  // namespace velmora::sim
