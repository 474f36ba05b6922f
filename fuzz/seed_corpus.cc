// Writes the seed corpus of every fuzz target: seed_corpus OUT_DIR ROOT... (one folder per
// target, one file per seed). The pairs come from our own programs below the roots.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_checks.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: seed_corpus OUT_DIR ROOT...\n");
    return 2;
  }
  namespace fs = std::filesystem;
  using namespace velmora::fuzz;
  std::vector<std::string> roots(argv + 2, argv + argc);
  auto pairs = SeedPairs(roots, 256 * 1024);
  const std::pair<const char*, std::vector<std::string>> targets[] = {
      {"pair_load_save", pairs},
      {"aggregate", SeedAggregates(pairs)},
      {"client_line", SeedClientLines()},
      {"sim_request", SeedSimRequests()},
  };
  for (const auto& [name, seeds] : targets) {
    fs::path dir = fs::path(argv[1]) / name;
    fs::create_directories(dir);
    for (size_t i = 0; i < seeds.size(); ++i) {
      std::ofstream(dir / ("seed-" + std::to_string(i)), std::ios::binary) << seeds[i];
    }
    std::printf("%s: %zu seeds\n", name, seeds.size());
  }
  return 0;
}
