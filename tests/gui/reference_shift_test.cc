// The reference-point shift from the window: its screens, the reference program generated and
// selected on the controller, and the whole 2-point and 6-point cycles against the simulator,
// where the points at the old and the new place of a fixture moved by a known frame are taught
// (written into the reference program the cycle generated) and every shifted point must be the
// known frame applied to the original.
#include <QTest>
#include <cmath>
#include <fstream>

#include "app/file_mirror_controller.h"
#include "app/mirror_panel.h"
#include "app/reference_shift_controller.h"
#include "base/strings.h"
#include "files/sel_dat.h"
#include "geometry/frame.h"
#include "geometry/position_text.h"
#include "gui/gui_fixture.h"
#include "program/declarations.h"
#include "program/program.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
constexpr int kSoftKey0 = 113, kSoftKey3 = 116, kSoftKey4 = 117;

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

MirrorPanel& Panel(GuiFixture& f) {
  return *f.editor().file_mirror().panel();
}

void StartShift(GuiFixture& f, const char* item) {
  if (f.editor().file_dialog()->isVisible())
    QTest::keyClick(f.editor().file_dialog()->FileListe(), Qt::Key_Escape);
  f.ChooseMenuItem(4, {"mnuFileShift", item});
  QVERIFY(f.editor().mode_state().PointShiftActive());
}

void Choose(GuiFixture& f, const QString& name) {
  QListWidget* list = Panel(f).MirrorListe();
  const auto found = list->findItems(name, Qt::MatchExactly);
  QVERIFY2(!found.isEmpty(), qPrintable(name));
  list->setCurrentItem(found.first());
  QTest::keyRelease(list, Qt::Key_Down);
  QCOMPARE(Panel(f).SourceName()->text(), name);
}

// A program whose points stand clear of the wrist singularity.
ProgramPair Workpiece(const std::string& name) {
  ProgramPair pair = MotionProgram(name, 4);
  pair.dat = ReplaceAll(pair.dat, "B 90.0", "B 30.0");
  return pair;
}

// The operator jogs the simulated robot to `at` and teaches a PTP there, into the teach fold of
// the old ("source") or the new ("target") place.
bool TeachWithTheSimulator(const DemoController& controller, const char* place, const Frame& at) {
  return controller.Ctl("teach PTP '" + FormatPosition(at.x, at.y, at.z, at.a, at.b, at.c) +
                        "' fold '" + place + " base system' tool 1 base 0");
}

Frame PointOf(const Program& p, const std::string& name) {
  const Pose6 v = ParseFrameText(ValueAfterEquals(FindPointDecl(nullptr, p.DatPositions(), name)));
  return Frame{v[0], v[1], v[2], v[3], v[4], v[5]};
}

bool Near(const Frame& a, const Frame& b) {
  auto angle = [](double d) { return std::abs(std::remainder(d, 360.0)); };
  return std::abs(a.x - b.x) < 1e-3 && std::abs(a.y - b.y) < 1e-3 && std::abs(a.z - b.z) < 1e-3 &&
         angle(a.a - b.a) < 1e-3 && angle(a.b - b.b) < 1e-3 && angle(a.c - b.c) < 1e-3;
}

QString Describe(const Frame& f) {
  return QString::fromStdString(FormatPosition(f.x, f.y, f.z, f.a, f.b, f.c));
}

}  // namespace

class ReferenceShiftTest : public QObject {
  Q_OBJECT

 private slots:
  // Without a controller: the screens back and forth, the reference program written to the
  // disk folder (its selection fails and says so), and a shift refused for want of points.
  void TheScreensWithoutAController() {
    GuiFixture f;
    f.WriteProgram("four", Workpiece("four"));
    f.WriteProgram("REF_OLD", Workpiece("REF_OLD"));
    f.Start();
    StartShift(f, "mnuFileShift2Point");
    MirrorPanel& p = Panel(f);
    QCOMPARE(f.LastMessageNo(), QStringLiteral("411"));
    QVERIFY(p.InfoTxt()->isVisible() && !p.MirrorListe()->isVisible());
    QVERIFY(f.Screenshot(QStringLiteral("reference_shift_start")));

    f.Pendant(kSoftKey3);  // an existing reference program
    QCOMPARE(f.editor().mode_state().PointShiftStep, 1);
    QVERIFY(p.MirrorListe()->isVisible() && !p.InfoTxt()->isVisible());
    Choose(f, QStringLiteral("REF_OLD"));
    f.Pendant(kSoftKey4);  // the program to shift
    QCOMPARE(f.editor().mode_state().StepCounter, 1);
    QCOMPARE(p.DestName()->text(), QStringLiteral("REF_OLD"));
    QVERIFY(!p.DestName()->isEnabled());
    f.Pendant(kSoftKey3);  // back
    QCOMPARE(f.editor().mode_state().StepCounter, 0);
    f.Pendant(kSoftKey0);
    QVERIFY(!f.editor().mode_state().PointShiftActive());
    QVERIFY(!p.isVisible());

    StartShift(f, "mnuFileShift6Point");
    f.Pendant(kSoftKey4);  // teach a new one
    QCOMPARE(
        ReadBytes(f.disk() / "REF_6POINT.src").find("DEF  REF_6POINT ( )") != std::string::npos,
        true);
    QVERIFY(!fs::exists(f.disk() / "REF_2POINT.src"));
    QVERIFY(f.MessageTexts(3).contains(QStringLiteral("select_modul_wurde_nicht_funktioniert")));
    QCOMPARE(f.editor().mode_state().StepCounter, 1);
    QCOMPARE(p.DestName()->text(), QStringLiteral("REF_6POINT"));
    QVERIFY(f.Screenshot(QStringLiteral("reference_shift_program_choice")));
    Choose(f, QStringLiteral("four"));
    f.Pendant(kSoftKey4);  // loaded
    QVERIFY(f.program->loaded());
    QVERIFY(!p.isVisible());
    const std::string before = f.program->DatPositions();
    f.Pendant(kSoftKey4);  // nothing taught: nothing shifted
    QCOMPARE(f.LastMessageNo(), QStringLiteral("300"));
    QCOMPARE(f.program->DatPositions(), before);
    f.Pendant(kSoftKey0);
    QVERIFY(!f.editor().mode_state().PointShiftActive());
    QVERIFY(!f.program->loaded());
  }

  void TheWholeCycleAgainstTheSimulator_data() {
    QTest::addColumn<bool>("six");
    QTest::newRow("2-point") << false;
    QTest::newRow("6-point") << true;
  }
  void TheWholeCycleAgainstTheSimulator() {
    QFETCH(bool, six);
    DemoController controller;
    if (!controller.running()) QSKIP("zevo_hmi_sim is not built");
    const fs::path programs = controller.cell() / "NOXA" / "R1" / "PROGRAM";
    for (const char* name : {"first", "second"}) {
      const ProgramPair pair = Workpiece(name);
      WriteBytes(programs / (std::string(name) + ".src"), pair.src);
      WriteBytes(programs / (std::string(name) + ".dat"), pair.dat);
    }
    GuiFixture f;
    f.Start(controller.address());
    StartShift(f, six ? "mnuFileShift6Point" : "mnuFileShift2Point");
    f.Pendant(kSoftKey4);  // generated, written and selected on the controller
    const std::string ref = six ? "REF_6POINT" : "REF_2POINT";
    QCOMPARE(Panel(f).DestName()->text(), QString::fromStdString(ref));
    QVERIFY(!f.MessageTexts(3).contains(QStringLiteral("select_modul_wurde_nicht_funktioniert")));

    // The fixture moved by a known frame; the operator teaches its points at the old and the
    // new place with the simulated robot (a translation only for two points).
    const Frame moved = six ? Frame{50, 20, -5, 30, 0, 0} : Frame{50, 20, -5, 0, 0, 0};
    const Frame corner{2100, 300, 1600, -170, 60, 180};
    std::vector<Frame> old_points = {corner};
    if (six) {
      old_points.push_back(Frame{2200, 300, 1600, -170, 60, 180});
      old_points.push_back(Frame{2100, 400, 1600, -170, 60, 180});
    }
    for (const Frame& at : old_points) QVERIFY(TeachWithTheSimulator(controller, "source", at));
    for (const Frame& at : old_points)
      QVERIFY(TeachWithTheSimulator(controller, "target", Compose(moved, at)));
    const std::string taught = ReadBytes(programs / (ref + ".src"));
    size_t folds = 0;
    for (size_t p = taught.find(";FOLD PTP P"); p != std::string::npos;
         p = taught.find(";FOLD PTP P", p + 1))
      ++folds;
    QCOMPARE(folds, 2 * old_points.size());

    // The expected place of a point: the fixture's move applied in the world (base 0).
    auto expected = [&](const Frame& point) {
      return six ? Compose(moved, point)
                 : Frame{point.x + 50, point.y + 20, point.z - 5, point.a, point.b, point.c};
    };
    for (const char* name : {"first", "second"}) {
      Choose(f, QString::fromLatin1(name));
      f.Pendant(kSoftKey4);  // loaded
      QVERIFY(f.program->loaded());
      Program& p = *f.program;
      std::vector<Frame> before;
      for (int k = 1; k <= 4; ++k) before.push_back(PointOf(p, "XP" + std::to_string(k)));
      f.editor().view_state().BlockMarked = true;
      f.editor().view_state().BlockStart = RecordOfPoint(p, "XP1");
      f.editor().view_state().BlockEnd = RecordOfPoint(p, "XP4");
      f.Pendant(kSoftKey4);  // shifted
      QCOMPARE(f.LastMessageNo(), QString::fromLatin1(six ? "412" : "411"));
      for (int k = 1; k <= 4; ++k) {
        const Frame now = PointOf(p, "XP" + std::to_string(k));
        QVERIFY2(Near(now, expected(before[k - 1])),
                 qPrintable(Describe(now) + " != " + Describe(expected(before[k - 1]))));
      }
      if (std::string(name) == "first") {
        // The second program is shifted by the same displacement, without the reference
        // program.
        fs::remove(programs / (ref + ".src"));
        fs::remove(programs / (ref + ".dat"));
        f.dialogs.yes_no = {false};  // not saved
        f.Pendant(kSoftKey3);
        QCOMPARE(f.editor().mode_state().StepCounter, 1);
      }
    }
    f.dialogs.yes_no = {false};
    f.Pendant(kSoftKey0);
    QVERIFY(!f.editor().mode_state().PointShiftActive());
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::ReferenceShiftTest)
#include "reference_shift_test.moc"
