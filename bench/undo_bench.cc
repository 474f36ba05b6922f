// Undo on a program near the line table's limit: what recording a step costs a command (a
// delete at the top, the view rebuilt, every record behind it moved), and one undo and redo of
// that step.
#include <benchmark/benchmark.h>

#include <string>

#include "base/command_env.h"
#include "commands/edit/clipboard_commands.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"

namespace velmora {
namespace {

constexpr int kFolds = 2900;

struct LargeProgram {
  std::string src = "DEF large( )\r\n";
  std::string dat = "DEFDAT  LARGE\r\n";
  LargeProgram() {
    for (int i = 1; i <= kFolds; ++i) {
      const std::string n = std::to_string(i);
      src += ";FOLD LIN P" + n + " CONT Vel=0.5 m/s CPDAT" + n +
             " Tool[1] Base[1];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VLIN,%P 1:LIN, 2:P" + n +
             ", 3:C_DIS, 5:0.5, 6:CPDAT" + n + "\r\nLDAT_ACT=LCPDAT" + n + "\r\nFDAT_ACT=FP" + n +
             "\r\nLIN XP" + n + " C_DIS\r\n;ENDFOLD\r\n";
      dat += "DECL E6POS XP" + n + "={X " + std::to_string(i) +
             ",Y 0,Z 300,A 0,B 90,C 180,S 2,T 35,E1 0,E2 0,E3 0,E4 0,E5 0,E6 0}\r\n";
      dat += "DECL FDAT FP" + n + "={TOOL_NO 1,BASE_NO 1,IPO_FRAME #BASE}\r\n";
      dat += "DECL LDAT LCPDAT" + n + "={VEL 0.5,ACC 100.0,APO_DIST 10.0}\r\n";
    }
    src += "END\r\n";
    dat += "ENDDAT\r\n";
  }
};

const LargeProgram& Large() {
  static const LargeProgram program;
  return program;
}

// Arg 0: the delete alone; arg 1: the delete in an undo step.
void BM_DeleteTopRecord(benchmark::State& state) {
  const bool in_step = state.range(0) != 0;
  CommandEnv context;
  Program program;
  ViewState view;
  for (auto _ : state) {
    state.PauseTiming();
    LoadProgramIntoView(program, view, context, Large().dat, Large().src);
    state.ResumeTiming();
    if (in_step) program.BeginStep("Delete");
    UpdateView(program, view, DeleteSections(program, {2, 2}, 2, context));
    if (in_step) program.EndStep();
  }
}
BENCHMARK(BM_DeleteTopRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UndoRedoDelete(benchmark::State& state) {
  CommandEnv context;
  Program program;
  ViewState view;
  LoadProgramIntoView(program, view, context, Large().dat, Large().src);
  program.BeginStep("Delete");
  UpdateView(program, view, DeleteSections(program, {2, 2}, 2, context));
  program.EndStep();
  for (auto _ : state) {
    program.Undo();
    program.Redo();
  }
}
BENCHMARK(BM_UndoRedoDelete)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
