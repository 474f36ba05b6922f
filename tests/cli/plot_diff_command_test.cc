// velmora-cli plot and diff, run in-process on the geometry fixture program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "base/strings.h"
#include "cli/in_process_cli.h"
#include "geometry/shift_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A small well-formedness check: every tag closed in order, attributes quoted, only the five
// entities. Returns the problem, empty when the text is well-formed.
std::string XmlProblem(const std::string& xml) {
  // Stack of open element names; the innermost is at the back.
  std::vector<std::string> open;
  size_t i = 0;
  bool root_seen = false;
  // Only the text between '<' and '>' is checked as a tag. Character data is examined only by the
  // entity check at the end.
  while ((i = xml.find('<', i)) != std::string::npos) {
    const size_t end = xml.find('>', i);
    if (end == std::string::npos) return "unclosed tag at " + std::to_string(i);
    const std::string tag = xml.substr(i + 1, end - i - 1);
    i = end + 1;
    // Declarations, processing instructions and comments are skipped whole.
    if (tag.starts_with("?") || tag.starts_with("!")) continue;
    if (tag.starts_with("/")) {
      // A closing tag must name the innermost open element.
      if (open.empty() || open.back() != tag.substr(1)) return "unbalanced </" + tag + ">";
      open.pop_back();
      continue;
    }
    // The name ends at the first space or '/': "br/" gives "br".
    const std::string name = tag.substr(0, tag.find_first_of(" /"));
    // A new element at depth zero after the first one is a second root.
    if (open.empty() && root_seen) return "second root " + name;
    root_seen = true;
    // An odd count of double quotes means an unterminated attribute value.
    if (std::count(tag.begin(), tag.end(), '"') % 2 != 0) return "odd quotes in " + name;
    // Self-closing tags open nothing.
    if (!tag.ends_with("/")) open.push_back(name);
  }
  if (!open.empty()) return "unclosed " + open.back();
  // The lookahead allows '&' only as the start of amp, lt, gt, quot or apos, so numeric references
  // such as &#38; also count as bare.
  static const std::regex bad_entity("&(?!(amp|lt|gt|quot|apos);)");
  if (std::regex_search(xml, bad_entity)) return "bare &";
  return "";
}

// The markers (class "point ...") between `<g id="group">` and its end.
int MarkersIn(const std::string& svg, const std::string& group) {
  // Returns -1 when the group is absent, distinct from a group with no markers.
  const size_t start = svg.find("<g id=\"" + group + "\"");
  if (start == std::string::npos) return -1;
  // Counting stops at the first "</g>" after the group opens. If none exists, end is npos and
  // counting runs to the end of the text.
  const size_t end = svg.find("</g>", start);
  int count = 0;
  for (size_t at = svg.find("class=\"point ", start); at < end;
       at = svg.find("class=\"point ", at + 1)) {
    ++count;
  }
  return count;
}

class PlotDiffCommand : public test::InProcessCli {
 protected:
  PlotDiffCommand() : InProcessCli("SHIFTFIX", test::kShiftSrc, test::kShiftDat) {}

  // A second version of the pair in its own folder.
  std::string Version(const std::string& folder, const std::string& dat) {
    dir_.Write(folder + "/SHIFTFIX.dat", dat);
    return dir_.Write(folder + "/SHIFTFIX.src", test::kShiftSrc).string();
  }
};

TEST_F(PlotDiffCommand, PlotWritesOneMarkerPerPointAsWellFormedSvg) {
  const std::string svg_file = out_ + "/path.svg";
  // Every view must yield well-formed SVG with the same markers.
  for (const char* view : {"top", "front", "side", "iso"}) {
    ASSERT_EQ(Run({"plot", src_, "--view", view, "--out", svg_file}), cli::kExitOk) << err_;
    const std::string svg = test::ReadBytes(svg_file);
    EXPECT_EQ(XmlProblem(svg), "") << view;
    // XP1, XP2, XP3 (aux), XP4, XS3 (aux), XS4, XP6 (axis), XHOME.
    EXPECT_EQ(MarkersIn(svg, "path"), 8) << view;
    EXPECT_TRUE(Contains(svg, "class=\"point home\" data-name=\"XHOME\"")) << view;
    EXPECT_TRUE(Contains(svg, "class=\"segment circ\"")) << view;
  }
  // err_ holds the summary of the last run, the iso view.
  EXPECT_TRUE(Contains(err_, "plot: 8 points drawn"));

  // With --shift the plot draws "before" and "after" groups, each with the points of records 4-5.
  ASSERT_EQ(Run({"plot", src_, "--lines", "4-5", "--shift", "base", "--offset",
                 "{X 10,Y 0,Z 0,A 0,B 0,C 0}", "--out", svg_file}),
            cli::kExitOk)
      << err_;
  const std::string svg = test::ReadBytes(svg_file);
  EXPECT_EQ(XmlProblem(svg), "");
  EXPECT_EQ(MarkersIn(svg, "before"), 3);
  EXPECT_EQ(MarkersIn(svg, "after"), 3);
  // One arrow per moved point.
  size_t arrows = 0;
  for (size_t at = svg.find("class=\"arrow\""); at != std::string::npos;
       at = svg.find("class=\"arrow\"", at + 1)) {
    ++arrows;
  }
  EXPECT_EQ(arrows, 3u);
  EXPECT_TRUE(Contains(err_, "3 points drawn, 3 moved")) << err_;
}

TEST_F(PlotDiffCommand, PlotRefusesBadOptionsBeforeWriting) {
  const std::string svg_file = out_ + "/bad.svg";
  // Each run is a usage error and creates no file: an unknown view, --shift without --offset, an
  // axis shift with a Cartesian offset, an offset out of range, and a record range beyond the
  // program.
  const std::vector<std::vector<std::string>> runs = {
      {"plot", src_, "--view", "diagonal", "--out", svg_file},
      {"plot", src_, "--shift", "base", "--out", svg_file},
      {"plot", src_, "--shift", "axis", "--offset", "{X 1,Y 0,Z 0,A 0,B 0,C 0}", "--out", svg_file},
      {"plot", src_, "--shift", "base", "--offset", "{X 1e9,Y 0,Z 0,A 0,B 0,C 0}", "--out",
       svg_file},
      {"plot", src_, "--lines", "2-99", "--out", svg_file},
  };
  for (const auto& args : runs) {
    EXPECT_EQ(Run(args), cli::kExitUsage) << args[2];
    EXPECT_FALSE(fs::exists(svg_file)) << args[2];
  }
}

TEST_F(PlotDiffCommand, DiffAgainstItselfIsEqual) {
  // Equal sides print nothing on standard output and exit 0; the summary goes to standard error.
  EXPECT_EQ(Run({"diff", src_, src_}), cli::kExitOk) << err_;
  EXPECT_EQ(out_text_, "");
  EXPECT_TRUE(Contains(err_, "diff: 0 changed, 0 added, 0 removed, 0 motions changed"));
}

TEST_F(PlotDiffCommand, DiffAgainstTheShiftedCopyShowsDeltaXOfTenEverywhere) {
  ASSERT_EQ(Run({"shift", src_, "--mode", "base", "--offset", "{X 10,Y 0,Z 0,A 0,B 0,C 0}", "--out",
                 out_}),
            cli::kExitOk)
      << err_;
  // Exit 1 means the sides differ; it is distinct from a refusal.
  ASSERT_EQ(Run({"diff", src_, out_ + "/SHIFTFIX.src", "--json"}), 1) << err_;
  const nlohmann::json diff = nlohmann::json::parse(out_text_);
  EXPECT_FALSE(diff["equal"].get<bool>());
  // Every Cartesian point and master; the axis values and HOME stay.
  std::vector<std::string> names;
  // Each change carries per-component deltas plus the magnitudes of translation and rotation.
  for (const auto& change : diff["changed"]) {
    names.push_back(change["name"]);
    EXPECT_DOUBLE_EQ(change["dX"].get<double>(), 10.0) << change.dump();
    for (const char* other : {"dY", "dZ", "dA", "dB", "dC", "rotation"}) {
      EXPECT_NEAR(change[other].get<double>(), 0.0, 1e-9) << other << change.dump();
    }
    EXPECT_DOUBLE_EQ(change["translation"].get<double>(), 10.0);
  }
  // The E6AXIS point XP6 and XHOME are not listed, since only Cartesian values moved.
  EXPECT_EQ(names, (std::vector<std::string>{"XP1", "XP2", "XP3", "XP4", "XS3", "XS4", "MP1", "MP3",
                                             "MP4"}));
  EXPECT_TRUE(diff["added"].empty());
  EXPECT_TRUE(diff["removed"].empty());
  EXPECT_TRUE(diff["motions"].empty());

  // Within a tolerance of 10 mm nothing differs.
  EXPECT_EQ(Run({"diff", src_, out_ + "/SHIFTFIX.src", "--tolerance", "10,0.1"}), cli::kExitOk)
      << err_;
}

TEST_F(PlotDiffCommand, DiffListsAddedRemovedPointsAndTurnsAcrossHalfTurns) {
  // MP1 is deleted and XNEW is added before ENDDAT.
  std::string dat =
      ReplaceFirst(test::kShiftDat, "DECL E6POS MP1={X 100,Y 0,Z 0,A 0,B 0,C 0,S 2,T 35}\r\n", "");
  dat = ReplaceFirst(dat, "ENDDAT", "DECL E6POS XNEW={X 1,Y 2,Z 3,A 0,B 0,C 0}\r\nENDDAT");
  ASSERT_EQ(Run({"diff", src_, Version("changed", dat)}), 1) << err_;
  // Plain output lists additions before removals, one name per line.
  EXPECT_EQ(out_text_, "added XNEW\nremoved MP1\n");

  // C 180 and C -180 are one orientation; A 170 to A -170 turns by 20 degrees.
  const std::string half = ReplaceFirst(test::kShiftDat, "A 90,B 0,C 180", "A 90,B 0,C -180");
  // C 180 and C -180 compare equal, so the exit is 0.
  EXPECT_EQ(Run({"diff", src_, Version("half", half)}), cli::kExitOk) << out_text_;
  const std::string a170 =
      ReplaceFirst(test::kShiftDat, "XP1={X 100,Y 0,Z 0,A 0", "XP1={X 100,Y 0,Z 0,A 170");
  const std::string a_170 = ReplaceFirst(a170, "A 170", "A -170");
  ASSERT_EQ(Run({"diff", Version("a", a170), Version("b", a_170), "--json"}), 1);
  const nlohmann::json diff = nlohmann::json::parse(out_text_);
  ASSERT_EQ(diff["changed"].size(), 1u);
  // dA is taken across the half-turn: -170 minus 170 is -340, and that is reported as 20.
  EXPECT_NEAR(diff["changed"][0]["dA"].get<double>(), 20.0, 1e-9);
  EXPECT_NEAR(diff["changed"][0]["rotation"].get<double>(), 20.0, 1e-6);
}

TEST_F(PlotDiffCommand, DiffRefusesBadUsageAndMissingFiles) {
  // --tolerance needs two values, millimetres and degrees, and refuses negatives. A "ctl:" side
  // needs --controller.
  EXPECT_EQ(Run({"diff", src_, src_, "--tolerance", "1"}), cli::kExitUsage);
  EXPECT_EQ(Run({"diff", src_, src_, "--tolerance", "-1,0"}), cli::kExitUsage);
  EXPECT_EQ(Run({"diff", src_, "ctl:SHIFTFIX"}), cli::kExitUsage);
  EXPECT_TRUE(Contains(err_, "needs --controller"));
  // A side that cannot be loaded is no equality.
  EXPECT_EQ(Run({"diff", src_, out_ + "/NOTHERE.src"}), cli::kExitRefused);
  EXPECT_TRUE(Contains(err_, "nothing compared"));
}

}  // namespace
}  // namespace velmora
