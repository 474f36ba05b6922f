// The menus and the command registry: every item the operator can choose reaches a registered
// command, an item whose command is missing stays disabled, and an unknown command name is
// listed instead of doing nothing unseen.
#include <QTest>

#include "app/menu_commands.h"
#include "gui/gui_fixture.h"
#include "program/program.h"

namespace velmora::test {

class MenuCommandsTest : public QObject {
  Q_OBJECT

  static void EnabledItemsHaveCommands(GuiFixture& f, const char* when) {
    int enabled = 0;
    for (const std::string& id : f.editor().menus().CommandItemIds()) {
      if (!f.editor().menus().IsEnabled(id)) continue;
      ++enabled;
      const MenuCommand* c = FindMenuCommand(id);
      QVERIFY2(c, qPrintable(QString::fromStdString(id) + " " + when));
      QVERIFY2(f.editor().commands().Has(c->command),
               qPrintable(QString::fromStdString(id) + " -> " + c->command + " " + when));
    }
    QVERIFY2(enabled > 0, when);
  }

 private slots:
  void EveryEnabledItemReachesARegisteredCommand() {
    GuiFixture f;
    f.WriteProgram("six", MotionProgram("six", 6));
    f.Start();
    EnabledItemsHaveCommands(f, "without a program");
    f.LoadFromDialog(QStringLiteral("six.src"));
    QVERIFY(f.program->loaded());
    f.MoveTo(RecordOfPoint(*f.program, "XP2"));
    EnabledItemsHaveCommands(f, "on a motion");
  }

  void AnItemComesOnWithItsCommand() {
    GuiFixture f;
    f.WriteProgram("six", MotionProgram("six", 6));
    f.Start();
    f.LoadFromDialog(QStringLiteral("six.src"));
    f.MoveTo(RecordOfPoint(*f.program, "XP2"));
    // Without its command (withdrawn here) the TCP adjustment's item is off although a motion
    // is current.
    f.editor().commands().Register("StartTcpAdjust", {});
    QVERIFY(!f.editor().commands().Has("StartTcpAdjust"));
    QVERIFY(!f.editor().menus().IsEnabled("mnuTCPadj"));
    QVERIFY(f.editor().menus().IsEnabled("mnuCartBase"));
    int opened = 0;
    f.editor().commands().Register("StartTcpAdjust", [&opened] { ++opened; });
    QVERIFY(f.editor().menus().IsEnabled("mnuTCPadj"));
    f.ChooseMenuItem(2, {"mnuTCPadj"});
    QCOMPARE(opened, 1);
  }

  void AnUnknownCommandIsListed() {
    GuiFixture f;
    f.Start();
    QVERIFY(!f.editor().commands().Run("NoSuchCommand"));
    QCOMPARE(f.LastMessageNo(), QStringLiteral("700"));
    QVERIFY2(f.LastMessage(3).contains(QStringLiteral("NoSuchCommand")),
             qPrintable(f.LastMessage(3)));
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::MenuCommandsTest)
#include "menu_commands_test.moc"
