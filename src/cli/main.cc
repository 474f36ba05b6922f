#include <malloc.h>

#include <iostream>

#include "base/environment.h"
#include "cli/subcommands.h"

int main(int argc, char** argv) {
  // A run copies whole program texts several times. Served from the heap, the memory of one copy
  // is reused for the next; mapped afresh each time (glibc's default for blocks above 128 KiB),
  // every copy costs a page fault per page. A short-lived process gives nothing back anyway.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  mallopt(M_TOP_PAD, 16 * 1024 * 1024);
  std::ios::sync_with_stdio(false);
  velmora::InstallEnvironment(velmora::ReadProcessEnvironment());
  return velmora::cli::RunCli(argc, argv, std::cout, std::cerr);
}
