// TCP adjustment of a whole cell on disk: 100 programs of 3000 source lines, their points on
// tools 1-4 and bases 0-3; the scan and the execution (tool 1 re-measured), each on a fresh copy.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/command_env.h"
#include "base/environment.h"
#include "base/textfile.h"
#include "commands/adjust/adjust_files.h"
#include "commands/adjust/adjust_scan.h"
#include "commands/adjust/config_tables.h"
#include "commands/adjust/execute_adjust.h"

namespace velmora {
namespace {
namespace fs = std::filesystem;

constexpr int kPrograms = 100;
// Each fold gives four source lines and two data declarations, an E6POS and an FDAT.
constexpr int kFolds = 749;  // 4 lines each, with the DEF, END and two comment lines: 3000

// This text is written to disk as $CONFIG.DAT and is also parsed into the ConfigTables of each
// run, so the disk and the tables describe the same cell.
const std::string kConfig =
    "DEFDAT $CONFIG PUBLIC\r\nDECL GLOBAL INT MAX_TOOL=16\r\nDECL GLOBAL INT MAX_BASE=16\r\n"
    "TOOL_DATA[1]={X 0.0,Y 0.0,Z 250.0,A 0.0,B 0.0,C 0.0}\r\n"
    "TOOL_DATA[2]={X 10.0,Y 0.0,Z 200.0,A 0.0,B 0.0,C 0.0}\r\n"
    "TOOL_DATA[3]={X 0.0,Y 20.0,Z 180.0,A 0.0,B 0.0,C 0.0}\r\n"
    "TOOL_DATA[4]={X 0.0,Y 0.0,Z 120.0,A 90.0,B 0.0,C 0.0}\r\n"
    "TOOL_TYPE[1]=#BASE\r\nTOOL_TYPE[2]=#BASE\r\nTOOL_TYPE[3]=#BASE\r\nTOOL_TYPE[4]=#BASE\r\n"
    "BASE_DATA[1]={X 800.0,Y 0.0,Z 0.0,A 0.0,B 0.0,C 0.0}\r\n"
    "BASE_DATA[2]={X 0.0,Y 500.0,Z 0.0,A 90.0,B 0.0,C 0.0}\r\n"
    "BASE_DATA[3]={X 0.0,Y -500.0,Z 100.0,A 0.0,B 0.0,C 0.0}\r\n"
    "BASE_TYPE[1]=#BASE\r\nBASE_TYPE[2]=#BASE\r\nBASE_TYPE[3]=#BASE\r\nENDDAT\r\n";

// Removes the folder first, so every call leaves one $CONFIG.DAT and one SRC/DAT pair per program,
// with none of a previous run's changes.
void WriteCell(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  WriteBytesAtomically(folder / "$CONFIG.DAT", kConfig);
  for (int p = 0; p < kPrograms; ++p) {
    const std::string name = "CELL" + std::to_string(p);
    std::string src = "DEF " + name + "( )\r\n; generated\r\n; " + name + "\r\n";
    std::string dat = "DEFDAT " + name + "\r\n";
    for (int i = 1; i <= kFolds; ++i) {
      const std::string n = std::to_string(i);
      // Tool cycles 2, 3, 4, 1 and base steps every four folds through 0 to 3: i = 1 gives Tool 2,
      // Base 0; i = 4 gives Tool 1, Base 1; i = 16 gives Tool 1, Base 0 again.
      const int tool = i % 4 + 1, base = (i / 4) % 4;
      src += ";FOLD LIN P" + n + " Vel=2 m/s CPDAT1 Tool[" + std::to_string(tool) + "] Base[" +
             std::to_string(base) + "];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VLIN,%P 1:LIN, 2:P" +
             n + "\r\nFDAT_ACT=FP" + n + "\r\nLIN XP" + n + "\r\n;ENDFOLD\r\n";
      // The coordinates vary per point: i = 7 gives X 607.5 and Y -11.25.
      dat += "DECL E6POS XP" + n + "={X " + std::to_string(600 + i % 100) + ".5,Y " +
             std::to_string(i % 37 - 18) +
             ".25,Z 400.0,A 10.0,B 80.0,C 170.0,S 2,T 35,E1 0.0,"
             "E2 0.0,E3 0.0,E4 0.0,E5 0.0,E6 0.0}\r\n";
      dat += "DECL FDAT FP" + n + "={TOOL_NO " + std::to_string(tool) + ",BASE_NO " +
             std::to_string(base) + ",IPO_FRAME #BASE}\r\n";
    }
    WriteBytesAtomically(folder / (name + ".SRC"), src + "END\r\n");
    WriteBytesAtomically(folder / (name + ".DAT"), dat + "ENDDAT\r\n");
  }
}

void BM_AdjustCellOnDisk(benchmark::State& state) {
  const fs::path root =
      fs::temp_directory_path() / ("velmora-adjust-bench-" + std::to_string(getpid()));
  // The environment from before the override is kept here and reinstalled at the end.
  auto environment = ReadProcessEnvironment();
  setenv("XDG_TEMPLATES_DIR", (root / "templates").c_str(), 1);
  InstallEnvironment(ReadProcessEnvironment());
  const fs::path cell = root / "cell";
  size_t points = 0;
  for (auto _ : state) {
    // The cell is rewritten untimed because the execution changes the files the next scan reads.
    state.PauseTiming();
    WriteCell(cell);
    state.ResumeTiming();
    CommandEnv env;
    ConfigTables tables(kConfig);
    env.controller = &tables;
    AdjustFiles files(env, cell);
    AdjustScan scan;
    if (!ScanCell(AdjustMode::kTcp, files, env, {}, scan).ok()) state.SkipWithError("scan");
    // Every program has Tool[1] on folds 3, 7, 11 and so on, so all 100 programs are expected
    // among those the scan lists for 1.
    AdjustRequest request{AdjustMode::kTcp, 1, 1, "{X 0.5,Y -0.2,Z 252,A 0.1,B 0,C 0}",
                          ProgramsUsing(scan, 1)};
    AdjustReport report;
    if (!ExecuteTcpBaseAdjust(request, files, env, {}, &report).ok()) state.SkipWithError("run");
    // Reset on each iteration so the counter reports the points of the last run alone.
    points = 0;
    for (const ProgramChange& change : report.programs) points += change.points;
  }
  state.counters["points"] = static_cast<double>(points);
  fs::remove_all(root);
  InstallEnvironment(environment);
}
// The run is fixed at three iterations, since each one writes 200 files.
BENCHMARK(BM_AdjustCellOnDisk)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velmora
