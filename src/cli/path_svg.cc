/*
 * Turns a PathModel, and optionally a preview's moved path, into one SVG text. PathSvg first
 * collects the bounds of every point and segment vertex of both paths after rotating them by the
 * view, so one ScreenMap fits before and after into the picture inside the margin. SvgPath then
 * writes the segments, point markers and labels through that same projection and map, so every
 * shape lines up. Every number goes through Num and every name through Cp1252ToUtf8 and XmlEscape
 * before it enters the text.
 */
#include "cli/path_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/strings.h"

namespace velmora::cli {
namespace {

// Pixels kept free between the drawn bounds and the picture's edge; kToolLengthPx scales the
// rotated tool direction into the length of its stroke.
constexpr double kMarginPx = 40;
constexpr double kToolLengthPx = 18;

// Two decimals with "." whatever the locale; far-off values are clamped so the text stays short.
std::string Num(double v) {
  // NaN or infinity would print as text no SVG reader takes as a number, so they become 0; the
  // clamp keeps the fixed form at most 14 characters ("-1000000000.00"), well within the buffer.
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -1e9, 1e9);
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

// Holds only references to PathSvg's projection and map, so it must not outlive them; each writer
// appends to `out` rather than building strings of its own.
class SvgPath {
 public:
  SvgPath(const Projection& projection, const ScreenMap& map)
      : projection_(projection), map_(map) {}

  // World point to picture pixels: first rotated by the view, then scaled and shifted by the map.
  ScreenPoint At(const Point3& world) const { return map_.ToScreen(projection_.Rotate(world)); }

  void Segments(const PathModel& path, std::string& out) const {
    for (const PathSegment& segment : path.segments) {
      out += "<polyline class=\"segment ";
      out += PathPointKindName(segment.kind);
      out += "\" data-record=\"" + std::to_string(segment.record) + "\" points=\"";
      for (size_t i = 0; i < segment.points.size(); ++i) {
        const ScreenPoint p = At(segment.points[i]);
        // The points attribute separates vertices by blanks and joins each pair with a comma.
        if (i) out += ' ';
        out += Num(p.x) + "," + Num(p.y);
      }
      out += "\"/>\n";
    }
  }

  void Points(const PathModel& path, std::string& out) const {
    for (const PathPoint& point : path.points) {
      const ScreenPoint p = At(point.position);
      const std::string kind(PathPointKindName(point.kind));
      const std::string attributes = "class=\"point " + kind + "\" data-name=\"" +
                                     XmlEscape(Cp1252ToUtf8(point.name)) + "\" data-record=\"" +
                                     std::to_string(point.record) + "\"";
      // Points whose cartesian flag is false are drawn as a 10 by 10 square centred on p, and they
      // get no tool line.
      if (!point.cartesian) {
        out += "<rect " + attributes + " x=\"" + Num(p.x - 5) + "\" y=\"" + Num(p.y - 5) +
               "\" width=\"10\" height=\"10\"/>\n";
        continue;
      }
      // Auxiliary circle points get the smaller radius so they stand apart from the taught points.
      const double r = point.kind == PathPointKind::kCircAux ? 2.5 : 4;
      out += "<circle " + attributes + " cx=\"" + Num(p.x) + "\" cy=\"" + Num(p.y) + "\" r=\"" +
             Num(r) + "\"/>\n";
      const Point3 d = projection_.Rotate(point.tool_direction);
      // SVG's y axis points down, so the rotated y is subtracted while x is added; a rotated
      // direction (0, 1) ends 18 pixels straight above the point.
      out += "<line class=\"tool\" x1=\"" + Num(p.x) + "\" y1=\"" + Num(p.y) + "\" x2=\"" +
             Num(p.x + d.x() * kToolLengthPx) + "\" y2=\"" + Num(p.y - d.y() * kToolLengthPx) +
             "\"/>\n";
    }
  }

  void Labels(const PathModel& path, std::string& out) const {
    for (const PathPoint& point : path.points) {
      // Auxiliary circle points get no label, as in the marker sizes above.
      if (point.kind == PathPointKind::kCircAux) continue;
      const ScreenPoint p = At(point.position);
      out += "<text x=\"" + Num(p.x + 6) + "\" y=\"" + Num(p.y - 6) + "\">" +
             XmlEscape(Cp1252ToUtf8(point.name)) + "</text>\n";
    }
  }

 private:
  const Projection& projection_;
  const ScreenMap& map_;
};

// Segment vertices count as well as points, so curve parts that reach beyond the taught points are
// not clipped; only the rotated x and y enter, and depth is dropped.
void AddBounds(const PathModel& path, const Projection& projection, Bounds2& bounds) {
  for (const PathPoint& point : path.points) {
    const Point3 v = projection.Rotate(point.position);
    bounds.Add(v.x(), v.y());
  }
  for (const PathSegment& segment : path.segments) {
    for (const Point3& p : segment.points) {
      const Point3 v = projection.Rotate(p);
      bounds.Add(v.x(), v.y());
    }
  }
}

}  // namespace

// Works byte by byte, so UTF-8 sequences pass unchanged; only the five special characters grow
// into entities.
std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Control characters have no place in XML 1.0 text.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          out += '?';
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string PathSvg(const PathModel& path, const PathPreview* preview, const SvgPicture& picture) {
  const Projection projection(picture.view);
  Bounds2 bounds;
  AddBounds(path, projection, bounds);
  // The after path joins the bounds so moved points that leave the original area stay inside the
  // picture.
  if (preview) AddBounds(preview->after, projection, bounds);
  const ScreenMap map(bounds, picture.width, picture.height, kMarginPx);
  const SvgPath svg(projection, map);

  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(picture.width) +
         "\" height=\"" + Num(picture.height) + "\" viewBox=\"0 0 " + Num(picture.width) + " " +
         Num(picture.height) + "\">\n";
  out += "<title>" + XmlEscape(Cp1252ToUtf8(picture.title)) + "</title>\n";
  out +=
      "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"6\" "
      "markerHeight=\"6\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" "
      "fill=\"#d02020\"/></marker></defs>\n";
  out +=
      "<style>.segment{fill:none;stroke:#3060c0;stroke-width:1.5}.segment.ptp{stroke-dasharray:6 "
      "4}.segment.circ{stroke:#209060}.point{fill:#3060c0}.point.home,.point.axis{fill:#e0a000}"
      ".point.aux{fill:#209060}.tool{stroke:#808080}.arrow{stroke:#d02020;marker-end:url(#arrow)}"
      "#after .segment{stroke:#d02020}#after .point{fill:#d02020}text{font:11px sans-serif}"
      "</style>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  // With a preview the original is drawn faded as "before", and the style's #after rules colour
  // the new path red.
  out += preview ? "<g id=\"before\" opacity=\"0.35\">\n" : "<g id=\"path\">\n";
  svg.Segments(path, out);
  svg.Points(path, out);
  // Labels are written only for the original path; the after path has segments and markers alone.
  svg.Labels(path, out);
  out += "</g>\n";
  if (preview) {
    out += "<g id=\"after\">\n";
    svg.Segments(preview->after, out);
    svg.Points(preview->after, out);
    out += "</g>\n<g id=\"arrows\">\n";
    // moved is indexed like path.points and after.points; the loop stops at the shorter of
    // path.points and moved, and only flagged points get an arrow from the old place to the new
    // one.
    for (size_t i = 0; i < path.points.size() && i < preview->moved.size(); ++i) {
      if (!preview->moved[i]) continue;
      const ScreenPoint a = svg.At(path.points[i].position);
      const ScreenPoint b = svg.At(preview->after.points[i].position);
      out += "<line class=\"arrow\" x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" +
             Num(b.x) + "\" y2=\"" + Num(b.y) + "\"/>\n";
    }
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace velmora::cli
