#pragma once
// The path picture as an SVG document: one group per path (the path, or "before" and "after" of
// a preview), a polyline per segment, one marker per point (class "point" and its kind; HOME and
// axis points as squares, auxiliary points small), the tool direction as a short line, and an
// arrow from each moved point's old place to its new one.
#include <string>

#include "commands/pathview/path_preview.h"
#include "geometry/path_geometry.h"

namespace velmora::cli {

struct SvgPicture {
  double width = 800;
  double height = 600;
  ViewAngles view;
  std::string title;
};

// The path alone (`preview` null), or the path faded under the preview's.
std::string PathSvg(const PathModel& path, const PathPreview* preview, const SvgPicture& picture);

// Text with &, <, >, " and ' written as entities.
std::string XmlEscape(std::string_view text);

}  // namespace velmora::cli
