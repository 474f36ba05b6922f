// The path view of the largest demo program (largedemo): collecting its points and path, and
// drawing the whole picture offscreen at the size the window gives the view (2.25 scale).
#include <benchmark/benchmark.h>

// Built without the desktop application (VELMORA_GUI=OFF) this program has nothing to measure.
#if __has_include(<QApplication>)

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/path_view.h"
#include "base/command_env.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "commands/pathview/path_points.h"
#include "offscreen_home.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"

namespace velmora {
namespace {

struct Picture {
  Picture() {
    home = bench::MakeOffscreenHome();
    static int argc = 1;
    static char name[] = "app_path_view_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    const auto demo = ShareFolder() / "demo" / "cell" / "NOXA" / "R1" / "PROGRAM";
    LoadProgramIntoView(program, view_state, context, ReadTextFile(demo / "largedemo.dat"),
                        ReadTextFile(demo / "largedemo.src"));
    view = std::make_unique<PathView>(nullptr);
    view->resize(670, 675);  // 4470 x 4500 twips at scale 2.25
    view->SetPath(CollectPath(program, {}));
  }
  ~Picture() {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }

  std::filesystem::path home;
  std::unique_ptr<QApplication> app;
  CommandEnv context;
  Program program;
  ViewState view_state;
  std::unique_ptr<PathView> view;
};

Picture& ThePicture() {
  static Picture* picture = new Picture;
  return *picture;
}

void BM_CollectLargestPath(benchmark::State& state) {
  Picture& p = ThePicture();
  size_t points = 0;
  for (auto _ : state) {
    PathModel path = CollectPath(p.program, {});
    points = path.points.size();
    benchmark::DoNotOptimize(path);
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_CollectLargestPath)->Unit(benchmark::kMillisecond);

// One full paint of the view, as a turn or a zoom causes it.
void BM_DrawLargestPath(benchmark::State& state) {
  Picture& p = ThePicture();
  QImage image(p.view->size(), QImage::Format_ARGB32_Premultiplied);
  int turn = 0;
  for (auto _ : state) {
    p.view->Turn((++turn % 2) ? 15 : -15, 0);
    p.view->render(&image);
  }
  state.counters["points"] = static_cast<double>(p.view->path().points.size());
}
BENCHMARK(BM_DrawLargestPath)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

#endif  // __has_include(<QApplication>)
