// The software limit adaptation from the window, against the simulator: the panel records
// the axis range while a program runs, set narrows the checked axes' switches to it, reset
// brings back the limits from before the first adaptation, and a program then stops at a
// switch narrowed below its path.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "app/key_button.h"
#include "app/limit_frame.h"
#include "base/numbers.h"
#include "base/textfile.h"
#include "files/sel_dat.h"
#include "gui/gui_fixture.h"

namespace velmora::test {
namespace {

constexpr int kSoftKey3 = 116, kSoftKey4 = 117, kSoftKey6 = 119;

QString Text(GuiFixture& f, const std::string& key) {
  return QString::fromStdString(f.context->AssistantText(key));
}

std::string Show(GuiFixture& f, const std::string& name) {
  std::string answer;
  if (!f.context->zintra->ShowVar(name, answer)) return {};
  return answer.substr(answer.find('=') + 1);
}

double Number(const QString& text) {
  return ReadNumber(ToPointDecimal(text.toStdString()));
}

LimitFrame* Panel(GuiFixture& f) {
  return f.editor().findChild<LimitFrame*>(QStringLiteral("LimitFrame"));
}

void RunProgram(GuiFixture& f, DemoController& controller) {
  std::string name = "glue_station.src";
  QVERIFY(f.context->zintra->SelectModul(name));
  QVERIFY(controller.Ctl("run"));
}

}  // namespace

class SoftLimitsTest : public QObject {
  Q_OBJECT

 private slots:
  void AdaptationWhileAProgramRuns() {
    DemoController controller;
    if (!controller.running()) QSKIP("zevo_hmi_sim is not built");
    GuiFixture f;
    f.Start(controller.address());
    QTest::keyClick(f.editor().file_dialog()->FileListe(), Qt::Key_Escape);
    f.ChooseMenuItem(4, {"mnuLimitSet"});
    LimitFrame* panel = Panel(f);
    QVERIFY(panel && panel->isVisible());
    QVERIFY(f.editor().mode_state().LimitSetActive());
    QCOMPARE(QApplication::focusWidget(), panel->Check(0));
    QCOMPARE(panel->Info()->text(), Text(f, "StartUserProg"));
    for (int i = 0; i < 6; ++i) QVERIFY(panel->Check(i)->isChecked());
    const std::filesystem::path softend = f.dir.path() / "home/softend.ini";
    const std::string backup = ReadTextFile(softend);
    QVERIFY2(backup.find("$SOFTN_END[1]=-170.0\r\n") != std::string::npos, backup.c_str());
    QVERIFY(backup.find("$SOFTP_END[6]=350.0\r\n") != std::string::npos);

    // The range follows the motion.
    RunProgram(f, controller);
    QTRY_VERIFY_WITH_TIMEOUT(Show(f, "$PRO_STATE1") == "#P_END", 60000);
    QTRY_VERIFY(Number(panel->Minimum(0)->text()) < Number(panel->Maximum(0)->text()));
    // The cyclic information lags behind the robot: let the last positions of the motion
    // arrive before the set and the reset below.
    QTest::qWait(1500);
    QVERIFY(f.editor().keys().SoftKey(4)->isEnabled());
    const double min1 = Number(panel->Minimum(0)->text());
    const double max1 = Number(panel->Maximum(0)->text());

    // Set on every axis but A2, after a yes.
    QTest::keyClick(panel->Check(0), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), panel->Check(1));
    QTest::keyClick(panel->Check(1), Qt::Key_Space);
    QVERIFY(!panel->Check(1)->isChecked());
    QTest::keyClick(panel->Check(0), Qt::Key_Up);
    f.dialogs.yes_no = {true};
    f.Pendant(kSoftKey4);
    QCOMPARE(panel->Info()->text(), Text(f, "SoftLimitsAssigned"));
    QCOMPARE(ReadNumber(Show(f, "$SOFTN_END[1]")), min1 - 5);
    QCOMPARE(ReadNumber(Show(f, "$SOFTP_END[1]")), max1 + 5);
    QCOMPARE(Show(f, "$SOFTN_END[2]"), std::string("-190.0"));
    QVERIFY(f.Screenshot(QStringLiteral("soft_limits_panel")));

    // Reset brings back the limits from before; a second start keeps the backup.
    f.Pendant(kSoftKey3);
    QCOMPARE(ReadNumber(Show(f, "$SOFTN_END[1]")), -170.0);
    QCOMPARE(panel->Minimum(0)->text(), QString::fromStdString(ToLocaleNumberText("-170.0")));
    f.Pendant(kSoftKey6);
    QVERIFY(!panel->isVisible());
    QVERIFY(!f.editor().mode_state().LimitSetActive());
    f.ChooseMenuItem(4, {"mnuLimitSet"});
    f.dialogs.yes_no = {true};
    f.Pendant(kSoftKey4);
    QCOMPARE(ReadTextFile(softend), backup);
    f.Pendant(kSoftKey3);
    QCOMPARE(ReadNumber(Show(f, "$SOFTP_END[1]")), 170.0);

    // A switch narrowed below the program's path stops it there.
    const double stop_at = (min1 + max1) / 2;
    QVERIFY(f.context->zintra->SetVar("$SOFTN_END[1]", std::to_string(stop_at)));
    RunProgram(f, controller);
    QTRY_VERIFY_WITH_TIMEOUT(Show(f, "$PRO_STATE1") == "#P_STOP", 60000);
    QTest::keyClick(panel->Check(0), Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::SoftLimitsTest)
#include "soft_limits_test.moc"
