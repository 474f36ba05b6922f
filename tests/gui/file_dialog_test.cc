// The file selection dialog on the disk: the list, the Esc rule, refused loads and the
// progress bars of a load.
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include "app/editor.h"
#include "app/menus.h"
#include "app/program_view.h"
#include "app/status_bar.h"
#include "base/paths.h"
#include "base/profile.h"
#include "files/sel_dat.h"
#include "gui/gui_fixture.h"

namespace velmora::test {

// Each slot builds its own GuiFixture, so every case starts from a fresh window, fresh temporary
// folders and an unloaded program; the two cases that need the simulator skip when it did not
// start.
class FileDialogTest : public QObject {
  Q_OBJECT

  static QStringList Entries(const selDat& dialog) {
    // Collects the row texts from top to bottom, so a comparison checks both which files are
    // listed and their order.
    QStringList names;
    for (int i = 0; i < dialog.FileListe()->count(); ++i)
      names << dialog.FileListe()->item(i)->text();
    return names;
  }

 private slots:
  void ListsTheSourceFilesButTheStandardOnes() {
    GuiFixture f;
    // Of the five files written, only Beta.src and alpha.src are expected: notes.txt is not a
    // source, and $config.src and Standard1.src are expected to be left out.
    f.WriteProgram("alpha", MotionProgram("alpha", 2));
    f.WriteProgram("Beta", MotionProgram("beta", 2));
    f.WriteProgram("Standard1", MotionProgram("standard1", 1));
    f.dir.Write("disk/$config.src", "DEF x( )\r\nEND\r\n");
    f.dir.Write("disk/notes.txt", "not a program");
    // Written before Start, since the list is compared right after Start with no reload; it names
    // STANDARD1 as a standard file.
    WriteProfileString(ProgramFile("HOTEDIT.INI"), "STANDARDFILES", "STANDARD1", "STANDARD1");
    f.Start();
    // The expected order matches byte order, where the capital B (66) comes before the small a
    // (97); a case-insensitive sort would put alpha first.
    QCOMPARE(Entries(*f.editor().file_dialog()), QStringList({"Beta.src", "alpha.src"}));
    QVERIFY(f.Screenshot(QStringLiteral("file_dialog_disk")));
  }

  void EscHidesTheDialogAndLeavesOpenAndExit() {
    GuiFixture f;
    f.Start();
    selDat* dialog = f.editor().file_dialog();
    QTest::keyClick(dialog->FileListe(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    Editor& e = f.editor();
    // All seven soft keys, 0 to 6, are off once the dialog is gone, and in the menus Open and Exit
    // stay on while Save is off.
    for (int i = 0; i < 7; ++i) QVERIFY(!e.keys().SoftKey(i)->isEnabled());
    QVERIFY(e.menus().IsEnabled("mnuOpen"));
    QVERIFY(e.menus().IsEnabled("mnuExit"));
    QVERIFY(!e.menus().IsEnabled("mnuSave"));
    QVERIFY(e.keys().MenueKey(4)->isEnabled());
    QVERIFY(!e.keys().MenueKey(1)->isEnabled());
    QCOMPARE(e.keys().StatKeyL(4)->picture(), MaybePicture(Picture{ImageList::kST, 6}));
    // Open shows the dialog again.
    f.ChooseMenuItem(0, {"mnuOpen"});
    QVERIFY(dialog->isVisible());
    QVERIFY(e.keys().SoftKey(6)->isEnabled());
  }

  void EnterWithOkDisabledOnlyTestsEsc() {
    GuiFixture f;
    f.WriteProgram("alpha", MotionProgram("alpha", 2));
    f.Start();
    selDat* dialog = f.editor().file_dialog();
    // OK is turned off directly on the button; Return on a selected row must then neither load the
    // program nor close the dialog.
    dialog->okBtn()->setEnabled(false);
    dialog->FileListe()->setCurrentRow(0);
    QTest::keyClick(dialog->FileListe(), Qt::Key_Return);
    QVERIFY(!f.program->loaded());
    QVERIFY(dialog->isVisible());
  }

  void AProgramWithoutDataFileIsRefused() {
    GuiFixture f;
    // An empty dat makes WriteProgram skip the .dat file, so lonely.src stands alone on the disk.
    f.WriteProgram("lonely", {MotionProgram("lonely", 2).src, ""});
    f.WriteProgram("makro_tip", {"DEF makro_tip( )\r\nTIP_DRESS()\r\nEND\r\n", ""});
    f.Start();
    f.LoadFromDialog(QStringLiteral("lonely.src"));
    QVERIFY(!f.program->loaded());
    QCOMPARE(f.LastMessage(2), QStringLiteral("Editor"));
    QCOMPARE(f.LastMessage(3), QStringLiteral("No data file (.dat) found"));
    QVERIFY(!f.editor().menus().IsEnabled("mnuSave"));
    // After the refusal Save stays off and the view holds no text.
    QVERIFY(!f.editor().view()->HoldsText());
    // A MAKRO program needs no data file.
    f.ChooseMenuItem(0, {"mnuOpen"});
    f.LoadFromDialog(QStringLiteral("makro_tip.src"));
    QVERIFY(f.program->loaded());
    QCOMPARE(f.LastMessage(2), QStringLiteral("Load"));
    QCOMPARE(f.LastMessage(3), QStringLiteral("OK"));
  }

  void ControllerProgramsAndThePendantChannel() {
    DemoController controller;
    // Skips instead of failing when the simulator binary is not built or did not print its
    // address.
    if (!controller.running()) QSKIP("zevo_hmi_sim is not built");
    GuiFixture f;
    f.Start(controller.address());
    selDat* dialog = f.editor().file_dialog();
    // With a controller the list comes from it: weld_seam.src must be there, no entry may mention
    // teach_aid or axis_test, and the folder box is hidden.
    QVERIFY(dialog->IsConnected());
    const QStringList entries = Entries(*dialog);
    QVERIFY2(entries.contains(QStringLiteral("weld_seam.src"), Qt::CaseInsensitive),
             qPrintable(entries.join(' ')));
    for (const QString& name : entries) {
      QVERIFY2(!name.contains(QStringLiteral("teach_aid"), Qt::CaseInsensitive), qPrintable(name));
      QVERIFY2(!name.contains(QStringLiteral("axis_test"), Qt::CaseInsensitive), qPrintable(name));
    }
    QVERIFY(!dialog->dirBox()->isVisible());
    // Choosing with the arrow keys shows the program's controller path.
    QListWidget* list = dialog->FileListe();
    list->setFocus();
    list->setCurrentRow(0);
    // Steps down with the keyboard until the current row starts with weld, so the info label
    // updates as it would for an operator.
    while (!list->currentItem()->text().startsWith(QStringLiteral("weld"), Qt::CaseInsensitive))
      QTest::keyClick(list, Qt::Key_Down);
    // The label must show the controller path, which holds a backslash before weld_seam.
    QVERIFY2(dialog->InfoLbl()->text().contains(QStringLiteral("\\weld_seam"), Qt::CaseInsensitive),
             qPrintable(dialog->InfoLbl()->text()));
    QVERIFY(f.Screenshot(QStringLiteral("file_dialog_controller")));
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(f.program->loaded());
    QCOMPARE(f.LastMessage(2), QStringLiteral("Load"));

    // Status key 4 pressed on the pendant clears the message list.
    QVERIFY(controller.Ctl("key 132"));
    // QTRY_COMPARE retries, because the key reaches the window through the link some time after
    // Ctl returns.
    QTRY_COMPARE(f.MessageTexts(0).size(), 0);
  }

  // Without a controller the dialog opens the user's own program folder, never the demo
  // programs shipped with the sources; the status bar says that the link is down.
  void WithoutAControllerTheUsersFolderOpens() {
    GuiFixture f;
    f.Start();
    // Both sides are normalised before comparing, so a trailing separator or a dot segment does
    // not make equal folders differ.
    const auto start = f.start_folder().lexically_normal();
    QCOMPARE(QString::fromStdString(start.string()),
             QString::fromStdString(
                 std::filesystem::weakly_canonical(ProgramFolder() / "programs").string()));
    const auto share = std::filesystem::weakly_canonical(VELMORA_SHARE_DIR).string();
    // rfind at position 0 tests for a prefix: with start /x/share/demo and share /x/share it
    // returns 0 and the check fails.
    QVERIFY2(start.string().rfind(share, 0) != 0, start.c_str());
    QCOMPARE(f.editor().status_bar()->link()->text(), QStringLiteral("Offline"));
  }

  // The link's descriptor is watched, not polled: pendant keys arrive through it, and a
  // controller that goes away shows as a link that is down.
  void TheControllerLinkIsWatched() {
    // Held by pointer so that reset below can stop the simulator in the middle of the case.
    auto controller = std::make_unique<DemoController>();
    if (!controller->running()) QSKIP("zevo_hmi_sim is not built");
    GuiFixture f;
    f.Start(controller->address());
    QCOMPARE(f.editor().status_bar()->link()->text(), QStringLiteral("Online"));
    for (QTimer* timer : f.editor().findChildren<QTimer*>()) {
      // A timer counts as polling when it is active, repeating and under one second: a repeating
      // 500 ms timer fails, a single-shot one passes.
      const bool polling = timer->isActive() && !timer->isSingleShot() && timer->interval() < 1000;
      QVERIFY2(!polling, qPrintable(QString::number(timer->interval())));
    }
    QCOMPARE(f.editor().findChildren<QSocketNotifier*>().size(), 1);
    // A message is added first so that the pendant key has something to clear.
    f.context->AddMessage("Test", "010", "OK");
    QVERIFY(controller->Ctl("key 132"));
    QTRY_COMPARE(f.MessageTexts(0).size(), 0);
    // Destroying the controller stops the simulator process, which the window must notice without
    // a timer.
    controller.reset();
    QTRY_COMPARE(f.editor().status_bar()->link()->text(), QStringLiteral("Offline"));
  }

  // Every command ends with an empty progress bar, whatever it showed on the way.
  void TheProgressBarEmptiesWhenWorkEnds() {
    GuiFixture f;
    f.WriteProgram("long", MotionProgram("long", 30));
    f.Start();
    f.LoadFromDialog(QStringLiteral("long.src"));
    QCOMPARE(f.editor().status_bar()->progress()->value(), 0);
    int shown = 0;
    // The handler reads the bar while the command still runs, so shown proves that 80 was
    // displayed before the bar was emptied at the end.
    f.editor().commands().Register("CleanFile", [&] {
      f.context->progress.Show(80);
      shown = f.editor().status_bar()->progress()->value();
    });
    f.ChooseMenuItem(2, {"mnuCleanFile"});
    QCOMPARE(shown, 80);
    QCOMPARE(f.editor().status_bar()->progress()->value(), 0);
  }

  void ALoadFillsTheProgressBars() {
    GuiFixture f;
    // Three hundred motions make a long load; after it the dialog's progress label is expected to
    // hold 75 bar characters.
    f.WriteProgram("long", MotionProgram("long", 300));
    f.Start();
    f.LoadFromDialog(QStringLiteral("long.src"));
    QVERIFY(f.program->loaded());
    QCOMPARE(f.editor().file_dialog()->ProgressLbl()->text(), QString(75, QLatin1Char('|')));
    QCOMPARE(f.editor().keys().SoftKey(6)->picture(), MaybePicture(Picture{ImageList::k1, 1}));
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::FileDialogTest)
#include "file_dialog_test.moc"
