// Jogging and teaching: the robot moved to a pose, and a motion at its pose written into the
// selected program.
#include <cmath>

#include "base/strings.h"
#include "sim/sim_controller.h"

namespace velmora::sim {
namespace {

namespace fs = std::filesystem;

// Index i names axis i+1; Move reads the joint values of an axis aggregate through these keys.
constexpr const char* kAxisKeys[] = {"A1", "A2", "A3", "A4", "A5", "A6"};

// Everything from the last '.' on is replaced; a path with no dot gets the extension appended, so
// "R1/PROG.SRC" gives "R1/PROG.dat".
std::string WithExtension(const std::string& path, const char* extension) {
  const size_t dot = path.rfind('.');
  return (dot == std::string::npos ? path : path.substr(0, dot)) + extension;
}

}  // namespace

bool SimController::Move(std::string_view pose, SimError* error) {
  const std::optional<Aggregate> target = ParseAggregate(pose);
  if (!target) {
    *error = MakeError(ErrorNo::kTypeMismatch, "NO_POSE", "not a pose", {std::string(pose)});
    return false;
  }
  Aggregate axes_value;
  // An A1 key marks an axis pose. It goes through Forward only so that a pose Forward rejects
  // fails here; the axes themselves are taken as given.
  if (target->Find("A1")) {
    Value checked;
    if (!Forward(*target, true, &checked, error)) return false;
    axes_value = *target;
  } else {
    Value axes;
    if (!Inverse(*target, std::nullopt, &axes, error)) return false;
    // Inverse answers with aggregate text, which is parsed back here so that A1 to A6 can be read
    // the same way as for an axis pose.
    axes_value = *ParseAggregate(axes.text);
  }
  Axes axes{};
  // An axis value that does not parse as a real becomes 0.
  for (size_t i = 0; i < 6; ++i) axes[i] = ParseReal(*axes_value.Find(kAxisKeys[i])).value_or(0.0);
  SetActualAxes(axes);
  return true;
}

bool SimController::Teach(const TaughtMotion& motion, std::string_view pose,
                          const TeachPlace& place, SimError* error) {
  // levels_[1] is the robot level; with no program selected there, there is nothing to write into.
  const std::string source_path = levels_[1].path;
  if (source_path.empty()) {
    *error = MakeError(ErrorNo::kBadRequest, "NOT_SELECTED",
                       "no program selected on the robot level", {});
    return false;
  }
  const std::string kind = ToUpper(motion.kind);
  if (kind != "PTP" && kind != "LIN") {
    *error = MakeError(ErrorNo::kBadRequest, "BAD_MOTION", "PTP or LIN", {motion.kind});
    return false;
  }
  // The point's tool and base become the active frames.
  const std::string base = motion.base == 0 ? "{X 0,Y 0,Z 0,A 0,B 0,C 0}"
                                            : "BASE_DATA[" + std::to_string(motion.base) + "]";
  // The frames are set before the move and before $POS_ACT is read, so the stored position is
  // taken with the point's own tool and base active.
  if (!SetVar("$TOOL", "TOOL_DATA[" + std::to_string(motion.tool) + "]", true, error) ||
      !SetVar("$BASE", base, true, error))
    return false;
  // An empty pose teaches the robot where it already stands.
  if (!pose.empty() && !Move(pose, error)) return false;
  Value position;
  if (!SystemRead(*ParseVarRef("$POS_ACT"), &position, error)) return false;
  const std::optional<Aggregate> at = ParseAggregate(position.text);
  if (!at) {
    *error = MakeError(ErrorNo::kTypeMismatch, "NO_POSE", "no position", {position.text});
    return false;
  }
  // Builds the point aggregate in a fixed key order. A key missing from $POS_ACT gives 0, for
  // example "{X 10,Y 0,...,S 2,T 35}".
  std::string text = "{";
  for (const char* key : {"X", "Y", "Z", "A", "B", "C", "S", "T"}) {
    const std::string* value = at->Find(key);
    double number = value ? ParseReal(*value).value_or(0.0) : 0.0;
    // Values within 5e-10 of zero are written as 0, so rounding noise such as 1e-12 or -0 never
    // reaches the program text.
    if (std::abs(number) < 5e-10) number = 0;
    // S and T are bit patterns: whole numbers.
    const bool whole = key[0] == 'S' || key[0] == 'T';
    text += std::string(text.size() > 1 ? "," : "") + key + " " +
            (whole ? std::to_string(std::lround(number)) : FormatReal(number));
  }
  text += "}";

  const std::string data_path = WithExtension(source_path, ".dat");
  std::string source, data, reason;
  // Both texts are read before either is changed, so a failed read leaves the cell untouched.
  if (!cell_.Read(source_path, &source, error) || !cell_.Read(data_path, &data, error))
    return false;
  TaughtMotion taught = motion;
  taught.kind = kind;
  taught.position = text;
  if (!InsertTaughtMotion(taught, place, &source, &data, &reason)) {
    *error = MakeError(ErrorNo::kBadRequest, "NO_TEACH_PLACE", reason, {place.fold});
    return false;
  }
  // The data list first: a source never names a point its data list lacks.
  if (!cell_.Write(data_path, data, error) || !cell_.Write(source_path, source, error))
    return false;
  fs::path local;
  SimError ignored;
  // Drops any held copy of the changed data list so its next use reads the new text; a path that
  // cannot be mapped simply has nothing to drop.
  if (cell_.Map(data_path, false, &local, &ignored)) data_lists_.erase(local);
  FilesChanged();
  return true;
}

}  // namespace velmora::sim
