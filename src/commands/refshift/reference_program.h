#pragma once
// The reference programs the operator runs on the controller to teach the reference points of
// a reference-point shift: "REF_2POINT" (one point at the old place, one at the new) and
// "REF_6POINT" (three points spanning the old base, three spanning the new). Each holds two
// comment folds, the teach folds, that the points are taught into: the first for the old place,
// the second for the new.
#include <string>
#include <string_view>

namespace velmora {

enum class ReferenceVariant { kTwoPoint, kSixPoint };

// "REF_2POINT" or "REF_6POINT".
std::string ReferenceProgramName(ReferenceVariant variant);
// How many points each place needs: 1 or 3.
int PointsPerPlace(ReferenceVariant variant);

// `BuildReferenceSource`, `BuildReferenceData`: the texts of a fresh reference program, CR LF
// line ends, each ending with one.
std::string BuildReferenceSource(ReferenceVariant variant);
std::string BuildReferenceData(ReferenceVariant variant);

// Whether the controller's answer for the selected robot program ("$PRO_NAME1[]", the name in
// quotes or plain, any letter case) names the variant's reference program itself, not merely a
// program whose name contains it.
bool IsReferenceProgramSelected(std::string_view pro_name_answer, ReferenceVariant variant);

}  // namespace velmora
