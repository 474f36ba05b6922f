// velmora-cli diff A.src B.src [--json] [--tolerance MM,DEG]: the points of two versions of a
// program paired by name (masters included), each changed point's deltas, points added and
// removed, motions whose parameters changed. Exit 0 when nothing differs beyond the tolerance,
// 1 otherwise (also when a side cannot be loaded). With --controller a side written "ctl:NAME"
// is the controller's copy; the other sides are read from disk.
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "base/strings.h"
#include "cli/cli_controller.h"
#include "cli/cli_session.h"
#include "cli/subcommands.h"
#include "commands/files/start_load.h"
#include "commands/pathview/point_diff.h"
#include "program/program.h"
#include "program/view_state.h"

namespace velmora::cli {
namespace {

constexpr std::string_view kControllerPrefix = "ctl:";

// A case-insensitive "ctl:" prefix with at least one character after it. "CTL:main" is a
// controller side, while a bare "ctl:" is read as a disk file.
bool IsControllerSide(const std::string& side) {
  return side.size() > kControllerPrefix.size() &&
         EqualsNoCase(side.substr(0, kControllerPrefix.size()), kControllerPrefix);
}

// Loads one side: "ctl:NAME" through the controller, else the file from disk. False, with the
// load's messages listed, when it could not be read.
bool LoadDiffSide(CliSession& session, const std::string& side, Program& program) {
  namespace fs = std::filesystem;
  // The view is filled by the load and then dropped; only the program is kept.
  ViewState view;
  CommandEnv& context = session.context;
  if (IsControllerSide(side)) {
    // ".src" is added unless the extension already is .src in any case. "ctl:main" becomes
    // "main.src" and "x.SRC" stays, but "main.dat" becomes "main.dat.src".
    std::string name = Trim(side.substr(kControllerPrefix.size()));
    if (!EqualsNoCase(fs::path(name).extension().string(), ".src")) name += ".src";
    // An empty folder with the context's connected client loads the controller's copy; the run has
    // already refused a ctl: side without --controller.
    return start_load(program, view, FileSource{context, {}}, name).ok();
  }
  const fs::path path(side);
  std::string name = Trim(path.filename().string());
  if (!EqualsNoCase(fs::path(name).extension().string(), ".src")) name += ".src";
  // A bare "prog.src" has no parent, so it is read from the current folder.
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  // A disk side is read from disk even while the controller is connected.
  cZintraComm* const client = context.zintra;
  context.zintra = nullptr;
  const bool loaded = start_load(program, view, FileSource{context, folder}, name).ok();
  // The client is put back before returning, so the other side can still load through the
  // controller.
  context.zintra = client;
  return loaded;
}

// "MM,DEG": two finite numbers >= 0.
std::optional<DiffTolerance> ParseTolerance(const std::string& text) {
  // Splits at the first comma. "0.5,1" gives 0.5 mm and 1 degree, and " 0.5 , 1 " passes after
  // trimming. "0.5" has no comma, and "1,2,3" leaves "2,3", which fails the end check.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto read = [](std::string part) -> std::optional<double> {
    part = Trim(part);
    if (part.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(part.c_str(), &end);
    // The whole part must be consumed ("1mm" fails), and inf, nan and negatives are refused.
    if (end != part.c_str() + part.size() || !std::isfinite(value) || value < 0) {
      return std::nullopt;
    }
    return value;
  };
  auto mm = read(text.substr(0, comma));
  auto deg = read(text.substr(comma + 1));
  if (!mm || !deg) return std::nullopt;
  return DiffTolerance{*mm, *deg};
}

// Fixed-point text with three decimals by default: 0.0004 prints as "0.000" and 1.23456 as
// "1.235".
std::string Fixed(double v, int decimals = 3) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// Each table is indexed 0 to 5 in step with delta and external.
constexpr const char* kCartesianNames[] = {"dX", "dY", "dZ", "dA", "dB", "dC"};
constexpr const char* kAxisNames[] = {"dA1", "dA2", "dA3", "dA4", "dA5", "dA6"};
constexpr const char* kExternalNames[] = {"dE1", "dE2", "dE3", "dE4", "dE5", "dE6"};

std::string DiffText(const PointDiff& diff) {
  std::string out;
  for (const PointChange& c : diff.changed) {
    out += "changed " + c.name + " (" + c.type + "):";
    // When a point switched between Cartesian and axis values, no per-value deltas are printed,
    // only that both kinds differ.
    if (c.type_changed) {
      out += " Cartesian and axis values";
    } else {
      const auto& names = c.cartesian ? kCartesianNames : kAxisNames;
      for (size_t i = 0; i < 6; ++i) out += std::string(" ") + names[i] + " " + Fixed(c.delta[i]);
    }
    if (c.cartesian && !c.type_changed) {
      out += " translation " + Fixed(c.translation) + " mm rotation " + Fixed(c.rotation) + " deg";
    }
    // Only the external axes that moved are listed.
    for (size_t i = 0; i < 6; ++i) {
      if (c.external[i] != 0)
        out += std::string(" ") + kExternalNames[i] + " " + Fixed(c.external[i]);
    }
    if (c.status_turn_changed) out += " S/T changed";
    out += "\n";
  }
  for (const std::string& name : diff.added) out += "added " + name + "\n";
  for (const std::string& name : diff.removed) out += "removed " + name + "\n";
  // For example, "motion P1 #2 (record 10/12): VEL 50 -> 100". A parameter missing on one side
  // shows as "-".
  for (const MotionChange& m : diff.motions) {
    out += "motion " + m.point + " #" + std::to_string(m.occurrence) + " (record " +
           std::to_string(m.record_before) + "/" + std::to_string(m.record_after) + "):";
    for (const ParameterChange& p : m.parameters) {
      out += " " + p.key + " " + (p.before.empty() ? "-" : p.before) + " -> " +
             (p.after.empty() ? "-" : p.after);
    }
    out += "\n";
  }
  return out;
}

// Unlike the text form, the JSON gives all six deltas even when the type changed. It converts
// names and values from the program's code page to UTF-8, though the parameter key is written
// unconverted.
nlohmann::json DiffJson(const PointDiff& diff, const DiffTolerance& tolerance) {
  using nlohmann::json;
  auto text = [](const std::string& bytes) { return Cp1252ToUtf8(bytes); };
  json changed = json::array();
  for (const PointChange& c : diff.changed) {
    json entry = {{"name", text(c.name)},
                  {"type", text(c.type)},
                  {"cartesian", c.cartesian},
                  {"type_changed", c.type_changed},
                  {"status_turn_changed", c.status_turn_changed},
                  {"external", c.external}};
    const auto& names = c.cartesian ? kCartesianNames : kAxisNames;
    for (size_t i = 0; i < 6; ++i) entry[names[i]] = c.delta[i];
    if (c.cartesian) {
      entry["translation"] = c.translation;
      entry["rotation"] = c.rotation;
    }
    changed.push_back(std::move(entry));
  }
  json added = json::array(), removed = json::array(), motions = json::array();
  for (const std::string& name : diff.added) added.push_back(text(name));
  for (const std::string& name : diff.removed) removed.push_back(text(name));
  for (const MotionChange& m : diff.motions) {
    json parameters = json::array();
    for (const ParameterChange& p : m.parameters) {
      parameters.push_back({{"key", p.key}, {"before", text(p.before)}, {"after", text(p.after)}});
    }
    motions.push_back({{"point", text(m.point)},
                       {"occurrence", m.occurrence},
                       {"record_before", m.record_before},
                       {"record_after", m.record_after},
                       {"parameters", parameters}});
  }
  // "equal" is the same test that decides the exit code.
  return {{"equal", diff.empty()},
          {"tolerance", {{"mm", tolerance.millimetres}, {"deg", tolerance.degrees}}},
          {"changed", changed},
          {"added", added},
          {"removed", removed},
          {"motions", motions}};
}

}  // namespace

SubcommandRun SetUpDiff(CLI::App& app) {
  struct Options {
    std::string a, b, tolerance;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  app.add_option("A", options->a, "the first version (.src; ctl:NAME with --controller)")
      ->required();
  app.add_option("B", options->b, "the second version (.src; ctl:NAME with --controller)")
      ->required();
  app.add_flag("--json", options->json, "print the differences as JSON");
  app.add_option("--tolerance", options->tolerance,
                 "MM,DEG: differences up to these count as none (default 0.001,0.001)");
  return [options](CliSession& session) {
    // Left at DiffTolerance's own values when the option is absent.
    DiffTolerance tolerance;
    if (!options->tolerance.empty()) {
      auto parsed = ParseTolerance(options->tolerance);
      if (!parsed) {
        session.err << "diff: --tolerance must be MM,DEG with two numbers >= 0\n";
        return kExitUsage;
      }
      tolerance = *parsed;
    }
    // Checked before loading, so a ctl: side without a connection is a usage error rather than a
    // load failure.
    for (const std::string* side : {&options->a, &options->b}) {
      if (IsControllerSide(*side) && !ControllerConnected(session.context)) {
        session.err << "diff: " << *side << " needs --controller\n";
        return kExitUsage;
      }
    }
    Program before, after;
    // If A fails, B is not loaded at all.
    if (!LoadDiffSide(session, options->a, before) || !LoadDiffSide(session, options->b, after)) {
      session.err << "diff: a version could not be loaded; nothing compared\n";
      return kExitRefused;
    }
    const PointDiff diff = DiffPrograms(before, after, tolerance);
    const std::string text =
        options->json ? DiffJson(diff, tolerance).dump(2) + "\n" : DiffText(diff);
    // The text form writes names as the program's raw bytes; only the JSON form converts them.
    session.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // The counts go to standard error, so standard output holds only the differences, for example
    // clean JSON for a parser.
    session.err << "diff: " << diff.changed.size() << " changed, " << diff.added.size()
                << " added, " << diff.removed.size() << " removed, " << diff.motions.size()
                << " motions changed\n";
    // Any difference beyond the tolerance gives the same exit code as a failed load.
    return diff.empty() ? kExitOk : kExitRefused;
  };
}

}  // namespace velmora::cli
