/*
 * Compares two versions of a program in two passes. In the first, point declarations are read line
 * by line from each positions section, paired by upper-case name, and compared field by field
 * against the tolerances. In the second, motions from each line table are paired by upper-case
 * target name and occurrence number, and their motion parameters are compared as numbers or as
 * case-insensitive text. Aggregates are split on commas into key and value text. Records of either
 * program that are not yet parsed are parsed during the motion pass.
 */
#include "commands/pathview/point_diff.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include "base/strings.h"
#include "geometry/path_geometry.h"
#include "program/declarations.h"
#include "program/motion.h"
#include "program/program.h"
#include "program/text_view.h"

namespace velmora {
namespace {

// A whole text read as a number ("80.0", "-1.5E3"); nullopt for anything else.
std::optional<double> WholeNumber(std::string_view text) {
  // The text is copied so strtod sees a terminated string, and the whole copy must be consumed.
  // For example, "12.5" gives 12.5, "12.5MM" stops at M and is refused, and INF or NAN parse but
  // are refused as not finite.
  const std::string s(text);
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The fields of an aggregate "{K1 v1,K2 v2,...}": upper-case key, trimmed value text.
using Fields = std::map<std::string, std::string>;

Fields AggregateFields(std::string_view text) {
  Fields fields;
  std::string_view aggregate = AggregatePart(text);
  if (aggregate.empty() || aggregate.front() != '{') return fields;
  aggregate.remove_prefix(1);
  if (!aggregate.empty() && aggregate.back() == '}') aggregate.remove_suffix(1);
  size_t start = 0;
  // The loop uses <= so the part after the last comma is read too. An empty part, or one without a
  // blank, has no value and is dropped.
  while (start <= aggregate.size()) {
    size_t end = aggregate.find(',', start);
    if (end == std::string_view::npos) end = aggregate.size();
    std::string_view part = TrimView(aggregate.substr(start, end - start));
    const size_t blank = part.find(' ');
    if (blank != std::string_view::npos) {
      // emplace keeps the first value when a key repeats within one aggregate. For example, "x
      // 10.5" gives X → "10.5".
      fields.emplace(ToUpper(part.substr(0, blank)), std::string(TrimView(part.substr(blank))));
    }
    start = end + 1;
  }
  return fields;
}

std::optional<double> Number(const Fields& fields, const std::string& key) {
  auto it = fields.find(key);
  if (it == fields.end()) return std::nullopt;
  return WholeNumber(it->second);
}

// A missing or non-numeric field counts as 0, so a point without Z compares as if it held Z 0.
double NumberOr0(const Fields& fields, const std::string& key) {
  return Number(fields, key).value_or(0.0);
}

struct Declared {
  std::string name;
  std::string type;
  Fields fields;
  bool axis = false;
};

// The point declarations of a positions section by upper-case name, in the order of the file.
std::vector<std::pair<std::string, Declared>> PointDeclarations(std::string_view section) {
  std::vector<std::pair<std::string, Declared>> points;
  size_t start = 0;
  while (start < section.size()) {
    size_t end = section.find('\n', start);
    if (end == std::string_view::npos) end = section.size();
    std::string_view line = TrimView(section.substr(start, end - start));
    start = end + 1;
    const std::string upper = ToUpper(line);
    std::string_view rest = upper;
    // Only trimmed lines beginning with DECL (in any case) count, one declaration per line. An
    // optional GLOBAL is stepped over.
    if (!rest.starts_with("DECL ")) continue;
    rest = TrimView(rest.substr(5));
    if (rest.starts_with("GLOBAL ")) rest = TrimView(rest.substr(7));
    const size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) continue;
    const std::string_view type = rest.substr(0, blank);
    bool point_type = false;
    for (std::string_view t : kPointTypes) point_type = point_type || t == type;
    if (!point_type) continue;
    rest = TrimView(rest.substr(blank));
    const size_t equals = rest.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string key(TrimView(rest.substr(0, equals)));
    // The name as the file spells it: the same characters in the original line.
    const size_t at = upper.find(key, upper.size() - rest.size());
    Declared d;
    d.name = std::string(line.substr(at, key.size()));
    d.type = std::string(type);
    // Any type whose name contains AXIS holds axis values. Every other point type is taken as
    // Cartesian.
    d.axis = type.find("AXIS") != std::string_view::npos;
    d.fields = AggregateFields(line.substr(upper.find('=', at)));
    points.emplace_back(key, std::move(d));
  }
  return points;
}

constexpr const char* kCartesianKeys[] = {"X", "Y", "Z", "A", "B", "C"};
constexpr const char* kAxisKeys[] = {"A1", "A2", "A3", "A4", "A5", "A6"};
constexpr const char* kExternalKeys[] = {"E1", "E2", "E3", "E4", "E5", "E6"};

std::optional<PointChange> ComparePoints(const Declared& a, const Declared& b,
                                         const DiffTolerance& tolerance) {
  PointChange change;
  change.name = a.name;
  change.type = a.type == b.type ? a.type : a.type + "/" + b.type;
  change.type_changed = a.axis != b.axis;
  // A point is compared as Cartesian only when both sides are. A Cartesian/axis pair is a type
  // change: its deltas stay 0 and only the external axes are compared.
  change.cartesian = !a.axis && !b.axis;
  bool differs = change.type_changed;
  if (change.cartesian) {
    Frame f, g;
    double* fv[] = {&f.x, &f.y, &f.z, &f.a, &f.b, &f.c};
    double* gv[] = {&g.x, &g.y, &g.z, &g.a, &g.b, &g.c};
    for (size_t i = 0; i < 6; ++i) {
      *fv[i] = NumberOr0(a.fields, kCartesianKeys[i]);
      *gv[i] = NumberOr0(b.fields, kCartesianKeys[i]);
    }
    for (size_t i = 0; i < 3; ++i) change.delta[i] = *gv[i] - *fv[i];
    // Positions are subtracted directly, e.g. X 100 → 102.5 gives 2.5. Angles go through
    // AngleDifference. The rotation value comes from the whole orientations, not from the three
    // angle deltas.
    for (size_t i = 3; i < 6; ++i) change.delta[i] = AngleDifference(*fv[i], *gv[i]);
    change.translation = std::hypot(change.delta[0], change.delta[1], change.delta[2]);
    change.rotation = RotationAngleBetween(f, g);
    differs = differs || change.translation > tolerance.millimetres ||
              change.rotation > tolerance.degrees;
    // S and T are compared as optionals. Both missing is equal; missing against S 2 differs; "2"
    // against "2.0" is equal.
    change.status_turn_changed = Number(a.fields, "S") != Number(b.fields, "S") ||
                                 Number(a.fields, "T") != Number(b.fields, "T");
    differs = differs || change.status_turn_changed;
  } else if (!change.type_changed) {
    for (size_t i = 0; i < 6; ++i) {
      change.delta[i] = NumberOr0(b.fields, kAxisKeys[i]) - NumberOr0(a.fields, kAxisKeys[i]);
      // Every axis, linear ones included, is held against the degrees tolerance.
      differs = differs || std::abs(change.delta[i]) > tolerance.degrees;
    }
  }
  for (size_t i = 0; i < 6; ++i) {
    change.external[i] =
        NumberOr0(b.fields, kExternalKeys[i]) - NumberOr0(a.fields, kExternalKeys[i]);
    // External axes are held against the millimetres tolerance, whatever the point type.
    differs = differs || std::abs(change.external[i]) > tolerance.millimetres;
  }
  if (!differs) return std::nullopt;
  return change;
}

constexpr const char* kMotionKeys[] = {"VEL",     "ACC",     "APO_DIST", "APO_FAC",
                                       "TOOL_NO", "BASE_NO", "IPO_FRAME"};

// The motion parameters of a record's motion-data texts (each line one aggregate).
Fields MotionParameters(std::string_view motion_data) {
  Fields parameters;
  size_t start = 0;
  while (start < motion_data.size()) {
    size_t end = motion_data.find('\n', start);
    if (end == std::string_view::npos) end = motion_data.size();
    // Every line is split into fields, and only the keys of kMotionKeys are kept. If a key occurs
    // on several lines, emplace keeps the first value.
    for (auto& [key, value] : AggregateFields(motion_data.substr(start, end - start))) {
      for (const char* wanted : kMotionKeys) {
        if (key == wanted) parameters.emplace(key, value);
      }
    }
    start = end + 1;
  }
  return parameters;
}

bool SameParameter(const std::string& a, const std::string& b) {
  const std::optional<double> x = WholeNumber(a), y = WholeNumber(b);
  // Two numbers compare by value ("100" equals "100.0"). Anything else, including one empty side,
  // compares as text without regard to case.
  if (x && y) return *x == *y;
  return EqualsNoCase(a, b);
}

struct MotionEntry {
  int record = 0;
  std::string name;
  Fields parameters;
  std::string raw;  // the motion data when it holds no known parameter
};

// The motions of a program by (upper-case target name, occurrence).
std::map<std::pair<std::string, int>, MotionEntry> Motions(Program& program) {
  std::map<std::pair<std::string, int>, MotionEntry> motions;
  std::map<std::string, int> seen;
  // Records are read from 2 to LineCount. A record not yet parsed is parsed first, with a null
  // controller, which changes the program's records.
  for (int k = 2; k <= program.LineCount(); ++k) {
    if (!program.Record(k).Parsed) ParseMotionRecord(program, k, nullptr);
    const LineRecord& record = program.Record(k);
    if (record.Point1Name.empty()) continue;
    const std::string key = ToUpper(record.Point1Name);
    MotionEntry entry{k, record.Point1Name, MotionParameters(record.MotionData), {}};
    // The raw text is kept only when no known parameter was found, so such a motion is still
    // compared by its whole motion data.
    if (entry.parameters.empty()) entry.raw = std::string(TrimView(record.MotionData));
    // ++seen[key] numbers the motions to one point 1, 2, 3 in record order. The second motion to
    // P1 in one version is therefore paired with the second one in the other.
    motions.emplace(std::make_pair(key, ++seen[key]), std::move(entry));
  }
  return motions;
}

}  // namespace

PointDiff DiffPrograms(Program& before, Program& after, const DiffTolerance& tolerance) {
  PointDiff diff;
  const auto a_points = PointDeclarations(before.DatPositions());
  const auto b_points = PointDeclarations(after.DatPositions());
  std::map<std::string, const Declared*> b_by_name;
  for (const auto& [key, d] : b_points) b_by_name.emplace(key, &d);
  std::map<std::string, bool> a_names;
  for (const auto& [key, d] : a_points) {
    // Only the first declaration of a name is compared. b_by_name likewise holds the first one,
    // because emplace never overwrites.
    if (!a_names.emplace(key, true).second) continue;  // a second declaration of a name
    auto it = b_by_name.find(key);
    if (it == b_by_name.end()) {
      diff.removed.push_back(d.name);
      continue;
    }
    if (auto change = ComparePoints(d, *it->second, tolerance)) {
      diff.changed.push_back(std::move(*change));
    }
  }
  std::map<std::string, bool> b_names;
  for (const auto& [key, d] : b_points) {
    if (!b_names.emplace(key, true).second) continue;
    if (!a_names.count(key)) diff.added.push_back(d.name);
  }

  const auto a_motions = Motions(before);
  const auto b_motions = Motions(after);
  for (const auto& [key, a] : a_motions) {
    auto it = b_motions.find(key);
    // A motion present in only one version is not reported.
    if (it == b_motions.end()) continue;
    const MotionEntry& b = it->second;
    MotionChange change;
    change.point = a.name;
    change.occurrence = key.second;
    change.record_before = a.record;
    change.record_after = b.record;
    for (const char* k : kMotionKeys) {
      auto x = a.parameters.find(k);
      auto y = b.parameters.find(k);
      const std::string xa = x == a.parameters.end() ? "" : x->second;
      const std::string yb = y == b.parameters.end() ? "" : y->second;
      // A parameter that both sides lack is skipped. If only one side has it, "" is compared
      // against its value and the change is reported.
      if (xa.empty() && yb.empty()) continue;
      if (!SameParameter(xa, yb)) change.parameters.push_back({k, xa, yb});
    }
    if (a.raw != b.raw) change.parameters.push_back({"MOTION", a.raw, b.raw});
    if (!change.parameters.empty()) diff.motions.push_back(std::move(change));
  }
  // Motions in program order of the first version.
  std::sort(diff.motions.begin(), diff.motions.end(),
            [](const MotionChange& x, const MotionChange& y) {
              return x.record_before < y.record_before;
            });
  return diff;
}

}  // namespace velmora
