/*
 * Converts layout positions given in twips into pixels at a scale factor, and chooses that factor
 * for a screen. Twips::rect converts the far edges and subtracts, rather than scaling the sizes,
 * so rectangles that touch in twips still touch after rounding.
 */
#include "app/twips.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/environment.h"
#include "base/paths.h"

namespace velmora {
namespace {
// The designed window, in pixels (its twips divided by 15, the soft-key row included).
constexpr double kDesignWidth = 640;
constexpr double kDesignHeight = 486;
}  // namespace

int Twips::px(int twips) const {
  return static_cast<int>(std::lround(twips / 15.0 * scale_));
}

QRect Twips::rect(int left, int top, int width, int height) const {
  return QRect(px(left), px(top), px(left + width) - px(left), px(top + height) - px(top));
}

double ScaleForScreen(QSize available) {
  if (const std::string forced = CurrentEnvironment().ui_scale; !forced.empty()) {
    char* end = nullptr;
    double value = std::strtod(forced.c_str(), &end);
    if (end != forced.c_str() && value >= 0.5 && value <= 8) return value;
  }
  // The design window is fitted in quarter steps and never drawn smaller than 1. For example,
  // 1000x700 gives min(1.5625, 1.44) = 1.44, and floor(5.76) / 4 gives 1.25.
  double fit = std::min(available.width() / kDesignWidth, available.height() / kDesignHeight);
  return std::max(1.0, std::floor(fit * 4) / 4);
}

}  // namespace velmora
