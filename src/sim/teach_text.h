#pragma once
// The program text a teach writes: a motion fold of the TP_BASIS inline form (PTP or LIN) on a
// new point P<n>, and its declarations in the data list (the point, its frame data and its
// motion data), as the operator's inline form would.
#include <string>
#include <string_view>

namespace velmora::sim {

struct TaughtMotion {
  std::string kind;      // "PTP" or "LIN"
  std::string position;  // the point's aggregate, "{X ..,Y ..,Z ..,A ..,B ..,C ..,S ..,T ..}"
  int tool = 1;
  int base = 0;
};

// Where the fold goes: into the first fold whose header line holds `fold` (before its own
// ";ENDFOLD", folds nested in it skipped), else before line `line` (1-based), else before the
// program's END line.
struct TeachPlace {
  std::string fold;
  int line = 0;
};

// The smallest n from 1 on that the data text declares no point "XP<n>" for.
int NextPointNumber(std::string_view data);

// Inserts the motion into both texts (CR LF line ends). False, with the texts unchanged and the
// reason, when the place is not found or the data text has no ENDDAT line.
bool InsertTaughtMotion(const TaughtMotion& motion, const TeachPlace& place, std::string* source,
                        std::string* data, std::string* reason);

}  // namespace velmora::sim
