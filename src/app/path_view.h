#pragma once
// The path view: the program's taught points drawn in a projection of their own (top, front,
// side, iso; turned and zoomed with the arrow keys, + and -, or the mouse), the path through them
// in program order, HOME and axis points as squares, the tool direction as a short line at each
// point. The current record and the marked block are highlighted; a preview draws the old points
// faded under the new ones with an arrow per moved point; the point under the mouse shows its
// coordinates. The picture's geometry is the core's (pathview/path_points.h).
#include <QWidget>
#include <optional>
#include <set>
#include <string>

#include "commands/pathview/path_preview.h"
#include "geometry/path_geometry.h"

namespace velmora {

class PathView : public QWidget {
 public:
  explicit PathView(QWidget* parent);

  void SetPath(PathModel path);
  const PathModel& path() const { return path_; }
  void SetPreview(std::optional<PathPreview> preview);
  const std::optional<PathPreview>& preview() const { return preview_; }
  // The records drawn highlighted: the current one, and the marked block (empty: none).
  void SetHighlight(int current_record, RecordRange block);
  // Points listed by a comparison, drawn with a ring.
  void SetMarkedPoints(std::set<std::string> upper_names);

  void SetView(PathViewKind kind);
  void Turn(double azimuth_deg, double elevation_deg);
  void Zoom(double factor);
  ViewAngles angles() const { return angles_; }
  double zoom() const { return zoom_; }

  // Where a world point is drawn in the widget, with the current size, view and zoom.
  QPointF PixelOf(const Point3& world) const;
  // The index of the point drawn nearest to `pixel` within `radius` pixels; -1 for none.
  int PointAt(QPointF pixel, double radius = 8) const;
  // The text of the coordinates line (empty while the mouse is over no point).
  const QString& hover_text() const { return hover_text_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  ScreenMap Map() const;
  void Changed();
  void ShowHover(QPointF pixel);

  PathModel path_;
  std::optional<PathPreview> preview_;
  std::set<std::string> marked_;
  int current_ = 0;
  RecordRange block_;
  ViewAngles angles_;
  double zoom_ = 1.0;
  QPoint drag_from_;
  bool dragging_ = false;
  QString hover_text_;
  // The bounds of the drawn points in the current view (recomputed when path or view change).
  Bounds2 bounds_;
};

}  // namespace velmora
