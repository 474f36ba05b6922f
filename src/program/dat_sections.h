#pragma once
// The data file as four sections of whole CR LF lines (DatOther, DatPositions, DatMotion,
// DatTail), written back in that order.
#include <string>
#include <string_view>

namespace velmora {

class Program;

// The statement of a data-file line: the identifier that begins its first word, or for a
// declaration (a line starting with "DECL", "GLOBAL" or "CONST") the type after those and the
// name declared after the type (up to "=", "[" or "{"). Words end at blanks and tabs; nothing
// further on the line (a name, a string, a trailing comment) decides what the line is.
struct DatStatement {
  std::string_view keyword;  // "DEFDAT", "EXT", "ENDDAT", ...; the type of a declaration
  std::string_view name;     // declarations only
  bool declaration = false;
};
DatStatement ReadDatStatement(std::string_view line);
// The statement ReadDatStatement finds in the upper-case copy of the line, as views into the
// line itself (the declaration words are recognised in any letter case).
DatStatement ReadDatStatementNoCase(std::string_view line);

// Which section a line before ENDDAT belongs to, by its statement (compared as written, so a
// lower-case "decl e6pos" line stays in DatOther): position and axis declarations (E6POS,
// E3POS, POS, E6AXIS, E3AXIS, AXIS), motion data (FDAT, PDAT, LDAT), the ENDDAT line, or other.
enum class DatLineKind { kOther, kPosition, kMotion, kEnd };
DatLineKind ClassifyDatLine(std::string_view line);

// Sorts the lines of `dat_text` into the four sections: from the ENDDAT line on everything goes
// to DatTail; before it, position and axis declarations to DatPositions, FDAT/PDAT/LDAT
// declarations to DatMotion, the rest (DEFDAT, external declarations, comments, folds, other
// declarations) to DatOther.
void SplitDatSections(Program& program, std::string_view dat_text);

// The data text from the four sections. Trailing CR LFs are removed from DatPositions,
// DatMotion and DatTail in place (and from a copy of DatOther).
std::string BuildDatText(Program& program);

}  // namespace velmora
