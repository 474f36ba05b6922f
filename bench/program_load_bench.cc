// Loading and saving the largest program a load accepts: 2999 motion folds, 3000 points with
// master declarations, frame data and PDAT/LDAT motion data.
#include <benchmark/benchmark.h>

#include <string>

#include "base/command_env.h"
#include "program/dat_sections.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"

namespace velmora {
namespace {

// The source has one fold fewer than the data has points, so XP3000 and its frame and motion data
// are declared, but no fold refers to them.
constexpr int kFolds = 2999;
constexpr int kPoints = 3000;

// Spreads points over a grid of 50 columns: i=1 gives X 804.5, Y -400, and i=50 gives X 800, Y
// -399. std::to_string writes six decimals, so X appears as 804.500000.
std::string Position(int i) {
  return "={X " + std::to_string(800 + (i % 50) * 4.5) + ",Y " + std::to_string(-400 + i / 50) +
         ",Z 300.0,A 0.0,B 90.0,C 180.0,S 2,T 35,E1 0.0,E2 0.0,E3 0.0,E4 0.0,E5 0.0,E6 0.0}\r\n";
}

struct MaximumProgram {
  std::string src;
  std::string dat;
  MaximumProgram() {
    src = "&ACCESS RVP\r\n&REL 1\r\nDEF largest( )\r\n";
    for (int i = 1; i <= kFolds; ++i) {
      std::string n = std::to_string(i);
      // Odd folds move PTP with PDAT data and even folds move LIN with LDAT data. The data loop
      // uses the same parity, so fold 3 uses PPDAT3 and fold 4 uses LCPDAT4.
      if (i % 2) {
        src += ";FOLD PTP P" + n + " CONT Vel=100 % PDAT" + n +
               " Tool[1] Base[1];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:P" + n +
               ", 3:C_PTP, 5:100, 7:PDAT" + n + "\r\nPDAT_ACT=PPDAT" + n + "\r\nFDAT_ACT=FP" + n +
               "\r\nBAS (#PTP_DAT,100 )\r\nPTP XP" + n + " C_PTP\r\n;ENDFOLD\r\n";
      } else {
        src += ";FOLD LIN P" + n + " CONT Vel=0.5 m/s CPDAT" + n +
               " Tool[1] Base[1];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VLIN,%P 1:LIN, 2:P" + n +
               ", 3:C_DIS, 5:0.5, 6:CPDAT" + n + "\r\nLDAT_ACT=LCPDAT" + n + "\r\nFDAT_ACT=FP" + n +
               "\r\nBAS (#CP_DAT,0.5 )\r\nLIN XP" + n + " C_DIS\r\n;ENDFOLD\r\n";
      }
    }
    dat = "&ACCESS RVP\r\nDEFDAT  LARGEST\r\n";
    for (int i = 1; i <= kPoints; ++i) {
      std::string n = std::to_string(i);
      dat += "DECL E6POS XP" + n + Position(i);
      dat += "DECL FDAT FP" + n + "={TOOL_NO 1,BASE_NO 1,IPO_FRAME #BASE}\r\n";
      dat += i % 2 ? "DECL PDAT PPDAT" + n + "={VEL 100.0,ACC 100.0,APO_DIST 100.0}\r\n"
                   : "DECL LDAT LCPDAT" + n + "={VEL 0.5,ACC 100.0,APO_DIST 10.0,APO_FAC 50.0}\r\n";
    }
    // Master copies of every point follow all the other declarations, with the same coordinates as
    // their XP counterparts.
    for (int i = 1; i <= kPoints; ++i) dat += "DECL E6POS MP" + std::to_string(i) + Position(i);
    dat += "ENDDAT\r\n";
  }
};

// Built once on first call and shared by both benchmarks, so the program text is assembled only
// once per run.
const MaximumProgram& Maximum() {
  static const MaximumProgram program;
  return program;
}

void BM_LoadProgramIntoView(benchmark::State& state) {
  CommandEnv context;
  Program program;
  ViewState view;
  // The same program and view are reused, so each iteration reloads over the state left by the
  // previous one. A refusal is reported through SkipWithError.
  for (auto _ : state) {
    if (!LoadProgramIntoView(program, view, context, Maximum().dat, Maximum().src))
      state.SkipWithError("refused");
    benchmark::DoNotOptimize(view.ViewText.data());
  }
  // Reports the line count after the last load.
  state.counters["records"] = program.LineCount();
}
BENCHMARK(BM_LoadProgramIntoView)->Unit(benchmark::kMillisecond);

void BM_BuildSrcAndDatText(benchmark::State& state) {
  CommandEnv context;
  Program program;
  ViewState view;
  // Loaded once outside the loop, so only writing the source and data texts is timed.
  LoadProgramIntoView(program, view, context, Maximum().dat, Maximum().src);
  for (auto _ : state) {
    std::string src = BuildSrcText(program);
    std::string dat = BuildDatText(program);
    benchmark::DoNotOptimize(src.data());
    benchmark::DoNotOptimize(dat.data());
  }
}
BENCHMARK(BM_BuildSrcAndDatText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
