// velmora-cli save of the largest program a load accepts (scripts/make-large-demo: 2999 lines,
// 3000 points and masters), timed as a whole process: start, load, save of both files, exit.
// The counter "child_cpu_ms" is the process's own user + system time per run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path root;
  Folder() {
    root = fs::temp_directory_path() / ("velmora-cli-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "in");
    fs::create_directories(root / "out");
    const std::string make =
        "'" VELMORA_SHARE_DIR "/scripts/make-large-demo' '" + (root / "in").string() + "'";
    if (std::system(make.c_str()) != 0) root.clear();
    setenv("VELMORA_HOME", (root / "home").c_str(), 1);
    setenv("XDG_TEMPLATES_DIR", (root / "templates").c_str(), 1);
  }
  ~Folder() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
};

// Runs the command and waits for it; false when it could not start or did not exit with 0.
bool Run(const std::vector<std::string>& args, double* cpu_seconds) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid) return false;
  *cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CliSaveLargestProgram(benchmark::State& state) {
  static Folder folder;
  if (folder.root.empty()) {
    state.SkipWithError("scripts/make-large-demo failed");
    return;
  }
  const std::vector<std::string> args = {VELMORA_CLI_BINARY, "save",
                                         (folder.root / "in" / "largedemo.src").string(), "--out",
                                         (folder.root / "out").string()};
  double cpu_total = 0;
  for (auto _ : state) {
    double cpu = 0;
    if (!Run(args, &cpu)) {
      state.SkipWithError("velmora-cli save failed");
      return;
    }
    cpu_total += cpu;
  }
  state.counters["child_cpu_ms"] =
      benchmark::Counter(cpu_total * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CliSaveLargestProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
