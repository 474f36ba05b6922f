// Saving: to the disk folder without empty lines, through the controller with them, and not at
// all when the operator says No.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/operator_dialogs.h"
#include "gui/gui_fixture.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora::test {

// Each slot builds its own GuiFixture, and `f.dialogs` holds the scripted answers for the
// operator's questions. A slot passes when the answer it scripts leaves the disk files in the
// expected state.
class SaveTest : public QObject {
  Q_OBJECT

  // Loads `name` from the dialog and marks a record changed, as an edit command would.
  static void LoadAndChange(GuiFixture& f, const QString& entry) {
    f.LoadFromDialog(entry);
    QVERIFY(f.program->loaded());
    // Setting Modified on the record at the view's first shown line gives the program a pending
    // change. The save question depends on it, and the Cancel test checks it with HasChanges.
    f.program->EditRecord(f.editor().view_state().FirstShownLine).Modified = true;
  }

 private slots:
  void SaveToDiskDropsEmptyLines() {
    GuiFixture f;
    const auto src = f.WriteProgram("gaps", MotionProgram("gaps", 4));
    // The generated program must contain an empty line (CRLF CRLF); otherwise the check after
    // saving would pass without anything having been dropped.
    QVERIFY(ReadBytes(src).find("\r\n\r\n") != std::string::npos);
    f.Start();
    LoadAndChange(f, QStringLiteral("gaps.src"));
    f.dialogs.yes_no = {true};
    f.ChooseMenuItem(0, {"mnuSave"});
    QCOMPARE(f.dialogs.asked.back(), std::string("Save the changes?"));
    QCOMPARE(f.LastMessage(2), QStringLiteral("Save"));
    QCOMPARE(f.LastMessage(3), QStringLiteral("saved"));
    const std::string saved = ReadBytes(src);
    // After a disk save no CRLF CRLF remains, yet the last motion is still there, so only the
    // empty lines went.
    QVERIFY(saved.find("\r\n\r\n") == std::string::npos);
    QVERIFY(saved.find("PTP XP4\r\n") != std::string::npos);
    // The .dat is written along with the .src, and it still declares XP4.
    QVERIFY(ReadBytes(f.disk() / "gaps.dat").find("DECL E6POS XP4=") != std::string::npos);
    QVERIFY(f.Screenshot(QStringLiteral("message_list_after_save")));
  }

  void NoLeavesTheFilesAlone() {
    GuiFixture f;
    const auto src = f.WriteProgram("keep", MotionProgram("keep", 4));
    const std::string before = ReadBytes(src);
    const std::string dat_before = ReadBytes(f.disk() / "keep.dat");
    f.Start();
    LoadAndChange(f, QStringLiteral("keep.src"));
    f.dialogs.yes_no = {false};
    f.ChooseMenuItem(0, {"mnuSave"});
    // With No, panel 2 shows the close text, not "Save", and both files keep their bytes.
    QCOMPARE(f.LastMessage(2), QStringLiteral("Close program"));
    QCOMPARE(f.LastMessage(3), QStringLiteral("not saved"));
    QCOMPARE(ReadBytes(src), before);
    QCOMPARE(ReadBytes(f.disk() / "keep.dat"), dat_before);
    // Soft key 6 closes the program; the changes are offered once more.
    f.dialogs.yes_no = {false};
    // Pendant code 119 is 113 + 6, soft key 6.
    f.Pendant(119);
    QVERIFY(!f.program->loaded());
    // A second question was asked: answering No to the save kept the change pending, so closing
    // asks again.
    QCOMPARE(f.dialogs.asked.size(), size_t{2});
    QCOMPARE(f.LastMessage(2), QStringLiteral("Close program"));
    // The second-to-last message of panel 3 is compared, not the last one.
    QCOMPARE(f.MessageTexts(3).at(f.MessageTexts(3).size() - 2), QStringLiteral("not saved"));
    QCOMPARE(ReadBytes(src), before);
  }

  // The save question on Close, Exit and closing the window: Cancel keeps the program open and
  // changed, and writes nothing.
  void CancelKeepsTheProgramOpenAndChanged() {
    // An empty item stands for closing the window itself, which calls close() instead of choosing
    // a menu item.
    for (const char* item : {"mnuClose", "mnuExit", ""}) {
      GuiFixture f;
      const auto src = f.WriteProgram("keep", MotionProgram("keep", 4));
      const std::string before = ReadBytes(src);
      f.Start();
      LoadAndChange(f, QStringLiteral("keep.src"));
      bool ended = false;
      // on_end only records that the editor ended, so Exit and closing the window can be told from
      // a kept window.
      f.editor().on_end = [&ended] { ended = true; };
      f.dialogs.yes_no_cancel = {Answer::kCancel};
      if (*item)
        f.ChooseMenuItem(0, {item});
      else
        f.editor().close();
      // The single scripted Cancel was consumed, which proves the question was really asked.
      QVERIFY2(f.dialogs.yes_no_cancel.empty(), item);
      QVERIFY2(!ended, item);
      QVERIFY(f.editor().isVisible());
      QVERIFY(f.program->loaded());
      QVERIFY(HasChanges(*f.program));
      QCOMPARE(ReadBytes(src), before);
      // Yes then saves and closes.
      f.dialogs.yes_no_cancel = {Answer::kYes};
      if (*item)
        f.ChooseMenuItem(0, {item});
      else
        f.editor().close();
      // Close unloads the program but leaves the editor. Exit and closing the window are expected
      // to end it through on_end.
      QVERIFY2(std::string(item) == "mnuClose" ? !f.program->loaded() : ended, item);
      QCOMPARE(f.dialogs.asked.back(), std::string("Save the changes?"));
      QVERIFY(ReadBytes(src) != before);
    }
  }

  // The desktop's question offers Yes, No and Cancel; Esc is Cancel, never No.
  void EscapeInTheQuestionCancels() {
    MessageBoxDialogs dialogs;
    int buttons = 0;
    // AskYesNoCancel blocks in the message box's own event loop. This callback keeps rescheduling
    // itself with zero-delay timers until the box is the active modal widget, then counts its
    // buttons and presses Escape.
    std::function<void()> press_escape = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) {
        QTimer::singleShot(0, press_escape);
        return;
      }
      buttons = static_cast<int>(box->buttons().size());
      QTest::keyClick(box, Qt::Key_Escape);
    };
    QTimer::singleShot(0, press_escape);
    // Escape must yield kCancel, and the box must have offered exactly three buttons.
    QCOMPARE(dialogs.AskYesNoCancel("Save the changes?", "Save"), Answer::kCancel);
    QCOMPARE(buttons, 3);
  }

  void SaveThroughTheControllerKeepsEmptyLines() {
    TempDir cell;
    // The cell's folder layout is the one the simulator serves. The minimal $CONFIG.DAT is written
    // so that file exists in the cell.
    const std::string folder = "NOXA/R1/PROGRAM/";
    const ProgramPair pair = MotionProgram("online", 4);
    cell.Write(folder + "online.src", pair.src);
    cell.Write(folder + "online.dat", pair.dat);
    cell.Write("NOXA/R1/System/$CONFIG.DAT", "DEFDAT $CONFIG\r\nENDDAT\r\n");
    Simulator simulator(cell.path());
    if (!simulator.running()) QSKIP("zevo_hmi_sim is not built");
    GuiFixture f;
    f.Start(simulator.address());
    LoadAndChange(f, QStringLiteral("online.src"));
    f.dialogs.yes_no = {true};
    f.ChooseMenuItem(0, {"mnuSave"});
    QCOMPARE(f.LastMessage(3), QStringLiteral("saved"));
    const std::string saved = ReadBytes(cell.path() / folder / "online.src");
    // Saved through the controller, the empty lines remain, unlike the disk save above.
    QVERIFY(saved.find("\r\n\r\n") != std::string::npos);
    QVERIFY(saved.find("PTP XP4\r\n") != std::string::npos);
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::SaveTest)
#include "save_test.moc"
