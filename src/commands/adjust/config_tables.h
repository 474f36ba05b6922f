#pragma once
// The tool and base tables of a configuration text ("$CONFIG.DAT": "TOOL_DATA[1]={X ...}",
// "TOOL_TYPE[1]=#BASE", "DECL GLOBAL INT MAX_TOOL=16") read as controller variables, for an
// adjustment of programs on disk without a controller. Nothing can be written.
#include <string>
#include <string_view>

#include "base/var_access.h"

namespace velmora {

class ConfigTables : public VarAccess {
 public:
  explicit ConfigTables(std::string text) : text_(std::move(text)) {}
  // answer := name "=" value of the line that assigns `name` (without regard to case).
  bool ShowVar(std::string_view name, std::string& answer) override;
  bool SetVar(std::string_view, const std::string&) override { return false; }

 private:
  std::string text_;
};

}  // namespace velmora
