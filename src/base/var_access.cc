/*
 * AnswerValue cuts the name off a controller answer, and the default SetVars sends each write
 * through SetVar in order, one at a time.
 */
#include "base/var_access.h"

namespace velmora {

std::string AnswerValue(std::string_view answer) {
  size_t eq = answer.find('=');
  return std::string(eq == std::string_view::npos ? answer : answer.substr(eq + 1));
}

std::vector<bool> VarAccess::SetVars(const std::vector<VarWrite>& writes) {
  std::vector<bool> taken;
  taken.reserve(writes.size());
  for (const VarWrite& write : writes) taken.push_back(SetVar(write.name, write.value));
  return taken;
}

}  // namespace velmora
