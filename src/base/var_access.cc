#include "base/var_access.h"

namespace velmora {

std::string AnswerValue(std::string_view answer) {
  size_t eq = answer.find('=');
  return std::string(eq == std::string_view::npos ? answer : answer.substr(eq + 1));
}

}  // namespace velmora
