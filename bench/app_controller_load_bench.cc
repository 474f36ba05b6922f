// Opening the largest demo program in the window through the controller: the simulator serves a
// copy of the demo cell on loopback (in this process, on a thread of its own), the window is
// offscreen. Timed from OK (Enter) in the file dialog to the filled and painted view.
#include <benchmark/benchmark.h>

// Built without the desktop application (VELMORA_GUI=OFF) this program has nothing to measure.
#if __has_include(<QApplication>)

#include <QApplication>
#include <QListWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/editor.h"
#include "app/operator_dialogs.h"
#include "app/program_view.h"
#include "base/command_env.h"
#include "base/language.h"
#include "base/paths.h"
#include "controller/zintra_comm.h"
#include "files/sel_dat.h"
#include "offscreen_home.h"
#include "program/program.h"
#include "sim/sim_controller.h"
#include "sim/sim_server.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class NoQuestions : public MessageBoxDialogs {
 public:
  bool AskYesNo(std::string_view, std::string_view) override { return false; }
  Answer AskYesNoCancel(std::string_view, std::string_view) override { return Answer::kNo; }
};

// The simulator on a copy of the demo cell and one window connected to it, for the whole run.
struct Setup {
  Setup() {
    home = bench::MakeOffscreenHome();
    fs::copy(ShareFolder() / "demo" / "cell", home / "cell", fs::copy_options::recursive);
    std::string reason;
    controller = std::make_unique<sim::SimController>(home / "cell");
    controller->Start(&reason);
    server = std::make_unique<sim::SimServer>(*controller);
    server->Listen("127.0.0.1:0", &reason);
    thread = std::thread([this] { server->Run(); });

    static int argc = 1;
    static char name[] = "app_controller_load_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    context = std::make_unique<CommandEnv>(Language::FromEnvironment());
    program = std::make_unique<Program>();
    client = std::make_unique<cZintraComm>(server->address());
    editor = std::make_unique<Editor>(*context, *program, StartSwitches{}, dialogs, 2.25);
    editor->on_end = [] {};
    editor->show();
    editor->EditorLoad(client.get());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Opens largedemo.src as the operator does: the open command, then OK in the dialog; the
  // time runs from OK until the view is filled and its events (the painting) are processed.
  Clock::duration Load() {
    editor->OpenProgram();
    QListWidget* list = editor->file_dialog()->FileListe();
    const auto items = list->findItems(QStringLiteral("largedemo.src"), Qt::MatchFixedString);
    if (items.isEmpty()) return {};
    list->setCurrentItem(items[0]);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    const Clock::time_point start = Clock::now();
    editor->file_dialog()->OkBtn_Click();
    QCoreApplication::processEvents();
    return Clock::now() - start;
  }

  fs::path home;
  std::unique_ptr<sim::SimController> controller;
  std::unique_ptr<sim::SimServer> server;
  std::thread thread;
  std::unique_ptr<QApplication> app;
  NoQuestions dialogs;
  std::unique_ptr<CommandEnv> context;
  std::unique_ptr<Program> program;
  std::unique_ptr<cZintraComm> client;
  std::unique_ptr<Editor> editor;
};

// Lives until the process ends (Qt's own globals go first at exit); its folder is removed then.
fs::path bench_home;
Setup& TheSetup() {
  static Setup* setup = [] {
    auto* s = new Setup;
    bench_home = s->home;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(bench_home, ignored);
    });
    return s;
  }();
  return *setup;
}

void BM_ControllerLoadToFilledView(benchmark::State& state) {
  Setup& s = TheSetup();
  for (auto _ : state) {
    const Clock::duration took = s.Load();
    if (!s.program->loaded() || s.program->LineCount() < 2000) {
      state.SkipWithError("largedemo.src did not load through the controller");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(took).count());
  }
  state.counters["records"] = s.program->LineCount();
}
BENCHMARK(BM_ControllerLoadToFilledView)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The part of the above that is the transfer alone: both files through the controller.
void BM_ControllerReadsThePair(benchmark::State& state) {
  Setup& s = TheSetup();
  for (auto _ : state) {
    std::string src, dat;
    const Clock::time_point start = Clock::now();
    if (!s.client->GetVorraxFile("largedemo.src", src) ||
        !s.client->GetVorraxFile("largedemo.dat", dat)) {
      state.SkipWithError("the controller did not hand out largedemo");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_ControllerReadsThePair)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace velmora

#endif  // __has_include(<QApplication>)
