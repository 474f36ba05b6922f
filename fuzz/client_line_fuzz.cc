// libFuzzer target: one line from the controller met by the client.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault =
      velmora::fuzz::CheckClientLine(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "client_line: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
