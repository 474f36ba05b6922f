/*
 * Draws a `PathModel` as a flat picture. Every point is rotated by a `Projection` for the current
 * angles, then mapped to pixels by a `ScreenMap` built from `bounds_`, the widget size, a margin
 * and `zoom_`. `Changed` recomputes `bounds_` whenever the path, the preview or the angles change;
 * zoom and resize only repaint, so they scale the same bounds. `paintEvent` draws the segments,
 * then the points with their highlight colours, then the preview and its arrows, the labels and a
 * status line. `PointAt` uses the same mapping to find the point under the mouse for the hover
 * text. Keys, dragging and the wheel change the angles and the zoom.
 */
#include "app/path_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/qt_text.h"
#include "base/strings.h"

namespace velmora {
namespace {

// These are pixels kept free around the bounds of the points.
constexpr double kMarginPx = 24;
constexpr double kToolLengthPx = 14;
// This is the degrees turned per arrow key.
constexpr double kTurnStepDeg = 15;
// This is the zoom factor per key press or wheel notch.
constexpr double kZoomStep = 1.25;
// Beyond this many points the names are left out: they would only cover each other.
constexpr size_t kMaxLabels = 150;

const QColor kPathColour(48, 96, 192);
const QColor kCircColour(32, 144, 96);
const QColor kAxisColour(224, 160, 0);
const QColor kCurrentColour(220, 0, 0);
const QColor kBlockColour(255, 128, 0);
const QColor kPreviewColour(208, 32, 32);
const QColor kToolColour(128, 128, 128);

QColor SegmentColour(PathPointKind kind) {
  // Only CIRC segments get their own colour; PTP segments are told apart by a dashed pen in
  // `draw_model`.
  return kind == PathPointKind::kCirc ? kCircColour : kPathColour;
}

QString Number(double v) {
  return QString::number(v, 'f', 1);
}

}  // namespace

// The view starts as iso. Click focus means the arrow keys reach the view only after a click into
// it.
PathView::PathView(QWidget* parent) : QWidget(parent), angles_(ViewAnglesOf(PathViewKind::kIso)) {
  setObjectName(QStringLiteral("PathView"));
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void PathView::SetPath(PathModel path) {
  path_ = std::move(path);
  Changed();
}

void PathView::SetPreview(std::optional<PathPreview> preview) {
  preview_ = std::move(preview);
  Changed();
}

void PathView::SetHighlight(int current_record, RecordRange block) {
  // An unchanged highlight skips the repaint.
  if (current_ == current_record && block_.first == block.first && block_.last == block.last) {
    return;
  }
  current_ = current_record;
  block_ = block;
  update();
}

void PathView::SetMarkedPoints(std::set<std::string> upper_names) {
  marked_ = std::move(upper_names);
  update();
}

void PathView::SetView(PathViewKind kind) {
  angles_ = ViewAnglesOf(kind);
  zoom_ = 1.0;
  Changed();
}

void PathView::Turn(double azimuth_deg, double elevation_deg) {
  // `remainder` keeps the azimuth within -180..180; for example, 170 + 15 gives -175. The
  // elevation stops at ±90, so 80 + 15 gives 90.
  angles_.azimuth = std::remainder(angles_.azimuth + azimuth_deg, 360.0);
  angles_.elevation = std::clamp(angles_.elevation + elevation_deg, -90.0, 90.0);
  Changed();
}

void PathView::Zoom(double factor) {
  // Only a repaint is needed here: the bounds do not depend on the zoom.
  zoom_ = std::clamp(zoom_ * factor, 0.05, 200.0);
  update();
}

// The bounds follow the path and the view; zoom and size only scale them.
void PathView::Changed() {
  const Projection projection(angles_);
  bounds_ = Bounds2{};
  // Both the path and the preview's result count toward the bounds, so the moved points stay in
  // the frame.
  auto add = [&](const PathModel& model) {
    for (const PathPoint& p : model.points) {
      const Point3 v = projection.Rotate(p.position);
      bounds_.Add(v.x(), v.y());
    }
    for (const PathSegment& s : model.segments) {
      for (const Point3& q : s.points) {
        const Point3 v = projection.Rotate(q);
        bounds_.Add(v.x(), v.y());
      }
    }
  };
  add(path_);
  if (preview_) add(preview_->after);
  update();
}

ScreenMap PathView::Map() const {
  return ScreenMap(bounds_, width(), height(), kMarginPx, zoom_);
}

QPointF PathView::PixelOf(const Point3& world) const {
  const ScreenPoint p = Map().ToScreen(Projection(angles_).Rotate(world));
  return {p.x, p.y};
}

int PathView::PointAt(QPointF pixel, double radius) const {
  const Projection projection(angles_);
  const ScreenMap map = Map();
  int best = -1;
  double best_distance = radius;
  for (size_t i = 0; i < path_.points.size(); ++i) {
    const ScreenPoint p = map.ToScreen(projection.Rotate(path_.points[i].position));
    const double d = std::hypot(p.x - pixel.x(), p.y - pixel.y());
    // With `<=`, a later point at the same distance wins. Only `path_` points are searched, never
    // the preview's.
    if (d <= best_distance) {
      best_distance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void PathView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Antialiasing is turned off from 2000 points upward.
  painter.setRenderHint(QPainter::Antialiasing, path_.points.size() < 2000);
  const Projection projection(angles_);
  const ScreenMap map = Map();
  auto pixel = [&](const Point3& world) {
    const ScreenPoint p = map.ToScreen(projection.Rotate(world));
    return QPointF(p.x, p.y);
  };
  auto in_block = [&](int record) {
    return !block_.empty() && record >= block_.first && record <= block_.last;
  };

  // `alpha` fades the whole model, and a non-null `only` gives every segment and point that one
  // colour, without the highlights and rings.
  auto draw_model = [&](const PathModel& model, int alpha, const QColor* only) {
    for (const PathSegment& s : model.segments) {
      QColor c = only ? *only : SegmentColour(s.kind);
      c.setAlpha(alpha);
      QPen pen(c, 1.5);
      if (s.kind == PathPointKind::kPtp) pen.setStyle(Qt::DashLine);
      painter.setPen(pen);
      QPolygonF line;
      line.reserve(static_cast<int>(s.points.size()));
      for (const Point3& q : s.points) line << pixel(q);
      painter.drawPolyline(line);
    }
    for (const PathPoint& p : model.points) {
      const QPointF at = pixel(p.position);
      QColor tool = kToolColour;
      tool.setAlpha(alpha);
      if (p.cartesian) {
        const Point3 d = projection.Rotate(p.tool_direction);
        painter.setPen(QPen(tool, 1));
        // The rotated direction is scaled straight to pixels, so a direction of length 1 draws a
        // 14-pixel line at any zoom. Y is negated because screen y grows downward.
        painter.drawLine(at, at + QPointF(d.x() * kToolLengthPx, -d.y() * kToolLengthPx));
      }
      QColor fill = only                                ? *only
                    : !p.cartesian                      ? kAxisColour
                    : p.kind == PathPointKind::kCircAux ? kCircColour
                                                        : kPathColour;
      // Current beats block, and block beats the kind colour, because each later assignment
      // overrides the one before.
      if (!only && in_block(p.record)) fill = kBlockColour;
      if (!only && p.record == current_) fill = kCurrentColour;
      fill.setAlpha(alpha);
      painter.setPen(Qt::NoPen);
      painter.setBrush(fill);
      // Auxiliary circle points get a smaller dot; non-Cartesian points are drawn as 10-pixel
      // squares whatever their kind.
      const double r = p.kind == PathPointKind::kCircAux ? 2.5 : 4;
      if (p.cartesian) {
        painter.drawEllipse(at, r, r);
      } else {
        painter.drawRect(QRectF(at.x() - 5, at.y() - 5, 10, 10));
      }
      if (!only && p.record == current_) {
        painter.setPen(QPen(kCurrentColour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, 8, 8);
      }
      // Names are compared upper-cased because `marked_` holds upper-case names.
      if (!only && !marked_.empty() && marked_.count(ToUpper(p.name))) {
        painter.setPen(QPen(kPreviewColour, 1.5, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, 11, 11);
      }
    }
  };

  // With a preview, the current path fades to alpha 80 under the new one, which is drawn in the
  // preview colour.
  draw_model(path_, preview_ ? 80 : 255, nullptr);
  if (preview_) {
    draw_model(preview_->after, 255, &kPreviewColour);
    painter.setPen(QPen(kPreviewColour, 1));
    // `moved` is indexed alongside the points of `path_`.
    for (size_t i = 0; i < path_.points.size() && i < preview_->moved.size(); ++i) {
      if (!preview_->moved[i]) continue;
      const QPointF a = pixel(path_.points[i].position);
      const QPointF b = pixel(preview_->after.points[i].position);
      painter.drawLine(a, b);
      const QPointF d = b - a;
      const double length = std::hypot(d.x(), d.y());
      // Arrows shorter than 6 pixels get no head; the head's two strokes go 6 pixels back and 3
      // pixels to each side.
      if (length < 6) continue;
      const QPointF u = d / length;
      const QPointF n(-u.y(), u.x());
      painter.drawLine(b, b - u * 6 + n * 3);
      painter.drawLine(b, b - u * 6 - n * 3);
    }
  }

  painter.setPen(Qt::black);
  // Labels are drawn only up to 150 points, and auxiliary circle points are never labelled.
  if (path_.points.size() <= kMaxLabels) {
    for (const PathPoint& p : path_.points) {
      if (p.kind == PathPointKind::kCircAux) continue;
      painter.drawText(pixel(p.position) + QPointF(6, -6), ProgramText(p.name));
    }
  }
  // The view's name and axes, and the coordinates under the mouse.
  const QString axes = QStringLiteral("az %1\u00b0  el %2\u00b0  zoom %3")
                           .arg(Number(angles_.azimuth), Number(angles_.elevation))
                           .arg(zoom_, 0, 'f', 2);
  // The hover text replaces the angle line while the mouse is over a point.
  painter.drawText(QPointF(6, height() - 6), hover_text_.isEmpty() ? axes : hover_text_);
  painter.setPen(QPen(Qt::gray, 1));
  painter.setBrush(Qt::NoBrush);
  // The rectangle is shrunk by one pixel so its right and bottom edges fall inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PathView::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left:
      Turn(-kTurnStepDeg, 0);
      break;
    case Qt::Key_Right:
      Turn(kTurnStepDeg, 0);
      break;
    case Qt::Key_Up:
      Turn(0, kTurnStepDeg);
      break;
    case Qt::Key_Down:
      Turn(0, -kTurnStepDeg);
      break;
    case Qt::Key_Plus:
      Zoom(kZoomStep);
      break;
    case Qt::Key_Minus:
      Zoom(1 / kZoomStep);
      break;
    case Qt::Key_T:
      // The four view keys also reset the zoom to 1 through `SetView`.
      SetView(PathViewKind::kTop);
      break;
    case Qt::Key_F:
      SetView(PathViewKind::kFront);
      break;
    case Qt::Key_S:
      SetView(PathViewKind::kSide);
      break;
    case Qt::Key_I:
      SetView(PathViewKind::kIso);
      break;
    default:
      // Unhandled keys go to `QWidget` unaccepted; handled keys are accepted below.
      QWidget::keyPressEvent(e);
      return;
  }
  e->accept();
}

void PathView::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  drag_from_ = e->position().toPoint();
  // Only a left-button press starts a drag that turns the view.
  dragging_ = e->button() == Qt::LeftButton;
}

void PathView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (dragging_ && (e->buttons() & Qt::LeftButton)) {
    const QPoint d = at - drag_from_;
    drag_from_ = at;
    // The drag turns half a degree per pixel; for example, 30 pixels to the right add 15° of
    // azimuth, and dragging down raises the elevation.
    Turn(d.x() * 0.5, d.y() * 0.5);
    return;
  }
  // Any move without the left button ends the drag and updates the hover text.
  dragging_ = false;
  ShowHover(e->position());
}

void PathView::ShowHover(QPointF pixel) {
  const int i = PointAt(pixel);
  QString text;
  if (i >= 0) {
    const PathPoint& p = path_.points[static_cast<size_t>(i)];
    text = ProgramText(p.name) + QStringLiteral("  ");
    if (p.cartesian) {
      text += QStringLiteral("X %1  Y %2  Z %3  A %4  B %5  C %6")
                  .arg(Number(p.pose.x), Number(p.pose.y), Number(p.pose.z), Number(p.pose.a),
                       Number(p.pose.b), Number(p.pose.c));
    } else {
      for (size_t k = 0; k < 6; ++k)
        text += QStringLiteral("A%1 %2  ").arg(k + 1).arg(Number(p.axes[k]));
    }
  }
  // The view repaints only when the text changes.
  if (text == hover_text_) return;
  hover_text_ = text;
  update();
}

void PathView::wheelEvent(QWheelEvent* e) {
  // Each notch is 120 units, and integer division drops smaller deltas; for example, 60 gives 0,
  // while 240 multiplies the zoom by 1.5625.
  const int steps = e->angleDelta().y() / 120;
  if (steps != 0) Zoom(std::pow(kZoomStep, steps));
  e->accept();
}

void PathView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The next paint builds its `ScreenMap` from the new width and height.
  update();
}

}  // namespace velmora
