#pragma once
// The growth of the open-addressing tables the declaration indexes keep: slots found by hash
// and linear probing, a slot in use when `used(slot)` says so.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace velmora {

// Doubles the table (at least 1,024 slots, always a power of two) and places every slot in use
// again by its `hash`.
template <typename Slot, typename Used>
void GrowOpenTable(std::vector<Slot>& slots, Used used) {
  std::vector<Slot> old = std::move(slots);
  slots.assign(std::max<size_t>(1024, old.size() * 2), Slot{});
  const size_t mask = slots.size() - 1;
  for (const Slot& slot : old) {
    if (!used(slot)) continue;
    size_t i = slot.hash & mask;
    while (used(slots[i])) i = (i + 1) & mask;
    slots[i] = slot;
  }
}

}  // namespace velmora
