/*
 * Computes the centre of the circle through three points, after rejecting coincident points (under
 * 0.01 mm) and near-collinear triples; each rejection adds a message and returns its code.
 */
#include "geometry/circle.h"

#include "base/command_env.h"
#include "base/message_numbers.h"

namespace velmora {
namespace {

constexpr double kCoincident = 0.01;  // mm
constexpr double kStraightSine = 0.01;

std::string Fail(const char* code, CommandEnv& context) {
  context.AddMessage(context.AssistantText("HotEdit"), msg::kGeometryError,
                     context.AssistantText(code));
  return code;
}

}  // namespace

std::string CircleCentre(const Vec3& start, const Vec3& aux, const Vec3& target, Vec3& centre,
                         CommandEnv& context) {
  Vec3 u = start - aux, v = target - aux, w = start - target;
  Vec3 n = VectorProduct(u, v);
  double lu = vecnorm(u), lv = vecnorm(v), ln = vecnorm(n);
  if (vecnorm(w) < kCoincident) return Fail(kCircleStartIsTarget, context);
  if (lu < kCoincident) return Fail(kCircleStartIsAux, context);
  if (lv < kCoincident) return Fail(kCircleAuxIsTarget, context);
  if (kStraightSine * lu * lv >= ln) return Fail(kCircleIsLine, context);
  double uv = skalprod(u, v);
  // Weights of u and v from aux; e.g. u=(2,0,0), v=(0,2,0) give ln=4, uv=0, alpha=beta=0.5 and
  // centre aux+(1,1,0).
  double alpha = lv * lv * (lu * lu - uv) / (2 * ln * ln);
  double beta = lu * lu * (lv * lv - uv) / (2 * ln * ln);
  centre = aux + alpha * u + beta * v;
  return kCircleOk;
}

}  // namespace velmora
