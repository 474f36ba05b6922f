// Undo on a program near the line table's limit: what recording a step costs a command (a
// delete at the top, the view rebuilt, every record behind it moved), and one undo and redo of
// that step.
#include <benchmark/benchmark.h>

#include <string>

#include "base/command_env.h"
#include "commands/edit/clipboard_commands.h"
#include "lin_fold_program.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"

namespace velmora {
namespace {

constexpr int kFolds = 2900;

const bench::LinFoldProgram& Large() {
  static const bench::LinFoldProgram program(kFolds, false);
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
