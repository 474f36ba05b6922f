#pragma once
// The taught reference points of a reference program and the displacement they give. The points
// at the old place are the motions taught into the first teach fold (or before the second), the
// points at the new place those taught into the second teach fold (or after it); folds nested in
// folds are read as such. Each point must be a complete Cartesian declaration of the reference
// program's own data file, and all of them must share one tool and one base. Frames follow
// geometry/frame.h.
#include <string>
#include <string_view>
#include <vector>

#include "commands/refshift/reference_program.h"
#include "geometry/frame.h"

namespace velmora {

struct CommandEnv;

struct ReferencePoint {
  std::string name;
  Frame value;  // as declared: in its base
  Frame world;  // the base frame applied
  int tool = -1;
  int base = -1;
};

struct ReferencePoints {
  std::vector<ReferencePoint> old_place;  // as many as the variant needs
  std::vector<ReferencePoint> new_place;
};

// `ReadReferencePoints` on the reference program's texts. The frame of a base above 0 is read
// from the controller (env.controller, "BASE_DATA[n]"). False, listed ("NotEnoughRefPoints",
// mixed tools or bases, an unreadable base), when the points cannot be used.
bool ReadReferencePoints(std::string_view source, std::string_view data, ReferenceVariant variant,
                         CommandEnv& env, ReferencePoints* points);

// `ComputeReferenceOffset`: for two points the translation from the old to the new one, as a
// position text "{X dx,Y dy,Z dz,A 0,B 0,C 0}"; for six the old and the new reference frame
// spanned by each trio, "S|T". Empty, listed, when a trio spans no frame (points coincident or
// on one line).
std::string ComputeReferenceOffset(const ReferencePoints& points, ReferenceVariant variant,
                                   CommandEnv& env);

// The text the reference shift's message lines carry: the File menu's tail, the variant and
// "Shift", separated by blanks.
std::string ReferenceShiftText(const CommandEnv& env, ReferenceVariant variant);

}  // namespace velmora
