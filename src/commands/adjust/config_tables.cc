/*
 * Answers variable queries from a configuration text instead of a controller. ShowVar walks the
 * text line by line, stops at ENDDAT, and returns the first assignment or declaration whose name
 * matches, ignoring case. The answer has the name=value form, with the name in upper case and the
 * value as written.
 */
#include "commands/adjust/config_tables.h"

#include "base/strings.h"
#include "commands/adjust/text_lines.h"

namespace velmora {

bool ConfigTables::ShowVar(std::string_view name, std::string& answer) {
  const std::string wanted = ToUpper(Trim(name));
  if (wanted.empty()) return false;
  for (const TextLine& line : SplitTextLines(text_)) {
    std::string upper = ToUpper(Trim(line.text));
    if (upper.starts_with("ENDDAT")) break;
    size_t at = 0;
    // After DECL and an optional GLOBAL, the type word is skipped so that at points at the
    // declared name; any other line is matched from its first character.
    if (upper.starts_with("DECL ")) {
      // DECL [GLOBAL] TYPE NAME=...
      at = upper.find_first_not_of(" \t", 5);
      if (at == std::string::npos) continue;
      if (upper.compare(at, 7, "GLOBAL ") == 0) at = upper.find_first_not_of(" \t", at + 7);
      if (at == std::string::npos) continue;
      at = upper.find_first_of(" \t", at);
      if (at == std::string::npos) continue;
      at = upper.find_first_not_of(" \t", at);
      if (at == std::string::npos) continue;
    }
    if (upper.compare(at, wanted.size(), wanted) != 0) continue;
    const std::string rest = Trim(std::string_view(upper).substr(at + wanted.size()));
    if (!rest.starts_with("=")) continue;
    // The value as written (letter case kept).
    const std::string original = Trim(line.text);
    const size_t eq = original.find('=', at + wanted.size());
    answer = wanted + "=" + Trim(std::string_view(original).substr(eq + 1));
    return true;
  }
  return false;
}

}  // namespace velmora
