// Block change from the window, against the simulator: the utilities menu opens the pane with
// the block's first motion as old data and the controller's tool and base frames, the boxes
// check what the operator leaves, soft key 3 changes the block and soft key 4 leaves it as it was.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/change_data_frame.h"
#include "app/key_button.h"
#include "app/program_view.h"
#include "base/command_env.h"
#include "base/numbers.h"
#include "gui/gui_fixture.h"
#include "program/dat_sections.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"

namespace velmora::test {
namespace {

// Pendant codes passed to f.Pendant for soft keys 3 and 4.
constexpr int kSoftKey3 = 116, kSoftKey4 = 117;

// Returns the assistant text as a QString so it can be compared with widget texts.
QString Text(GuiFixture& f, const std::string& key) {
  return QString::fromStdString(f.context->AssistantText(key));
}

// Ctrl+A selects what the box holds, so the typed text replaces it rather than being appended.
void Type(QWidget* box, const QString& text) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, text);
}

// Marks the records from the current one down to `last` with Shift+Down.
void MarkDownTo(GuiFixture& f, int last) {
  // Shift stays held across every Down, so the mark stretches from the start record to `last`. If
  // `last` is not below the current line, only Shift is pressed and released.
  ProgramView* view = f.editor().view();
  view->setFocus();
  QTest::simulateEvent(view, true, Qt::Key_Shift, Qt::ShiftModifier, {}, false);
  while (f.editor().view_state().CurrentLine < last) {
    QTest::simulateEvent(view, true, Qt::Key_Down, Qt::ShiftModifier, {}, false);
    QTest::simulateEvent(view, false, Qt::Key_Down, Qt::ShiftModifier, {}, false);
  }
  QTest::simulateEvent(view, false, Qt::Key_Shift, Qt::NoModifier, {}, false);
}

// Returns the record's text up to its first '\r', or all of it when there is none; for a fold this
// is the title line.
std::string FoldLine(const Program& p, const std::string& point) {
  const std::string& text = p.Record(RecordOfPoint(p, point)).Text;
  return text.substr(0, text.find('\r'));
}

// Finds the pane by object name; it is null if the editor has none.
ChangeDataFrm* Pane(GuiFixture& f) {
  return f.editor().findChild<ChangeDataFrm*>(QStringLiteral("ChangeDataFrm"));
}

// The program saved and loaded again: every motion that found its frame and motion data
// still finds both in the data file.
bool ReloadsIntact(const Program& program) {
  // The builders get a copy, so the program under test is left as it was.
  Program copy = program;
  const std::string src = BuildSrcText(copy);
  const std::string dat = BuildDatText(copy);
  CommandEnv env;
  Program again;
  ViewState view;
  if (!LoadProgramIntoView(again, view, env, dat, src)) return false;
  // Motion data counts as found when both parts, before and after the first CRLF, hold a "={"
  // declaration. "A={..}\r\nB={..}" passes, and data with no CRLF fails.
  auto both = [](const std::string& data) {
    const size_t split = data.find("\r\n");
    return split != std::string::npos && data.substr(0, split).find("={") != std::string::npos &&
           data.substr(split).find("={") != std::string::npos;
  };
  if (again.LineCount() != program.LineCount()) return false;
  // Only records whose data was found before the reload are checked, from record 2 on; any of them
  // that lose a part fail the check.
  for (int k = 2; k <= again.LineCount(); ++k) {
    if (both(program.Record(k).MotionData) && !both(again.Record(k).MotionData)) {
      qWarning("record %d does not find its data: %s", k, again.Record(k).Text.c_str());
      return false;
    }
  }
  return true;
}

// A window fixture with a simulated controller. Load gives false when the simulator is not running
// or the program does not load.
struct Started {
  GuiFixture f;
  std::unique_ptr<DemoController> controller = std::make_unique<DemoController>();
  bool Load() {
    if (!controller->running()) return false;
    f.Start(controller->address());
    f.LoadFromDialog(QStringLiteral("glue_station.src"));
    return f.program->loaded();
  }
};

}  // namespace

class BlockChangeTest : public QObject {
  Q_OBJECT

 private slots:
  // A PTP velocity over a block of PTP, LIN and CIRC motions changes only the PTP motions.
  void VelocityOfAMixedBlock() {
    Started s;
    // These tests need the simulator and are skipped without it.
    if (!s.controller->running()) QSKIP("zevo_hmi_sim is not built");
    QVERIFY(s.Load());
    GuiFixture& f = s.f;
    Program& p = *f.program;
    f.MoveTo(RecordOfPoint(p, "XP1"));
    MarkDownTo(f, RecordOfPoint(p, "XP6"));
    f.ChooseMenuItem(2, {"mnuChangeIdent"});
    ChangeDataFrm* pane = Pane(f);
    QVERIFY(pane && pane->isVisible());
    QVERIFY(f.editor().mode_state().BlockChangeActive());
    // The old data come from the block's first motion, XP1, and the frame labels show the
    // controller's tool and base values.
    QCOMPARE(pane->OldFrame()->title(), Text(f, "OldData") + "  XP1");
    QCOMPARE(pane->OldLabel(BlockField::kVel)->text(), QStringLiteral("100 %"));
    QCOMPARE(pane->OldLabel(BlockField::kCont)->text(), QStringLiteral("TRUE"));
    QCOMPARE(pane->OldLabel(BlockField::kTool)->text(), QStringLiteral("1"));
    QCOMPARE(pane->ToolFrameLabel(2)->text(), QStringLiteral("Z = 250"));
    QCOMPARE(pane->BaseFrameLabel(1)->text(), QStringLiteral("Y = -1200"));
    QCOMPARE(QApplication::focusWidget(), pane->Box(BlockField::kVel));
    QCOMPARE(f.editor().keys().SoftKey(3)->text(), Text(f, "Change"));
    QVERIFY(f.editor().keys().SoftKey(4)->isEnabled());
    QVERIFY(!f.editor().keys().SoftKey(6)->isEnabled());

    Type(pane->Box(BlockField::kVel), QStringLiteral("50"));
    QVERIFY(f.Screenshot(QStringLiteral("block_change_pane")));
    // Soft key 3 applies the change and closes the pane.
    f.Pendant(kSoftKey3);
    QVERIFY(!pane->isVisible());
    QVERIFY(!f.editor().mode_state().BlockChangeActive());
    // Only the PTP motions XP1 and XP6 take 50 %; the LIN and CIRC motions keep their m/s speeds,
    // and XHOME outside the block keeps 100 %.
    QVERIFY(FoldLine(p, "XP1").find("Vel=50 %") != std::string::npos);
    QVERIFY(FoldLine(p, "XP6").find("Vel=50 %") != std::string::npos);
    QVERIFY(FoldLine(p, "XP2").find("Vel=0.2 m/s") != std::string::npos);
    QVERIFY(FoldLine(p, "XP5").find("Vel=0.15 m/s") != std::string::npos);
    QVERIFY(FoldLine(p, "XHOME").find("Vel=100 %") != std::string::npos);
    QCOMPARE(f.LastMessage(3), Text(f, "mnuExit"));
    QVERIFY(HasChanges(p));
    QVERIFY(f.editor().keys().SoftKey(6)->isEnabled());
    QVERIFY(ReloadsIntact(p));
  }

  // Approximation off on a PTP fold: " CONT" leaves the title, C_PTP the parameter and the
  // motion statement.
  void ApproximationOffOnAPtp() {
    Started s;
    if (!s.controller->running()) QSKIP("zevo_hmi_sim is not built");
    QVERIFY(s.Load());
    GuiFixture& f = s.f;
    Program& p = *f.program;
    f.MoveTo(RecordOfPoint(p, "XP1"));
    f.ChooseMenuItem(2, {"mnuChangeIdent"});
    ChangeDataFrm* pane = Pane(f);
    QWidget* vel = pane->Box(BlockField::kVel);
    // Right moves the focus from box to box, Vel to Acc to Cont; Down on the combo then selects
    // FALSE.
    QTest::keyClick(vel, Qt::Key_Right);
    QTest::keyClick(pane->Box(BlockField::kAcc), Qt::Key_Right);
    auto* cont = qobject_cast<QComboBox*>(pane->Box(BlockField::kCont));
    QCOMPARE(QApplication::focusWidget(), cont);
    QTest::keyClick(cont, Qt::Key_Down);
    QCOMPARE(cont->currentText(), QStringLiteral("FALSE"));
    f.Pendant(kSoftKey3);
    const std::string& text = p.Record(RecordOfPoint(p, "XP1")).Text;
    QCOMPARE(QString::fromStdString(FoldLine(p, "XP1")),
             QStringLiteral(";FOLD PTP P1 Vel=100 % PDAT1 Tool[1]:Nozzle Base[2]:Table;%{PE}%R "
                            "3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:P1, 3:, 5:100, "
                            "7:PDAT1"));
    // The motion statement must be a plain PTP without C_PTP.
    QVERIFY2(text.find("PTP XP1\r\n") != std::string::npos, text.c_str());
  }

  // Digits typed into the tool and base boxes show that frame's values from the controller;
  // the change reaches the title and the frame data.
  void ToolAndBaseWithTheirFrames() {
    Started s;
    if (!s.controller->running()) QSKIP("zevo_hmi_sim is not built");
    QVERIFY(s.Load());
    GuiFixture& f = s.f;
    Program& p = *f.program;
    f.MoveTo(RecordOfPoint(p, "XP2"));
    f.ChooseMenuItem(2, {"mnuChangeIdent"});
    ChangeDataFrm* pane = Pane(f);
    QWidget* tool = pane->Box(BlockField::kTool);
    tool->setFocus();
    // Two Backspaces clear the old tool number before 2 is typed; the frame labels then show tool
    // 2 from the controller.
    QTest::keyClick(tool, Qt::Key_Backspace);
    QTest::keyClick(tool, Qt::Key_Backspace);
    QTest::keyClicks(tool, QStringLiteral("2"));
    QCOMPARE(pane->ToolFrameLabel(0)->text(),
             QStringLiteral("X = ") + QString::fromStdString(ToLocaleNumberText("12.5")));
    QCOMPARE(pane->ToolFrameLabel(3)->text(), QStringLiteral("A = 90"));
    QTest::keyClick(tool, Qt::Key_Right);
    QWidget* base = pane->Box(BlockField::kBase);
    QCOMPARE(QApplication::focusWidget(), base);
    QTest::keyClicks(base, QStringLiteral("1"));
    QCOMPARE(pane->BaseFrameLabel(0)->text(), QStringLiteral("X = 800"));
    QVERIFY(f.Screenshot(QStringLiteral("block_change_tool_base")));
    f.Pendant(kSoftKey3);
    QVERIFY(!pane->isVisible());
    // The fold title must now name Tool[2] and Base[1], and the motion data must carry both
    // numbers.
    QVERIFY2(FoldLine(p, "XP2").find("CPDAT1 Tool[2] Base[1] ;%{PE}") != std::string::npos,
             FoldLine(p, "XP2").c_str());
    QVERIFY(p.Record(RecordOfPoint(p, "XP2")).MotionData.find("TOOL_NO 2,BASE_NO 1") !=
            std::string::npos);
  }

  // A value beyond its limit is set to the limit, listed, and keeps the focus in its box; Esc
  // closes the pane and changes nothing.
  void ClampingAndCancel() {
    Started s;
    if (!s.controller->running()) QSKIP("zevo_hmi_sim is not built");
    QVERIFY(s.Load());
    GuiFixture& f = s.f;
    Program& p = *f.program;
    f.MoveTo(RecordOfPoint(p, "XP1"));
    f.ChooseMenuItem(2, {"mnuChangeIdent"});
    ChangeDataFrm* pane = Pane(f);
    auto* vel = qobject_cast<QLineEdit*>(pane->Box(BlockField::kVel));
    // 150 is only checked when the focus leaves the box, so the Right press sets it to 100 and
    // lists message 220.
    Type(vel, QStringLiteral("150"));
    QTest::keyClick(vel, Qt::Key_Right);
    QCOMPARE(vel->text(), QStringLiteral("100"));
    QCOMPARE(f.LastMessage(3), Text(f, "ValueGreater100NotAllowed"));
    QCOMPARE(f.LastMessageNo(), QStringLiteral("220"));
    QCOMPARE(QApplication::focusWidget(), vel);

    auto* tool = qobject_cast<QComboBox*>(pane->Box(BlockField::kTool));
    tool->setFocus();
    // The tool limit is 16, so 40 becomes 16 on leaving the box, and its message names the field.
    tool->setEditText(QStringLiteral("40"));
    QTest::keyClick(tool, Qt::Key_Left);
    QCOMPARE(tool->currentText(), QStringLiteral("16"));
    QVERIFY(f.MessageTexts(3).contains(Text(f, "ValueGreater16NotAllowed") + "  Tool > 16"));
    QCOMPARE(QApplication::focusWidget(), tool);

    // The source text before Esc; after Esc it must be identical, and the program must have no
    // changes.
    const std::string src = BuildSrcText(*std::make_unique<Program>(p));
    QTest::keyClick(tool, Qt::Key_Escape);
    QVERIFY(!pane->isVisible());
    QVERIFY(!f.editor().mode_state().BlockChangeActive());
    QCOMPARE(BuildSrcText(*std::make_unique<Program>(p)), src);
    QVERIFY(!HasChanges(p));
    QCOMPARE(f.LastMessage(3), Text(f, "mnuExit"));
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::BlockChangeTest)
#include "block_change_test.moc"
