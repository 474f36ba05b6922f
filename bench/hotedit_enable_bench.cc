// Enabling the changes of a hot-edit run on a block of 100 circular motions through the
// simulator on loopback (in this process, the server on its own thread): every target point, its
// master and every auxiliary point is written, each after its "$DATAPATH[]". Timed: the enabling
// pass alone. Target: under 30 ms. The cell lies in /dev/shm where there is one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "base/command_env.h"
#include "base/environment.h"
#include "commands/hotedit/hotedit.h"
#include "controller/zintra_comm.h"
#include "controller/zintra_vars.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"
#include "sim/sim_controller.h"
#include "sim/sim_server.h"

namespace {

namespace fs = std::filesystem;
constexpr int kMotions = 100;

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string Pose(int n) {
  return "{X " + std::to_string(1000 + n) + ".0,Y " + std::to_string(n % 7) +
         "0.0,Z 900.0,A 0.0,B 90.0,C 0.0,S 2,T 2,E1 0.0,E2 0.0,E3 0.0,E4 0.0,E5 0.0,E6 0.0}";
}

// CIRC XA<n>, XP<n> with the master MP<n>, n = 1..100.
void BenchProgram(std::string* src, std::string* dat) {
  *src = "DEF HOTBENCH( )\r\n";
  *dat = "DEFDAT HOTBENCH\r\n";
  for (int n = 1; n <= kMotions; ++n) {
    const std::string k = std::to_string(n);
    *src += ";FOLD CIRC A" + k + " P" + k + " Vel=0.2 m/s CPDAT" + k +
            ";%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VCIRC,%P 1:CIRC, 2:A" + k + ", 3:P" + k +
            ", 6:0.2, 8:CPDAT" + k + "\r\nLDAT_ACT=LCPDAT" + k + "\r\nFDAT_ACT=FP" + k +
            "\r\nCIRC XA" + k + ", XP" + k + "\r\n;ENDFOLD\r\n";
    *dat += "DECL E6POS XA" + k + "=" + Pose(2 * n) + "\r\n";
    *dat += "DECL E6POS XP" + k + "=" + Pose(2 * n + 1) + "\r\n";
    *dat += "DECL FDAT FP" + k + "={TOOL_NO 0,BASE_NO 0,IPO_FRAME #BASE}\r\n";
    *dat += "DECL LDAT LCPDAT" + k + "={VEL 0.2,ACC 100.0,APO_DIST 100.0}\r\n";
  }
  for (int n = 1; n <= kMotions; ++n)
    *dat += "DECL E6POS MP" + std::to_string(n) + "=" + Pose(2 * n + 1) + "\r\n";
  *src += "END\r\n";
  *dat += "ENDDAT\r\n";
}

class Loopback {
 public:
  Loopback() {
    std::random_device random;
    // The simulator writes each data-list value to its file at once; on a memory file system
    // the figure is the round trips of the pass, not the disk's.
    const fs::path memory = "/dev/shm";
    const fs::path base = fs::is_directory(memory) ? memory : fs::temp_directory_path();
    root_ = base / ("velmora-bench-" + std::to_string(random()));
    setenv("VELMORA_HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_TEMPLATES_DIR", (root_ / "templates").c_str(), 1);
    velmora::InstallEnvironment(velmora::ReadProcessEnvironment());
    WriteFile(root_ / "home/registry.ini", "");
    WriteFile(root_ / "home/hotedit.ini", "[HOTEDIT]\r\nXTolerance=50\r\nXToleranceTmp=10\r\n");
    BenchProgram(&src_, &dat_);
    WriteFile(root_ / "cell/NOXA/R1/PROGRAM/HOTBENCH.SRC", src_);
    WriteFile(root_ / "cell/NOXA/R1/PROGRAM/HOTBENCH.DAT", dat_);
    std::string reason;
    controller_ = std::make_unique<velmora::sim::SimController>(root_ / "cell");
    controller_->Start(&reason);
    server_ = std::make_unique<velmora::sim::SimServer>(*controller_);
    server_->Listen("127.0.0.1:0", &reason);
    thread_ = std::thread([this] { server_->Run(); });
    client_ = std::make_unique<velmora::cZintraComm>(server_->address());
    client_->Init(&owner_);
    client_->ConnectToZintra("Velmora");
    vars_ = std::make_unique<velmora::ZintraVars>(client_.get());
    velmora::LoadProgramIntoView(program_, view_, env_, dat_, src_);
    program_.ProgramBaseName = "HOTBENCH";
    program_.SrcFileName = "HOTBENCH.SRC";
    env_.controller = vars_.get();
    session_.settings.file = root_ / "home/hotedit.ini";
  }
  ~Loopback() {
    client_.reset();
    server_->Stop();
    thread_.join();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Opens and calculates a BASE correction of the whole block.
  bool Calculated() {
    velmora::HotEditFrame frame;
    velmora::HotEditCalculation calculation;
    const int first = 2, last = program_.LineCount() - 1;
    return velmora::OpenHotEdit(program_, {first, last}, velmora::HotEditMode::kBase, session_,
                                env_, &frame)
               .ok() &&
           velmora::CalculateHotEdit(program_, session_, {"1", "0", "0", "0", "0", "0"}, 0, env_,
                                     &calculation)
               .ok();
  }
  velmora::Outcome Enable() { return velmora::EnableHotEditChanges(program_, session_, env_); }
  void Restore() { velmora::RestoreHotEdit(program_, session_, env_); }
  size_t Points() const { return session_.run.points.size(); }

 private:
  fs::path root_;
  std::string src_, dat_;
  std::unique_ptr<velmora::sim::SimController> controller_;
  std::unique_ptr<velmora::sim::SimServer> server_;
  std::thread thread_;
  velmora::ZintraOwner owner_;
  std::unique_ptr<velmora::cZintraComm> client_;
  std::unique_ptr<velmora::ZintraVars> vars_;
  velmora::CommandEnv env_;
  velmora::Program program_;
  velmora::ViewState view_;
  velmora::HotEditSession session_;
};

void BM_EnableHundredMotionBlock(benchmark::State& state) {
  Loopback loopback;
  for (auto _ : state) {
    state.PauseTiming();
    if (!loopback.Calculated()) {
      state.SkipWithError("the block was not calculated");
      break;
    }
    state.ResumeTiming();
    const bool enabled = loopback.Enable().ok();
    state.PauseTiming();
    loopback.Restore();
    state.ResumeTiming();
    if (!enabled) {
      state.SkipWithError("a value was not written");
      break;
    }
  }
  state.counters["values"] = static_cast<double>(loopback.Points());
}
BENCHMARK(BM_EnableHundredMotionBlock)->Unit(benchmark::kMillisecond);

}  // namespace
