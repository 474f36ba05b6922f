#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include <iostream>

#include "base/environment.h"
#include "cli/subcommands.h"

namespace {

// Grows the heap by its top pad at once and asks for transparent huge pages there (where the
// system gives them on request): a run over a large program touches some megabytes, and a fault
// per 2 MiB costs far less than a fault per 4 KiB page. Nothing changes where the system says no.
void AdviseHugePagesForHeap() {
  constexpr uintptr_t kPage = 4096;
  const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
  void* volatile block = malloc(1024 * 1024);  // volatile: the compiler may not drop the pair
  free(block);
  const uintptr_t after = reinterpret_cast<uintptr_t>(sbrk(0));
  const uintptr_t begin = (before + kPage - 1) & ~(kPage - 1);
  if (before == static_cast<uintptr_t>(-1) || after <= begin) return;
  madvise(reinterpret_cast<void*>(begin), after - begin, MADV_HUGEPAGE);
}

}  // namespace

int main(int argc, char** argv) {
  // A run copies whole program texts several times. Served from the heap, the memory of one copy
  // is reused for the next; mapped afresh each time (glibc's default for blocks above 128 KiB),
  // every copy costs a page fault per page. A short-lived process gives nothing back anyway.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  mallopt(M_TOP_PAD, 16 * 1024 * 1024);
  AdviseHugePagesForHeap();
  std::ios::sync_with_stdio(false);
  velmora::InstallEnvironment(velmora::ReadProcessEnvironment());
  return velmora::cli::RunCli(argc, argv, std::cout, std::cerr);
}
