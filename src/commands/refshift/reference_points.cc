/*
 * Reads the reference points of a two-point or other reference shift from a reference program and
 * turns them into an offset text. RefMotionFolds walks the fold lines of the source, collecting
 * each motion fold's text and marking it old or new by where it stands among the %CCOMMENT folds.
 * ReadReferencePoints keeps the first points of each place, each needing a complete Cartesian
 * declaration, all sharing one tool and one base, and carries them into the world with BASE_DATA
 * asked from the controller. ComputeReferenceOffset then turns the world values into the offset.
 * Failures are added as messages to the CommandEnv.
 */
#include "commands/refshift/reference_points.h"

#include <charconv>
#include <optional>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "geometry/position_text.h"
#include "geometry/robotmath/robot_math.h"
#include "geometry/tool_base_tables.h"
#include "program/basis_motion.h"
#include "program/dat_sections.h"
#include "program/decl_search.h"
#include "program/declarations.h"
#include "program/folds.h"
#include "program/user_motion.h"

namespace velmora {
namespace {

// A motion fold of the reference program: its text (header to ";ENDFOLD") and the place its
// teach fold stands for (0 old, 1 new).
struct RefMotionFold {
  std::string text;
  int place = 0;
};

// Cuts one line from `start`, drops a trailing '\r', and sets *next past the '\n'. On the last
// line *next lands past the end, which ends the callers' loops.
std::string_view RefLineAt(std::string_view text, size_t start, size_t* next) {
  size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  *next = end + 1;
  std::string_view line = text.substr(start, end - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool IsRefTeachFold(std::string_view upper_header) {
  return upper_header.find("%CCOMMENT") != std::string_view::npos;
}

bool IsRefMotionHeader(std::string_view upper_header) {
  for (std::string_view kind : {"PTP ", "LIN ", "CIRC "})
    if (upper_header.find(kind) != std::string_view::npos) return true;
  return false;
}

// The checks run in order, so a header holding both PTP and LIN counts as PTP. Anything else that
// passed IsRefMotionHeader gives 3.
int RefMotionKind(std::string_view upper_header) {
  if (upper_header.find("PTP ") != std::string_view::npos) return 1;
  if (upper_header.find("LIN ") != std::string_view::npos) return 2;
  return 3;
}

// Every motion fold, nested or not, with the place of the teach fold around it (or before which
// it stands).
std::vector<RefMotionFold> RefMotionFolds(std::string_view source) {
  std::vector<RefMotionFold> folds;
  struct Open {
    bool motion;
    size_t index;  // into folds, for a motion
  };
  std::vector<Open> open;
  int teach_folds_seen = 0;
  int teach_depth = -1;  // the depth of the open teach fold
  int place = 0;
  for (size_t start = 0, next = 0; start < source.size(); start = next) {
    const std::string_view line = RefLineAt(source, start, &next);
    const std::string upper = ToUpper(Trim(line));
    const bool opens = upper.starts_with(";FOLD");
    const bool closes = upper.starts_with(";ENDFOLD");
    // Every line, the ;ENDFOLD included, is appended to every open motion fold before the fold
    // stack changes. A nested motion's lines therefore also go into the motion fold around it.
    for (const Open& o : open)
      if (o.motion) folds[o.index].text.append(line).append("\r\n");
    if (opens) {
      if (IsRefTeachFold(upper)) {
        // The first teach fold stands for the old place; every later one stands for the new place.
        place = teach_folds_seen == 0 ? 0 : 1;
        ++teach_folds_seen;
        teach_depth = static_cast<int>(open.size());
        open.push_back({false, 0});
      } else if (IsRefMotionHeader(upper)) {
        // A motion after the last teach fold belongs to the new place; before the first, to
        // the old one.
        const int p = teach_depth >= 0 ? place : (teach_folds_seen >= 2 ? 1 : 0);
        // Example: a motion outside any teach fold gets 0 after one teach fold has been seen, and
        // 1 after two.
        folds.push_back({std::string(line) + "\r\n", p});
        open.push_back({true, folds.size() - 1});
      } else {
        open.push_back({false, 0});
      }
    } else if (closes && !open.empty()) {
      open.pop_back();
      // Closing the teach fold itself brings the stack back to its depth, which ends it. A stray
      // ;ENDFOLD with nothing open is ignored.
      if (static_cast<int>(open.size()) == teach_depth) teach_depth = -1;
    }
  }
  return folds;
}

// The complete Cartesian declaration of `name` in the data text: every one of X, Y, Z, A, B, C
// a number.
std::optional<Frame> RefCartesianDeclaration(std::string_view data, std::string_view name) {
  const std::string wanted = ToUpper(name);
  for (size_t start = 0, next = 0; start < data.size(); start = next) {
    const std::string_view line = RefLineAt(data, start, &next);
    const std::string trimmed = Trim(line);
    const DatStatement statement = ReadDatStatement(trimmed);
    // Only the first declaration of the name decides. A type other than E6POS, POS, E3POS or FRAME
    // gives nullopt without looking further.
    if (!statement.declaration || ToUpper(statement.name) != wanted) continue;
    const std::string type = ToUpper(statement.keyword);
    if (type != "E6POS" && type != "POS" && type != "E3POS" && type != "FRAME") return std::nullopt;
    const std::string aggregate(AggregatePart(ToUpper(ValueAfterEquals(line))));
    double values[6];
    const char* keys[6] = {"X", "Y", "Z", "A", "B", "C"};
    for (int k = 0; k < 6; ++k) {
      // The key stands after "{", "," or a type's ":" (blanks allowed), followed by a blank and
      // a number.
      bool found = false;
      // Searching for a one-letter key also hits that letter inside other keys and values. Such
      // hits are passed over unless '{', ',' or ':' stands before them and a blank after. The
      // first hit that passes both checks decides, and an unreadable number there refuses the
      // whole point.
      for (size_t p = 0; (p = aggregate.find(keys[k], p)) != std::string::npos; ++p) {
        size_t before = p;
        while (before > 0 && aggregate[before - 1] == ' ') --before;
        if (before == 0 ||
            std::string_view("{,:").find(aggregate[before - 1]) == std::string_view::npos)
          continue;
        if (p + 1 >= aggregate.size() || aggregate[p + 1] != ' ') continue;
        size_t end = aggregate.find_first_of(",}", p);
        std::string number = Trim(aggregate.substr(p + 2, end - p - 2));
        // from_chars takes no leading '+', so it is removed first. For example, "X +12.5" reads
        // 12.5.
        if (number.starts_with("+")) number.erase(0, 1);
        // Read as the program file writes it, whatever the process locale says.
        const char* last = number.data() + number.size();
        const auto [stop, ec] = std::from_chars(number.data(), last, values[k]);
        found = !number.empty() && ec == std::errc() && stop == last;
        break;
      }
      if (!found) return std::nullopt;
    }
    return Frame{values[0], values[1], values[2], values[3], values[4], values[5]};
  }
  return std::nullopt;
}

void AddRefShiftMessage(CommandEnv& env, ReferenceVariant variant, std::string_view number,
                        const std::string& result) {
  env.AddMessage(ReferenceShiftText(env, variant), number, result);
}

}  // namespace

std::string ReferenceShiftText(const CommandEnv& env, ReferenceVariant variant) {
  const std::string file = Trim(env.AssistantText("mnuFile"));
  // Up to eight characters from the ninth one on of the trimmed mnuFile text start the message
  // text. With eight or fewer characters, that part is empty.
  const std::string tail = file.size() > 8 ? file.substr(8, 8) : std::string();
  const char* key = variant == ReferenceVariant::kTwoPoint ? "mnu2PointShift" : "mnu6PointShift";
  return tail + " " + env.AssistantText(key) + " " + env.AssistantText("mnuShift") + " ";
}

bool ReadReferencePoints(std::string_view source, std::string_view data, ReferenceVariant variant,
                         CommandEnv& env, ReferencePoints* points) {
  *points = {};
  const size_t needed = static_cast<size_t>(PointsPerPlace(variant));
  const std::string data_text(data);
  DeclSearch motion_data(data_text);
  bool all_cartesian = true;
  for (const RefMotionFold& fold : RefMotionFolds(source)) {
    std::vector<ReferencePoint>& place = fold.place == 0 ? points->old_place : points->new_place;
    // Only the first `needed` points of each place are kept. Later motions to the same place are
    // passed over.
    if (place.size() >= needed) continue;
    const std::string header = fold.text.substr(0, fold.text.find("\r\n"));
    const std::string upper = ToUpper(header);
    std::string name, parameters;
    // A TP_USER motion takes its point name and parameters from the user fold. Other motions take
    // them from the basis header and the data text.
    if (TechnologyPackage(header) == "TP_USER") {
      name = UserPointName(fold.text, 1);
      parameters = UserFdatText(fold.text, motion_data);
    } else {
      std::string motion_data_name;
      name = BasisPointName(header, RefMotionKind(upper), &motion_data_name);
      parameters = BasisMotionData(data_text, name, motion_data_name);
    }
    if (name.empty() || ToUpper(name) == "XHOME") continue;
    const std::optional<Frame> value = RefCartesianDeclaration(data, name);
    // A point without a complete Cartesian declaration is skipped but remembered. If points are
    // then too few, the message explains why.
    if (!value) {
      all_cartesian = false;
      continue;
    }
    const ToolBaseIpo tool = ParseToolText(parameters);
    // Value and world both start as the declared value. World is replaced below only when the base
    // is above 0.
    place.push_back({name, *value, *value, tool.tool, tool.base});
  }
  if (points->old_place.size() < needed || points->new_place.size() < needed) {
    std::string why = env.AssistantText("NotEnoughRefPoints");
    if (!all_cartesian) why += ": " + env.AssistantText("RefPointNotCartesian");
    AddRefShiftMessage(env, variant, msg::kInputError, why);
    return false;
  }
  // One tool and one base for all: a displacement between points of different frames means
  // nothing.
  const ReferencePoint& first = points->old_place.front();
  // Every point of both places is checked against the first old point, so a single differing tool
  // or base refuses the whole set.
  for (const auto* place : {&points->old_place, &points->new_place}) {
    for (const ReferencePoint& p : *place) {
      if (p.tool == first.tool && p.base == first.base) continue;
      AddRefShiftMessage(env, variant, msg::kInputError, env.AssistantText("RefPointsMixed"));
      return false;
    }
  }
  // The displacement is applied in the world: a base above 0 is taken out.
  if (first.base > 0) {
    const std::string variable = "BASE_DATA[" + std::to_string(first.base) + "]";
    std::string answer;
    if (!env.controller || !env.controller->ShowVar(variable, answer)) {
      env.AddMessage("NOXA_Connect.ShowVar" + variable, msg::kInputError,
                     env.AssistantText("ErrShowVar"));
      return false;
    }
    // The base frame is composed in front of each point's value, and the result is rounded. With
    // base 0 the world stays the declared value.
    const Pose6 b = ParseFrameText(ControllerValueToAggregate(AnswerValue(answer)));
    const Frame base{b[0], b[1], b[2], b[3], b[4], b[5]};
    for (auto* place : {&points->old_place, &points->new_place})
      for (ReferencePoint& p : *place) p.world = RoundedFrame(Compose(base, p.value));
  }
  return true;
}

std::string ComputeReferenceOffset(const ReferencePoints& points, ReferenceVariant variant,
                                   CommandEnv& env) {
  if (variant == ReferenceVariant::kTwoPoint) {
    const Frame& a = points.old_place.at(0).world;
    const Frame& b = points.new_place.at(0).world;
    // Two-point: only the first point of each place counts, and the offset is a pure translation.
    // For example, old (100, 0, 0) and new (110, 5, 0) give 10, 5, 0 with no rotation.
    return FormatPosition(b.x - a.x, b.y - a.y, b.z - a.z, 0, 0, 0);
  }
  std::string frames[2];
  const std::vector<ReferencePoint>* places[2] = {&points.old_place, &points.new_place};
  for (int k = 0; k < 2; ++k) {
    const std::vector<ReferencePoint>& trio = *places[k];
    auto at = [&](size_t i) {
      return Eigen::Vector3d(trio.at(i).world.x, trio.at(i).world.y, trio.at(i).world.z);
    };
    Frame frame;
    // If FrameFromThreePoints refuses a trio, a message is added and an empty string is returned
    // for the caller to take as failure.
    if (!FrameFromThreePoints(at(0), at(1), at(2), &frame)) {
      AddRefShiftMessage(env, variant, msg::kInputError, env.AssistantText("RefPointsNoFrame"));
      return std::string();
    }
    frames[k] = FormatPosition(frame.x, frame.y, frame.z, frame.a, frame.b, frame.c);
  }
  // The result is the old frame and the new frame, each formatted as a position and joined by '|'.
  return frames[0] + "|" + frames[1];
}

}  // namespace velmora
