// Runs the real velmora-cli binary on fixture programs.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/command_env.h"
#include "base/strings.h"
#include "program/dat_sections.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"
#include "support/test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;

// The fixture folder, built by pasting the VELMORA_TEST_DATA macro string to the relative part.
// Loaded reads the same Station_A pair that the CLI runs on.
const fs::path kPrograms = VELMORA_TEST_DATA "/programs";

// The result of one velmora-cli run: the exit code taken from the shell's wait status, and the
// full bytes of stdout and stderr.
struct CliRun {
  int exit_code;
  std::string out, err;
};

class VelmoraCli : public ::testing::Test {
 protected:
  // Runs velmora-cli with `args` (already quoted) in a fresh program folder.
  CliRun Cli(const std::string& args) {
    // Both streams are redirected to files in the temp folder and read back after the run, so
    // stdout and stderr are captured separately and completely.
    const fs::path out = temp_.path() / "stdout", err = temp_.path() / "stderr";
    // VELMORA_HOME points into the temp dir and VELMORA_LANG is fixed to en, so the English
    // message texts compared below do not depend on the caller's environment. `args` is inserted
    // unquoted, so callers wrap paths with Quoted.
    std::string command = "VELMORA_HOME='" + (temp_.path() / "home").string() +
                          "' VELMORA_LANG=en '" VELMORA_BINARY_DIR "/src/cli/velmora-cli' " + args +
                          " >'" + out.string() + "' 2>'" + err.string() + "'";
    // std::system runs the command through the shell and returns a wait status, not the exit code
    // itself.
    int status = std::system(command.c_str());
    // A run that did not exit normally, for example one killed by a signal, is reported as -1,
    // which no test expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
  }
  // Single quotes keep a path that contains spaces as one shell argument.
  std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

  TempDir temp_;
};

// The fixture as the library loads it.
struct Loaded {
  CommandEnv context;
  Program program;
  ViewState view;
  // Loads the fixture in process, giving the view text and Program that the CLI's output is
  // compared with. The data file is read here as station_a.DAT, while the CLI gets only the .src
  // path.
  Loaded() {
    LoadProgramIntoView(program, view, context, ReadBytes(kPrograms / "station_a.DAT"),
                        ReadBytes(kPrograms / "Station_A.src"));
  }
};

// What a disk save writes: the text line by line with CR LF, without empty lines.
std::string WrittenByLines(const std::string& text) {
  // The loop walks the text plus a trailing CR, so a last line without a break is still flushed. A
  // CR or LF ends the current line and empty lines are dropped, so a CR LF pair counts as one
  // break: "A\r\n\r\nB" gives "A\r\nB\r\n".
  std::string out, line;
  for (char c : text + "\r") {
    if (c == '\r' || c == '\n') {
      if (!line.empty()) out += line + "\r\n";
      line.clear();
    } else {
      line += c;
    }
  }
  return out;
}

TEST_F(VelmoraCli, ViewPrintsTheViewTextExactly) {
  CliRun run = Cli("view --plain " + Quoted(kPrograms / "Station_A.src"));
  EXPECT_EQ(run.exit_code, 0);
  // stdout must equal the library's view text byte for byte, and stderr must carry only the load
  // message.
  EXPECT_EQ(run.out, Loaded().view.ViewText);
  EXPECT_EQ(run.err, "[010] Load: OK\n");
}

TEST_F(VelmoraCli, RecordsPrintsEveryFieldAsJson) {
  CliRun run = Cli("records " + Quoted(kPrograms / "Station_A.src"));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  nlohmann::json json = nlohmann::json::parse(run.out);
  // "n" is 1-based, so index 5 holds record 6.
  ASSERT_EQ(json["records"].size(), 12u);
  const nlohmann::json& header = json["records"][0];
  EXPECT_EQ(header["n"], 1);
  // The non-ASCII header text must reach the JSON unchanged.
  EXPECT_NE(header["Text"].get<std::string>().find("Pr\u00fcfstand 45\u00b0"), std::string::npos);
  const nlohmann::json& ptp = json["records"][5];
  EXPECT_EQ(ptp["n"], 6);
  EXPECT_EQ(ptp["Point1Name"], "XP1");
  EXPECT_EQ(ptp["MotionType"], 1);
  EXPECT_EQ(ptp["MotionNo"], 2);
  EXPECT_EQ(ptp["FoldKind"], "MOVE");
  EXPECT_EQ(ptp["IsMotion"], true);
  EXPECT_EQ(ptp["Pos1"], nlohmann::json::array({100.0, 200.0, 300.0, 10.0, 20.0, 30.0}));
  EXPECT_EQ(ptp["MasterName1"], "MP1");
  // Every field named here must be present in the motion record, including those whose values are
  // not checked.
  for (const char* field :
       {"Text",       "Point1Decl",  "MotionData",  "Point2Decl",     "MotionData2",
        "MotionNo",   "Point1Name",  "Point2Name",  "MotionDataName", "Syntax",
        "FoldTitle",  "FoldKind",    "ViewStart",   "ViewLength",     "Parsed",
        "Modified",   "IsMotion",    "TechCommand", "MotionType",     "Pos1",
        "MasterPos1", "MasterDecl1", "MasterDecl2", "MasterName1",    "MasterName2"}) {
    EXPECT_TRUE(ptp.contains(field)) << field;
  }
  // Text after ENDDAT is kept as its own section, with its CR LF line ends.
  EXPECT_EQ(json["sections"]["DatTail"], "ENDDAT\r\n; kept after ENDDAT\r\n");
  EXPECT_NE(json["sections"]["DatOther"].get<std::string>().find("f\u00fcr Station"),
            std::string::npos);
  // A successful load gives exactly one message, numbered "010" as in the view test's stderr.
  ASSERT_EQ(json["messages"].size(), 1u);
  EXPECT_EQ(json["messages"][0]["number"], "010");
}

TEST_F(VelmoraCli, SaveWritesThePairLineByLine) {
  const fs::path out = temp_.path() / "out";
  // The pair is written to the --out folder under the source's base name, and the data file comes
  // out as .dat although the input is .DAT.
  CliRun run = Cli("save " + Quoted(kPrograms / "Station_A.src") + " --out " + Quoted(out));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  Loaded loaded;
  // The expected bytes come from the library's builders passed through WrittenByLines, that is, CR
  // LF ends with no empty lines.
  EXPECT_EQ(ReadBytes(out / "Station_A.src"), WrittenByLines(BuildSrcText(loaded.program)));
  EXPECT_EQ(ReadBytes(out / "Station_A.dat"), WrittenByLines(BuildDatText(loaded.program)));
  EXPECT_NE(run.err.find("[020] "), std::string::npos);
}

TEST_F(VelmoraCli, SaveOfALineFeedProgramWritesCrLf) {
  std::string src = ReadBytes(kPrograms / "Station_A.src");
  std::string dat = ReadBytes(kPrograms / "station_a.DAT");
  // Turns every CR LF into LF, so the copied pair uses bare line feeds.
  auto lf = [](std::string text) { return ReplaceAll(text, "\r\n", "\n"); };
  temp_.Write("in/Station_A.src", lf(src));
  // The data file name is in upper case, unlike the fixture's.
  temp_.Write("in/STATION_A.DAT", lf(dat));
  const fs::path out = temp_.path() / "out";
  CliRun run =
      Cli("save " + Quoted(temp_.path() / "in" / "Station_A.src") + " --out " + Quoted(out));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  Loaded loaded;
  // The expectation is built from the CR LF fixture, so the LF input must give the same written
  // bytes.
  EXPECT_EQ(ReadBytes(out / "Station_A.src"), WrittenByLines(BuildSrcText(loaded.program)));
}

TEST_F(VelmoraCli, SaveOfAMakroWithoutDataFileWritesNoDataFile) {
  // A source whose name starts with MAKRO and that has no data file next to it; its LF input is
  // expected back with CR LF.
  temp_.Write("in/MAKRO_TIP.src", "DEF MAKRO_TIP( )\nWAIT SEC 1\nEND\n");
  const fs::path out = temp_.path() / "out";
  CliRun run =
      Cli("save " + Quoted(temp_.path() / "in" / "MAKRO_TIP.src") + " --out " + Quoted(out));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadBytes(out / "MAKRO_TIP.src"), "DEF MAKRO_TIP( )\r\nWAIT SEC 1\r\nEND\r\n");
  EXPECT_FALSE(fs::exists(out / "MAKRO_TIP.dat"));
}

TEST_F(VelmoraCli, RefusalsAndUsageErrors) {
  // Lonely has no data file and is refused; makro_tool, with a lower-case prefix, loads without
  // one.
  temp_.Write("alone/Lonely.src", "DEF Lonely( )\r\nEND\r\n");
  temp_.Write("alone/makro_tool.src", "DEF makro_tool( )\r\nEND\r\n");
  std::string too_long = "DEF big( )\r\n";
  // big.src gets 3001 lines; its case expects a refusal whose error text contains 3000.
  for (int i = 0; i < 3000; ++i) too_long += "A=1\r\n";
  temp_.Write("alone/big.src", too_long);
  temp_.Write("alone/big.dat", "DEFDAT big\r\nENDDAT\r\n");
  struct Case {
    std::string args;
    int exit_code;
    std::string err_part;
  } cases[] = {
      {"view " + Quoted(temp_.path() / "alone" / "Lonely.src"), 1,
       "[999] Editor: No data file (.dat) found"},
      {"view " + Quoted(temp_.path() / "alone" / "makro_tool.src"), 0, "[010] "},
      {"view " + Quoted(temp_.path() / "alone" / "big.src"), 1, "3000"},
      {"view " + Quoted(temp_.path() / "alone" / "none.src"), 1, "[999] "},
      {"", 2, ""},
      {"frobnicate", 2, ""},
      {"view", 2, ""},
      {"save " + Quoted(kPrograms / "Station_A.src"), 2, "--out"},
      {"--help", 0, ""},
  };
  // Exit code 2 marks usage errors: no arguments, an unknown subcommand, view without a file, and
  // save without --out.
  for (const Case& c : cases) {
    CliRun run = Cli(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.err;
    // An empty err_part is found in any string, so those cases check only the exit code.
    EXPECT_NE(run.err.find(c.err_part), std::string::npos) << c.args << "\n" << run.err;
    if (c.exit_code == 1) {
      // A refused load prints nothing on stdout.
      EXPECT_EQ(run.out, "") << c.args;
    }
  }
}

TEST_F(VelmoraCli, HelpListsTheSubcommands) {
  CliRun run = Cli("--help");
  // The help text goes to stdout and names each subcommand.
  for (const char* name : {"view", "records", "save"}) {
    EXPECT_NE(run.out.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace velmora
