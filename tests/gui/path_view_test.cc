// The path view in the window: F2 shows the taught points of the loaded program; the picture
// is checked at the pixels where the expected points must be drawn. The preview of a BASE shift
// while the input frame is open lands where the shift then puts the points, and the comparison
// with the stored copy lists what the shift changed.
#include <QTest>
#include <cmath>

#include "app/copy_dialog.h"
#include "app/file_mirror_controller.h"
#include "app/input_frame.h"
#include "app/path_view.h"
#include "app/path_view_controller.h"
#include "app/program_view.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "gui/gui_fixture.h"
#include "program/program.h"

namespace velmora::test {
namespace {

ProgramPair DemoPair(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::path(VELMORA_SHARE_DIR) / "demo/cell/NOXA/R1/PROGRAM";
  return {ReadTextFile(folder / (name + ".src")), ReadTextFile(folder / (name + ".dat"))};
}

QColor PixelAt(const QImage& image, QPointF at) {
  return image.pixelColor(
      QPoint(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y()))));
}

bool IsWhite(const QColor& c) {
  return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}

bool IsRed(const QColor& c) {
  return c.red() > 170 && c.green() < 90 && c.blue() < 90;
}

// The index of the point named `name` in the drawn path; -1 when it is not there.
int PointIndex(const PathModel& path, const std::string& name) {
  for (size_t i = 0; i < path.points.size(); ++i)
    if (path.points[i].name == name) return static_cast<int>(i);
  return -1;
}

// Starts the window with the demo program `name` and opens it from the file dialog.
void OpenDemo(GuiFixture& f, const std::string& name) {
  f.WriteProgram(name, DemoPair(name));
  f.Start();
  f.LoadFromDialog(QString::fromStdString(name + ".src"));
}

}  // namespace

class PathViewTest : public QObject {
  Q_OBJECT

 private slots:
  void DemoProgramsShowEveryPointWhereItBelongs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    QTest::newRow("weld_seam") << QStringLiteral("weld_seam") << 7;
    QTest::newRow("glue_station") << QStringLiteral("glue_station") << -1;
    QTest::newRow("largedemo") << QStringLiteral("largedemo") << -1;
  }
  void DemoProgramsShowEveryPointWhereItBelongs() {
    QFETCH(QString, name);
    QFETCH(int, points);
    GuiFixture f;
    OpenDemo(f, name.toStdString());
    QVERIFY(f.program->loaded());
    QTest::keyClick(f.editor().view(), Qt::Key_F2);
    PathViewController& controller = f.editor().path_view();
    QVERIFY(controller.shown());
    PathView* view = controller.view();
    const PathModel& path = view->path();
    QVERIFY(!path.points.empty());
    if (points >= 0) QCOMPARE(static_cast<int>(path.points.size()), points);

    for (PathViewKind kind : {PathViewKind::kTop, PathViewKind::kIso}) {
      view->SetView(kind);
      const QImage image = view->grab().toImage();
      QVERIFY(IsWhite(PixelAt(image, QPointF(view->width() - 12, 12))));
      const size_t checked = std::min<size_t>(path.points.size(), 200);
      for (size_t i = 0; i < checked; ++i) {
        const QPointF at = view->PixelOf(path.points[i].position);
        QVERIFY2(view->rect().contains(at.toPoint()), path.points[i].name.c_str());
        QVERIFY2(!IsWhite(PixelAt(image, at)), path.points[i].name.c_str());
      }
    }
    QVERIFY(f.Screenshot(QStringLiteral("path_view_") + name));

    // The view follows the cursor: the current record's point turns red.
    if (name == QStringLiteral("weld_seam")) {
      f.MoveTo(RecordOfPoint(*f.program, "XS2"));
      controller.Sync();
      const int index = PointIndex(path, "XS2");
      QVERIFY(index >= 0);
      const QImage image = view->grab().toImage();
      QVERIFY(
          IsRed(PixelAt(image, view->PixelOf(path.points[static_cast<size_t>(index)].position))));
    }
  }

  void BaseShiftPreviewLandsWhereTheShiftPutsThePoints() {
    GuiFixture f;
    OpenDemo(f, "weld_seam");
    Program& p = *f.program;
    const std::string positions = p.DatPositions();
    f.editor().commands().Run("TogglePathView");
    PathViewController& controller = f.editor().path_view();
    PathView* view = controller.view();

    // Mark S1 .. S4 and open the BASE entry.
    f.MoveTo(RecordOfPoint(p, "XS1"));
    ProgramView* program_view = f.editor().view();
    QTest::simulateEvent(program_view, true, Qt::Key_Shift, Qt::ShiftModifier, {}, false);
    while (f.editor().view_state().CurrentLine < RecordOfPoint(p, "XS3")) {
      QTest::simulateEvent(program_view, true, Qt::Key_Down, Qt::ShiftModifier, {}, false);
      QTest::simulateEvent(program_view, false, Qt::Key_Down, Qt::ShiftModifier, {}, false);
    }
    QTest::simulateEvent(program_view, false, Qt::Key_Shift, Qt::NoModifier, {}, false);
    f.ChooseMenuItem(2, {"mnuManEnt", "mnuCartBase"});
    InputFrame* frame = f.editor().input_frame();
    QVERIFY(frame->isVisible());
    controller.Sync();
    QVERIFY(view->preview().has_value());  // an offset of 0 previews the points in place

    // Typing recomputes the preview: X 100 and Z -50.
    QTest::keyClick(frame->Box(0), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(frame->Box(0), QStringLiteral("100"));
    QTest::keyClick(frame->Box(2), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(frame->Box(2), QStringLiteral("-50"));
    QVERIFY(view->preview().has_value());
    const PathPreview preview = *view->preview();
    const PathModel before = view->path();
    int moved = 0;
    for (size_t i = 0; i < before.points.size(); ++i) {
      if (!preview.moved[i]) continue;
      ++moved;
      const Point3 shift = preview.after.points[i].position - before.points[i].position;
      QVERIFY((shift - Point3(100, 0, -50)).norm() < 1e-9);
    }
    QCOMPARE(moved, 4);                     // S1, S2, the auxiliary point S3 and S4
    QCOMPARE(p.DatPositions(), positions);  // the preview changes nothing

    view->SetView(PathViewKind::kFront);
    const QImage image = view->grab().toImage();
    for (size_t i = 0; i < before.points.size(); ++i) {
      if (!preview.moved[i] || preview.after.points[i].kind == PathPointKind::kCircAux) continue;
      QVERIFY2(IsRed(PixelAt(image, view->PixelOf(preview.after.points[i].position))),
               before.points[i].name.c_str());
    }
    QVERIFY(f.Screenshot(QStringLiteral("path_view_base_preview")));

    // Enter shifts: the points land where the preview showed them, and the preview ends.
    QTest::keyClick(frame->Box(2), Qt::Key_Return);
    QVERIFY(!f.editor().mode_state().ManualShiftActive());
    controller.Sync();
    QVERIFY(!view->preview().has_value());
    QCOMPARE(view->path().points.size(), before.points.size());
    for (size_t i = 0; i < before.points.size(); ++i) {
      QCOMPARE(view->path().points[i].name, before.points[i].name);
      const Point3 now = view->path().points[i].position;
      QVERIFY2((now - preview.after.points[i].position).norm() < 1e-6,
               before.points[i].name.c_str());
    }

    // The stored copy still has the old points: the comparison lists them.
    f.ChooseMenuItem(5, {"mnuPathCompare"});
    QCOMPARE(f.LastMessageNo(), QStringLiteral("710"));
    const QStringList texts = f.MessageTexts(2);
    for (const char* point : {"XS1", "XS2", "XS3", "XS4", "MS1", "MS2"}) {
      QVERIFY2(texts.contains(QStringLiteral("Compare: ") + QLatin1String(point)), point);
    }
    QVERIFY(f.LastMessage(3).endsWith(QStringLiteral("differences")));
  }

  // While mirror to file asks for the name, the view shows the record's points mirrored in
  // Y = 0; the program itself stays as it was, and the preview ends with the dialog.
  void MirrorToFilePreviewsTheRecordMirrored() {
    GuiFixture f;
    OpenDemo(f, "weld_seam");
    Program& p = *f.program;
    const std::string positions = p.DatPositions();
    f.editor().commands().Run("TogglePathView");
    PathViewController& controller = f.editor().path_view();
    PathView* view = controller.view();
    f.MoveTo(RecordOfPoint(p, "XS1"));
    CopyDialog& dialog = *f.editor().file_mirror().copy_dialog();

    f.ChooseMenuItem(2, {"mnuMirror"});
    QVERIFY(dialog.isVisible());
    controller.Sync();
    QVERIFY(view->preview().has_value());
    const PathPreview preview = *view->preview();
    const PathModel before = view->path();
    int moved = 0;
    for (size_t i = 0; i < before.points.size(); ++i) {
      if (!preview.moved[i]) continue;
      ++moved;
      const Point3 old_place = before.points[i].position;
      const Point3 new_place = preview.after.points[i].position;
      QVERIFY((new_place - Point3(old_place.x(), -old_place.y(), old_place.z())).norm() < 1e-9);
    }
    QVERIFY(moved >= 1);
    QCOMPARE(p.DatPositions(), positions);

    QTest::keyClick(dialog.zname(), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    controller.Sync();
    QVERIFY(!view->preview().has_value());
  }

  // The hot edit's entries preview like the manual shift's, until the calculation.
  void HotEditEntriesPreviewTheirShift() {
    GuiFixture f;
    OpenDemo(f, "weld_seam");
    Program& p = *f.program;
    f.editor().commands().Run("TogglePathView");
    PathViewController& controller = f.editor().path_view();
    PathView* view = controller.view();
    f.MoveTo(RecordOfPoint(p, "XS1"));
    f.ChooseMenuItem(3, {"mnuHotBase"});
    InputFrame* frame = f.editor().input_frame();
    QVERIFY(f.editor().mode_state().HotEditActive());
    QVERIFY(frame->isVisible());
    QTest::keyClick(frame->Box(0), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(frame->Box(0), QStringLiteral("4"));
    controller.Sync();
    QVERIFY(view->preview().has_value());
    const PathPreview preview = *view->preview();
    const PathModel before = view->path();
    int moved = 0;
    for (size_t i = 0; i < before.points.size(); ++i) {
      if (!preview.moved[i]) continue;
      ++moved;
      const Point3 shift = preview.after.points[i].position - before.points[i].position;
      QVERIFY((shift - Point3(4, 0, 0)).norm() < 1e-9);
    }
    QVERIFY(moved >= 1);
    f.editor().commands().Run("CancelHotEdit");
    QVERIFY(!f.editor().mode_state().HotEditActive());
    controller.Sync();
    QVERIFY(!view->preview().has_value());
  }

  void KeysAndMouseTurnZoomAndShowCoordinates() {
    GuiFixture f;
    OpenDemo(f, "weld_seam");
    QTest::keyClick(f.editor().view(), Qt::Key_F2);
    PathView* view = f.editor().path_view().view();
    view->SetView(PathViewKind::kTop);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->angles().azimuth, -75.0);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->angles().elevation, 75.0);
    QTest::keyClick(view, Qt::Key_Plus);
    QCOMPARE(view->zoom(), 1.25);
    QTest::keyClick(view, Qt::Key_F);
    QCOMPARE(view->angles().elevation, 0.0);
    QCOMPARE(view->zoom(), 1.0);

    const int index = PointIndex(view->path(), "XS1");
    QVERIFY(index >= 0);
    QTest::mouseMove(
        view, view->PixelOf(view->path().points[static_cast<size_t>(index)].position).toPoint());
    QVERIFY2(view->hover_text().startsWith(QStringLiteral("XS1  X 640.0  Y 420.0  Z 310.0")),
             qPrintable(view->hover_text()));
    QWheelEvent wheel(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QCOMPARE(view->zoom(), 1.25);

    // F2 again hides it.
    QTest::keyClick(f.editor().view(), Qt::Key_F2);
    QVERIFY(!f.editor().path_view().shown());
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::PathViewTest)
#include "path_view_test.moc"
