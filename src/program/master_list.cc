#include "program/master_list.h"

#include <algorithm>

#include "base/strings.h"
#include "program/dat_sections.h"
#include "program/declarations.h"
#include "program/line_record.h"
#include "program/lines.h"
#include "program/open_table.h"
#include "program/text_view.h"

namespace velmora {
namespace {

// Searches for s longer than this, or holding a blank, scan the lines.
constexpr size_t kMaxIndexedSuffix = 64;
// A pathological master list (a huge line of "=") is scanned instead of indexed.
constexpr size_t kMaxIndexEntries = size_t{1} << 20;

// The declared name of a master line: upper case, from its 12th character up to its "=".
std::string MasterLineName(std::string_view line) {
  size_t equals = line.find('=', 11);
  if (equals == kNpos) return std::string();
  return Trim(ToUpper(Mid(line, 11, equals - 11)));
}

// Whether MasterLineName(line) without its first character equals s, without making the name.
bool NameAfterFirstIs(std::string_view line, std::string_view s) {
  size_t equals = line.find('=', 11);
  if (equals == kNpos) return s.empty();
  const std::string_view declared = TrimView(Mid(line, 11, equals - 11));
  const std::string_view rest = Mid(declared, 1);
  if (rest.size() != s.size()) return false;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (UpperAscii(rest[i]) != s[i]) return false;
  }
  return true;
}

// An E6POS declaration of a name beginning with "M", or any axis declaration, read in upper
// case.
bool IsMasterDeclaration(std::string_view line) {
  const DatStatement statement = ReadDatStatementNoCase(line);
  if (!statement.declaration) return false;
  const std::string_view keyword = statement.keyword;
  auto is = [&](std::string_view upper) {
    if (keyword.size() != upper.size()) return false;
    for (size_t i = 0; i < upper.size(); ++i) {
      if (UpperAscii(keyword[i]) != upper[i]) return false;
    }
    return true;
  };
  if (is("E6POS")) return UpperAscii(statement.name.empty() ? ' ' : statement.name[0]) == 'M';
  return is("AXIS") || is("E6AXIS") || is("E3AXIS");
}

}  // namespace

std::string MasterDeclarationLines(std::string_view positions) {
  std::vector<std::string_view> lines;
  size_t size = 0;
  while (!positions.empty()) {
    std::string_view line = PopLine(positions);
    if (!IsMasterDeclaration(line)) continue;
    lines.push_back(line);
    size += line.size() + kCrLf.size();
  }
  std::string list;
  list.reserve(size);
  for (std::string_view line : lines) list.append(line).append(kCrLf);
  return list;
}

MasterSearch::MasterSearch(std::string_view master_list) : list_(master_list) {
  while (!master_list.empty()) lines_.push_back(PopLine(master_list));
}

namespace {

// FNV-1a over the characters from the last to the first, so that the hash of each longer
// suffix follows from that of the shorter one.
constexpr uint32_t kHashSeed = 2166136261u;
uint32_t HashStep(uint32_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * 16777619u;
}
uint32_t SuffixHash(std::string_view s) {
  uint32_t hash = kHashSeed;
  for (size_t i = s.size(); i > 0; --i) hash = HashStep(hash, s[i - 1]);
  return hash;
}

}  // namespace

size_t MasterSearch::SlotOf(std::string_view s, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.line == 0) return i;
    if (slot.hash == hash && list_.substr(slot.offset, slot.length) == s) return i;
  }
}

void MasterSearch::Grow() {
  GrowOpenTable(slots_, [](const Slot& slot) { return slot.line != 0; });
}

// A blank-free s followed by "=" occurs in a line exactly where s is a suffix of the run of
// non-blank characters before some "=" of the line. Every such suffix (up to the length limit)
// is recorded with the first line it occurs in.
void MasterSearch::BuildIndex() {
  slots_.clear();
  used_ = 0;
  indexed_ = false;
  if (list_.size() >= UINT32_MAX || lines_.size() >= UINT32_MAX) return;
  Grow();
  size_t entries = 0;
  for (size_t n = 0; n < lines_.size(); ++n) {
    std::string_view line = lines_[n];
    const size_t line_offset = static_cast<size_t>(line.data() - list_.data());
    size_t run_start = 0;
    for (size_t e = 0; e < line.size(); ++e) {
      if (line[e] == ' ') run_start = e + 1;
      if (line[e] != '=') continue;
      size_t longest = std::min(e - run_start, kMaxIndexedSuffix);
      entries += longest + 1;
      if (entries > kMaxIndexEntries) {
        slots_.clear();
        return;
      }
      uint32_t hash = kHashSeed;
      for (size_t length = 0; length <= longest; ++length) {
        if (length > 0) hash = HashStep(hash, line[e - length]);
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        Slot& slot = slots_[SlotOf(line.substr(e - length, length), hash)];
        if (slot.line != 0) continue;
        slot = {hash, static_cast<uint32_t>(n + 1), static_cast<uint32_t>(line_offset + e - length),
                static_cast<uint32_t>(length)};
        ++used_;
      }
    }
  }
  indexed_ = true;
}

std::optional<std::string_view> MasterSearch::FirstLineWith(std::string_view s) const {
  if (!indexed_ || s.size() > kMaxIndexedSuffix || s.find(' ') != kNpos) return Scan(s);
  const Slot& slot = slots_[SlotOf(s, SuffixHash(s))];
  if (slot.line == 0) return std::nullopt;
  return lines_[slot.line - 1];
}

std::optional<std::string_view> MasterSearch::Scan(std::string_view s) const {
  std::string key = std::string(s) + "=";
  for (std::string_view line : lines_) {
    if (HasPart(line, key)) return line;
  }
  return std::nullopt;
}

void AttachMasterDecls(LineRecord& record, const MasterSearch& masters) {
  auto attach = [&](const std::string& point, std::string* decl, std::string* name, Pose6* pos) {
    if (point.empty() || point == "XHOME") return;
    const std::string_view s = TrimView(Mid(point, 1));
    std::optional<std::string_view> line = masters.FirstLineWith(s);
    if (!line) return;
    *decl = TrimView(Mid(*line, 11));
    if (pos) *pos = CartesianComponentsAnyCase(*line);
    if (NameAfterFirstIs(*line, s)) *name = MasterLineName(*line);
  };
  attach(record.Point1Name, &record.MasterDecl1, &record.MasterName1, &record.MasterPos1);
  attach(record.Point2Name, &record.MasterDecl2, &record.MasterName2, nullptr);
}

}  // namespace velmora
