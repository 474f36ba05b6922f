// libFuzzer target: one request line met by the simulator.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault =
      velmora::fuzz::CheckSimRequest(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "sim_request: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
