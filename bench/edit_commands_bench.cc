// The edit commands on a program near the line table's limit: cleaning a data file in which
// every declaration is used (each name searched in the whole source), and pasting the largest
// clipboard in path order and reversed (new names, declarations appended).
#include <benchmark/benchmark.h>

#include <string>

#include "base/command_env.h"
#include "commands/edit/clean_file.h"
#include "commands/edit/clipboard_commands.h"
#include "lin_fold_program.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"

namespace velmora {
namespace {

constexpr int kFolds = 2800;  // room for one more clipboard in the table

const bench::LinFoldProgram& Large() {
  static const bench::LinFoldProgram program(kFolds, true);
  return program;
}

void BM_CleanFileNothingUnused(benchmark::State& state) {
  CommandEnv context;
  Program program;
  ViewState view;
  LoadProgramIntoView(program, view, context, Large().dat, Large().src);
  for (auto _ : state) benchmark::DoNotOptimize(CleanFile(program, context));
  state.counters["declarations"] = 3 * kFolds;
}
BENCHMARK(BM_CleanFileNothingUnused)->Unit(benchmark::kMillisecond);

void BM_PasteLargestClipboard(benchmark::State& state) {
  const bool reversed = state.range(0) != 0;
  CommandEnv context;
  Program program;
  ViewState view;
  Clipboard clipboard;
  for (auto _ : state) {
    state.PauseTiming();
    LoadProgramIntoView(program, view, context, Large().dat, Large().src);
    CopySections(program, {2, 2 + kMaxClipboardRecords}, clipboard, context);
    view.CurrentLine = kFolds;
    state.ResumeTiming();
    // The view follows the paste as the window's does.
    UpdateView(program, view,
               reversed ? ReversePath(program, {}, view.CurrentLine, clipboard, context)
                        : PasteSections(program, view.CurrentLine, clipboard, context));
  }
}
BENCHMARK(BM_PasteLargestClipboard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
