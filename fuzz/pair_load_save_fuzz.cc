// libFuzzer target: a program pair loaded and written back (input: data file, separator, source).
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view dat, src;
  velmora::fuzz::SplitPair(input, &dat, &src);
  std::string fault = velmora::fuzz::CheckPairLoadSave(dat, src);
  if (!fault.empty()) {
    std::fprintf(stderr, "pair load and save: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
