// velmora-cli plot PROG.src [--lines RECORDS] [--view top|front|side|iso]
// [--shift MODE --offset TEXT | --mirror] --out FILE.svg: the path picture of the program's taught
// points as an SVG file, with the points' new places over the old ones when a shift or a mirror
// is previewed. The program is only read.
#include <memory>
#include <string>

#include "base/paths.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "cli/cli_session.h"
#include "cli/offset_option.h"
#include "cli/path_svg.h"
#include "cli/program_io.h"
#include "cli/record_range.h"
#include "cli/subcommands.h"

namespace velmora::cli {
namespace {

// Any name other than tcp or world gives base; the option check lets base, world and tcp through
// in any letter case, which ToLower evens out.
ShiftMode PlotShiftMode(const std::string& name) {
  const std::string lower = ToLower(name);
  if (lower == "tcp") return ShiftMode::kTcp;
  if (lower == "world") return ShiftMode::kWorld;
  return ShiftMode::kBase;
}

}  // namespace

// Registers the options and returns the run closure; the checks that need no program come first in
// it, so a bad --offset is refused before anything is loaded.
SubcommandRun SetUpPlot(CLI::App& app) {
  struct Options {
    std::string src, lines, view = "iso", shift, offset, out;
    bool mirror = false;
  };
  auto options = std::make_shared<Options>();
  app.add_option("PROG", options->src, "the source file (.src)")->required();
  app.add_option("--lines", options->lines,
                 "FIRST-LAST or N: draw only these records, numbered as view shows them");
  app.add_option("--view", options->view, "top, front, side or iso (default iso)")
      ->check(CLI::IsMember({"top", "front", "side", "iso"}, CLI::ignore_case));
  app.add_option("--shift", options->shift,
                 "preview a shift of the drawn points: base, world or tcp (WORLD moves only "
                 "points on base 0: the base frames are the controller's)")
      ->check(CLI::IsMember({"base", "world", "tcp"}, CLI::ignore_case));
  app.add_option("--offset", options->offset,
                 "the shift's offset, exactly \"{X 10,Y 0,Z 0,A 0,B 0,C 0}\"");
  app.add_flag("--mirror", options->mirror, "preview mirroring the drawn points in Y = 0");
  app.add_option("--out", options->out, "the SVG file to write")->required();
  return [options](CliSession& session) {
    std::optional<ShiftOffset> offset;
    // --shift or --offset alone, or both together with --mirror, is a usage error: a shift needs
    // both its mode and its offset, and only one preview is drawn.
    if (!options->shift.empty() || !options->offset.empty()) {
      if (options->shift.empty() || options->offset.empty() || options->mirror) {
        session.err << "plot: --shift and --offset go together, without --mirror\n";
        return kExitUsage;
      }
      std::string problem;
      offset = ParseOffsetOption(options->offset, false, &problem);
      // A well-formed offset is then checked against the chosen mode; an empty problem means it is
      // accepted, and a parse failure has already filled problem.
      if (offset) problem = OffsetProblem(PlotShiftMode(options->shift), *offset);
      if (!problem.empty()) {
        session.err << "plot: --offset " << problem << "; nothing written\n";
        return kExitUsage;
      }
    }
    if (!LoadProgramPair(session, options->src)) return kExitRefused;
    // Unlike mirror, the range is parsed even when --lines is empty, and its first and last
    // records bound the drawn path.
    auto range = ParseRecordRange(options->lines, session.program.LineCount());
    if (!range) {
      session.err << "plot: --lines must be FIRST-LAST or N within 2-"
                  << session.program.LineCount() << "\n";
      return kExitUsage;
    }
    PathOptions path_options;
    path_options.range = {range->first, range->last};
    path_options.tool_direction_z = IsToolDirectionZ();
    const PathModel path = CollectPath(session.program, path_options);

    // The preview starts from the collected path, so only points of the drawn records can move,
    // and session.program is left as loaded.
    std::optional<PathPreview> preview;
    if (offset) {
      preview = PreviewShift(path, {}, PlotShiftMode(options->shift), *offset);
    } else if (options->mirror) {
      preview = PreviewMirror(path, {});
    }
    SvgPicture picture;
    picture.view = ViewAnglesOf(*ParsePathViewKind(options->view));
    picture.title = session.program.ProgramBaseName;
    const std::string svg = PathSvg(path, preview ? &*preview : nullptr, picture);
    // A failed write gives kExitRefused; the summary below goes to standard error, so standard
    // output stays empty.
    if (!WriteBytesAtomically(options->out, svg)) {
      session.err << "plot: cannot write " << options->out << "\n";
      return kExitRefused;
    }
    session.err << "plot: " << path.points.size() << " points drawn";
    if (preview) {
      int moved = 0;
      // One flag per point; counting the true ones gives the total, so flags {true, false, true}
      // report 2 moved, and points not previewed are named only when there are any.
      for (bool m : preview->moved) moved += m ? 1 : 0;
      session.err << ", " << moved << " moved";
      if (preview->unknown) session.err << ", " << preview->unknown << " not previewed";
    }
    session.err << "\n";
    return kExitOk;
  };
}

}  // namespace velmora::cli
