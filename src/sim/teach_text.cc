/*
 * Finds where a taught motion goes in a program source, writes its fold there, and writes its
 * declarations into the data list just before the line holding ENDDAT. InsertionPoint turns the
 * TeachPlace into a byte offset: by fold name first, then by line number, then by the last END
 * line. NextPointNumber picks the point number from the data text. InsertTaughtMotion checks both
 * the offset and ENDDAT before it changes either text.
 */
#include "sim/teach_text.h"

#include <optional>
#include <vector>

#include "base/strings.h"

namespace velmora::sim {
namespace {

// The start of every line (the text's end included as the start of an empty last line).
std::vector<size_t> LineStarts(std::string_view text) {
  // "a\nb" gives {0, 2}, and "a\n" also gives {0, 2}, where the 2 is the empty last line at the
  // text's end.
  std::vector<size_t> starts = {0};
  for (size_t p = text.find('\n'); p != std::string_view::npos; p = text.find('\n', p + 1))
    starts.push_back(p + 1);
  return starts;
}

// Takes the line up to its '\n', drops one trailing CR, trims it and upper-cases it, so every
// comparison below ignores case and surrounding blanks.
std::string LineUpper(std::string_view text, size_t start) {
  size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(start, end - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return ToUpper(Trim(line));
}

std::optional<size_t> InsertionPoint(std::string_view source, const TeachPlace& place) {
  const std::vector<size_t> starts = LineStarts(source);
  if (!place.fold.empty()) {
    const std::string wanted = ToUpper(place.fold);
    for (size_t i = 0; i < starts.size(); ++i) {
      const std::string line = LineUpper(source, starts[i]);
      // The wanted text may stand anywhere in the header, compared regardless of case. Only the
      // first matching header is tried; if it is unbalanced, the result is nullopt, not a later
      // fold.
      if (!line.starts_with(";FOLD") || line.find(wanted) == std::string::npos) continue;
      // The header itself brings depth to 1, each nested fold adds one and its ;ENDFOLD takes it
      // off again. The ;ENDFOLD that returns depth to 0 closes the wanted fold, and its line start
      // is the result.
      int depth = 0;
      for (size_t j = i; j < starts.size(); ++j) {
        const std::string inner = LineUpper(source, starts[j]);
        if (inner.starts_with(";FOLD")) ++depth;
        if (inner.starts_with(";ENDFOLD") && --depth == 0) return starts[j];
      }
      return std::nullopt;
    }
    return std::nullopt;
  }
  if (place.line > 0) {
    // A line equal to starts.size() is allowed: it is the last line, or the text's end when the
    // text ends with a line end.
    if (static_cast<size_t>(place.line) > starts.size()) return std::nullopt;
    return starts[static_cast<size_t>(place.line) - 1];
  }
  // Searching backwards finds the last END line. "END" must stand alone or be followed by a blank
  // or ';', so ENDIF or ENDLOOP lines never match.
  for (size_t i = starts.size(); i-- > 0;) {
    const std::string line = LineUpper(source, starts[i]);
    if (line == "END" || line.starts_with("END ") || line.starts_with("END;")) return starts[i];
  }
  return std::nullopt;
}

}  // namespace

// A point counts as declared only where " XP<n>" is followed, after any blanks, by '='. " XP1"
// inside " XP10=" is therefore no declaration of XP1; with XP1 and XP2 declared, the result is 3.
int NextPointNumber(std::string_view data) {
  const std::string upper = ToUpper(data);
  for (int n = 1;; ++n) {
    const std::string name = " XP" + std::to_string(n);
    bool declared = false;
    for (size_t p = upper.find(name); p != std::string::npos; p = upper.find(name, p + 1)) {
      size_t after = p + name.size();
      while (after < upper.size() && upper[after] == ' ') ++after;
      if (after < upper.size() && upper[after] == '=') declared = true;
    }
    if (!declared) return n;
  }
}

bool InsertTaughtMotion(const TaughtMotion& motion, const TeachPlace& place, std::string* source,
                        std::string* data, std::string* reason) {
  const bool lin = ToUpper(motion.kind) == "LIN";
  const std::optional<size_t> at = InsertionPoint(*source, place);
  if (!at) {
    *reason = "no place to teach into";
    return false;
  }
  // The last ENDDAT wins, found regardless of case.
  const size_t enddat = ToUpper(*data).rfind("ENDDAT");
  if (enddat == std::string::npos) {
    *reason = "the data list has no ENDDAT";
    return false;
  }
  const std::string n = std::to_string(NextPointNumber(*data));
  const std::string p = "P" + n;
  const std::string tool_base =
      " Tool[" + std::to_string(motion.tool) + "] Base[" + std::to_string(motion.base) + "]";
  std::string fold;
  std::string decls = "DECL E6POS X" + p + "=" + motion.position + "\r\nDECL FDAT F" + p +
                      "={TOOL_NO " + std::to_string(motion.tool) + ",BASE_NO " +
                      std::to_string(motion.base) + ",IPO_FRAME #BASE}\r\n";
  if (lin) {
    fold = ";FOLD LIN " + p + " Vel=2 m/s CPDAT" + n + tool_base +
           ";%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VLIN,%P 1:LIN, 2:" + p + ", 3:, 5:2, 6:CPDAT" +
           n + "\r\nLDAT_ACT=LCPDAT" + n + "\r\nFDAT_ACT=F" + p +
           "\r\nBAS (#CP_PARAMS,2 )\r\nLIN X" + p + "\r\n;ENDFOLD\r\n";
    decls += "DECL LDAT LCPDAT" + n + "={VEL 2,ACC 100,APO_DIST 100}\r\n";
  } else {
    fold = ";FOLD PTP " + p + " Vel=100 % PDAT" + n + tool_base +
           ";%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:" + p + ", 3:, 5:100, 7:PDAT" +
           n + "\r\nPDAT_ACT=PPDAT" + n + "\r\nFDAT_ACT=F" + p +
           "\r\nBAS (#PTP_PARAMS,100 )\r\nPTP X" + p + "\r\n;ENDFOLD\r\n";
    decls += "DECL PDAT PPDAT" + n + "={VEL 100,ACC 100,APO_DIST 100}\r\n";
  }
  // A last line without its line end gets one before anything follows it.
  if (*at == source->size() && !source->empty() && source->back() != '\n') {
    source->append("\r\n");
    source->append(fold);
  } else {
    source->insert(*at, fold);
  }
  // The declarations go in front of the line holding ENDDAT, whose start is found from the '\n'
  // before it, or at 0 when ENDDAT is on the first line.
  size_t line_start = data->rfind('\n', enddat);
  line_start = line_start == std::string::npos ? 0 : line_start + 1;
  data->insert(line_start, decls);
  return true;
}

}  // namespace velmora::sim
