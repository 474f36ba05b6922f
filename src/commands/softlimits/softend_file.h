#pragma once
// "softend.ini": the axis software limits as they were before the first adaptation, the only
// copy of them. Twelve lines "$SOFTN_END[i]=value" (i = 1..6), then "$SOFTP_END[i]=value", each
// with CR LF; a value is the controller's value text.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Per axis, the negative and positive limit texts; nullopt where none is known.
struct LimitTexts {
  std::array<std::optional<std::string>, 6> low;
  std::array<std::optional<std::string>, 6> high;
  bool Complete() const;
};

// What a backup file holds. Each block (negative, positive) starts at the first line holding
// its name and must be six lines in order, line i with "$SOFTN_END[i]=" (the positive block
// after the negative one); a block that is not is damaged and gives no values. A block that is
// not there at all is only missing.
struct SoftendContent {
  LimitTexts values;
  bool damaged = false;
};
SoftendContent ReadSoftend(std::string_view text);

// The twelve lines of `limits` (which must be complete).
std::string SoftendText(const LimitTexts& limits);

}  // namespace velmora
