/*
 * Compares the loaded program with the copy of the same source file read again through a
 * FileSource, and lists the point diff. The stored copy is loaded into a fresh Program and view
 * state, and DiffPrograms compares it with the loaded one. Each difference becomes one message
 * line under the PathCompare title, followed by a summary line. ChangeText formats a changed
 * point's values with three decimals.
 */
#include "commands/pathview/compare_program.h"

#include <cstdio>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "commands/files/start_load.h"
#include "program/program.h"
#include "program/view_state.h"

namespace velmora {
namespace {

std::string Fixed3(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  return buffer;
}

}  // namespace

std::string ChangeText(const PointChange& change) {
  static constexpr const char* kCartesian[] = {"dX", "dY", "dZ", "dA", "dB", "dC"};
  static constexpr const char* kAxis[] = {"dA1", "dA2", "dA3", "dA4", "dA5", "dA6"};
  std::string text;
  // A changed point type replaces the six deltas with the type text, and the |d| magnitudes are
  // left out as well.
  if (change.type_changed) {
    text = change.type;
  } else {
    for (size_t i = 0; i < 6; ++i) {
      if (!text.empty()) text += ' ';
      text +=
          std::string(change.cartesian ? kCartesian[i] : kAxis[i]) + " " + Fixed3(change.delta[i]);
    }
  }
  // The translation and rotation magnitudes appear only for Cartesian points, e.g. "dX 10.000 dY
  // 0.000 ... |d| 10.000 mm 0.000 deg".
  if (change.cartesian && !change.type_changed) {
    text += " |d| " + Fixed3(change.translation) + " mm " + Fixed3(change.rotation) + " deg";
  }
  for (size_t i = 0; i < 6; ++i) {
    // An external axis is listed only when its delta is nonzero, numbered from 1: index 0 gives
    // dE1.
    if (change.external[i] != 0) {
      text += " dE" + std::to_string(i + 1) + " " + Fixed3(change.external[i]);
    }
  }
  if (change.status_turn_changed) text += " S/T";
  return text;
}

Outcome CompareWithStored(Program& loaded, const FileSource& source, const DiffTolerance& tolerance,
                          CommandEnv& env, PointDiff* diff) {
  CommandScope scope(env);
  if (!loaded.loaded()) return scope.Refused();
  const std::string title = env.AssistantText("PathCompare");
  Program stored;
  ViewState stored_view;
  // A failed load lists not_OK and returns failed; diff is then left as it was.
  if (!start_load(stored, stored_view, source, loaded.SrcFileName).ok()) {
    env.AddMessage(title, msg::kPathCompare, env.AssistantText("not_OK"));
    return scope.Failed();
  }
  PointDiff result = DiffPrograms(stored, loaded, tolerance);
  for (const PointChange& change : result.changed) {
    env.AddMessage(title + ": " + change.name, msg::kPathCompare, ChangeText(change));
  }
  for (const std::string& name : result.added) {
    env.AddMessage(title + ": " + name, msg::kPathCompare, env.AssistantText("PathPointAdded"));
  }
  for (const std::string& name : result.removed) {
    env.AddMessage(title + ": " + name, msg::kPathCompare, env.AssistantText("PathPointRemoved"));
  }
  for (const MotionChange& motion : result.motions) {
    std::string text;
    for (const ParameterChange& p : motion.parameters) {
      if (!text.empty()) text += ", ";
      text += p.key + " " + (p.before.empty() ? "-" : p.before) + " -> " +
              (p.after.empty() ? "-" : p.after);
    }
    env.AddMessage(title + ": " + motion.point + " " + env.AssistantText("PathMotionChanged"),
                   msg::kPathCompare, text);
  }
  // count sums the four lists, so a motion with several changed parameters counts once.
  const size_t count =
      result.changed.size() + result.added.size() + result.removed.size() + result.motions.size();
  env.AddMessage(title + ": " + loaded.SrcFileName, msg::kPathCompare,
                 count == 0 ? env.AssistantText("PathEqual")
                            : env.AssistantTextWithParam("PathDifferences", std::to_string(count)));
  // The result is moved into diff only when the caller asked for it, after its lists have served
  // the messages.
  if (diff) *diff = std::move(result);
  return scope.Ok();
}

}  // namespace velmora
