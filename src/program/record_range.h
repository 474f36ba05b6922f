#pragma once
// A run of records of the line table, both ends included: what a command acts on.

namespace velmora {

struct RecordRange {
  int first = 0;
  int last = -1;  // inclusive; empty when last < first
  bool empty() const { return last < first; }
  int count() const { return empty() ? 0 : last - first + 1; }
};

}  // namespace velmora
