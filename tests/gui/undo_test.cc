// Undo and redo in the window after each command that changes the program: Ctrl+Z gives back the
// texts a save wrote before the command, Ctrl+Y (and the Edit menu) those after it, each listed
// with the command's name.
#include <QTest>

#include "app/input_frame.h"
#include "app/program_view.h"
#include "base/command_env.h"
#include "base/textfile.h"
#include "gui/gui_fixture.h"
#include "program/dat_sections.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora::test {
namespace {

// The pair a save would write now.
QString Built(const Program& program) {
  // Built from a copy, so building leaves the program under test as it was; the "--" line joins
  // source and data so one comparison covers both texts.
  Program copy = program;
  const std::string src = BuildSrcText(copy);
  return QString::fromStdString(src + "\n--\n" + BuildDatText(copy));
}

// The assistant text for a key, as the window shows it, so expected messages follow the active
// language.
QString Text(GuiFixture& f, const char* key) {
  return QString::fromStdString(f.context->AssistantText(key));
}

// Twelve motions, and a point and a master point nothing uses any more (for the cleanings).
ProgramPair WithUnusedPoint() {
  // Inserts XP99 and MP99 just before ENDDAT, so the two cleaning commands have something to
  // remove and change the program.
  ProgramPair pair = MotionProgram("twelve", 12);
  const size_t end = pair.dat.find("ENDDAT");
  pair.dat.insert(end,
                  "DECL E6POS XP99={X 1.0,Y 2.0,Z 3.0,A 0.0,B 0.0,C 0.0,S 2,T 2}\r\n"
                  "DECL E6POS MP99={X 1.0,Y 2.0,Z 3.0,A 0.0,B 0.0,C 0.0,S 2,T 2}\r\n");
  return pair;
}

// Marks the current record and the `more` below it as the block, with Shift+Down.
void MarkDown(ProgramView* view, int more) {
  // Holds Shift, presses and releases Down `more` times with Shift held, then lets Shift go; with
  // `more` 3 the block is 4 records.
  QTest::simulateEvent(view, true, Qt::Key_Shift, Qt::ShiftModifier, {}, false);
  for (int i = 0; i < more; ++i) {
    QTest::simulateEvent(view, true, Qt::Key_Down, Qt::ShiftModifier, {}, false);
    QTest::simulateEvent(view, false, Qt::Key_Down, Qt::ShiftModifier, {}, false);
  }
  QTest::simulateEvent(view, false, Qt::Key_Shift, Qt::NoModifier, {}, false);
}

// The order matches the ints stored in the data table of UndoAndRedoEachCommand.
enum Command { kCut, kDelete, kPaste, kReverse, kClean, kCleanMaster, kShift };

// The command on the record of `point`.
void Run(GuiFixture& f, Command command, const char* point = "XP3") {
  // Each command starts on the record of `point`. Paste copies that record and pastes it back.
  // Reverse path copies four records from XP3 and pastes them at XP9 through the menu. Manual
  // shift selects everything in the frame's first box, types 25 and confirms with key 119.
  ProgramView* view = f.editor().view();
  f.MoveTo(RecordOfPoint(*f.program, point));
  switch (command) {
    case kCut:
      QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
      break;
    case kDelete:
      QTest::keyClick(view, Qt::Key_Delete);
      break;
    case kPaste:
      QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
      QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
      break;
    case kReverse:
      MarkDown(view, 3);
      QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
      f.MoveTo(RecordOfPoint(*f.program, "XP9"));
      f.ChooseMenuItem(1, {"mnuPaste", "mnuRevPath"});
      break;
    case kClean:
      f.ChooseMenuItem(2, {"mnuCleanFile"});
      break;
    case kCleanMaster:
      f.ChooseMenuItem(2, {"mnuCleanMaster"});
      break;
    case kShift: {
      f.ChooseMenuItem(2, {"mnuManEnt", "mnuCartBase"});
      QWidget* box = f.editor().input_frame()->Box(0);
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(box, QStringLiteral("25"));
      f.Pendant(119);
      break;
    }
  }
}

}  // namespace

class UndoTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives a command and the step name it must leave in the history and in the undo and
  // redo messages.
  void UndoAndRedoEachCommand_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("step");
    QTest::newRow("cut") << int(kCut) << QStringLiteral("Cut");
    QTest::newRow("delete") << int(kDelete) << QStringLiteral("Delete");
    QTest::newRow("paste") << int(kPaste) << QStringLiteral("Paste");
    QTest::newRow("reverse path") << int(kReverse) << QStringLiteral("Reverse path");
    QTest::newRow("clean file") << int(kClean) << QStringLiteral("Clean file");
    QTest::newRow("clean master points")
        << int(kCleanMaster) << QStringLiteral("Clean master points");
    QTest::newRow("manual shift") << int(kShift) << QStringLiteral("Manual shift");
  }
  void UndoAndRedoEachCommand() {
    QFETCH(int, command);
    QFETCH(QString, step);
    GuiFixture f;
    f.WriteProgram("twelve", WithUnusedPoint());
    f.Start();
    f.LoadFromDialog(QStringLiteral("twelve.src"));
    Program& p = *f.program;
    ProgramView* view = f.editor().view();
    const QString before = Built(p);

    Run(f, static_cast<Command>(command));
    const QString after = Built(p);
    // A command that changed nothing would make the undo checks meaningless.
    QVERIFY(after != before);
    QCOMPARE(p.history().UndoName(), step.toStdString());

    view->setFocus();
    // Ctrl+Z must give back exactly the texts from before the command and report message 140 with
    // the step's name.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Built(p), before);
    QCOMPARE(f.LastMessageNo(), QStringLiteral("140"));
    QCOMPARE(f.LastMessage(2), Text(f, "mnuUndo") + ": " + step);
    // Undoing leaves unsaved changes, since nothing has been saved to disk.
    QVERIFY(HasChanges(p));
    if (command == kShift) QVERIFY(f.Screenshot(QStringLiteral("undo_manual_shift")));

    // Ctrl+Y gives back the texts from after the command.
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Built(p), after);
    QCOMPARE(f.LastMessage(2), Text(f, "mnuRedo") + ": " + step);

    // The Edit menu's Undo and Redo must act like the keys.
    f.ChooseMenuItem(1, {"mnuUndo"});
    QCOMPARE(Built(p), before);
    f.ChooseMenuItem(1, {"mnuRedo"});
    QCOMPARE(Built(p), after);
  }

  // Several steps deep, past a save: the saved file holds what the view shows, and a program
  // undone after its save counts as changed again.
  void StepsDeepAcrossASave() {
    GuiFixture f;
    f.WriteProgram("twelve", WithUnusedPoint());
    f.Start();
    f.LoadFromDialog(QStringLiteral("twelve.src"));
    Program& p = *f.program;
    ProgramView* view = f.editor().view();
    // states[k] holds the texts after the first k commands.
    std::vector<QString> states = {Built(p)};
    Run(f, kCut, "XP3");
    states.push_back(Built(p));
    Run(f, kDelete, "XP4");
    states.push_back(Built(p));
    Run(f, kPaste, "XP5");
    states.push_back(Built(p));
    QCOMPARE(p.history().UndoCount(), size_t{3});

    f.dialogs.yes_no = {true};
    f.ChooseMenuItem(0, {"mnuSave"});
    QVERIFY(!HasChanges(p));
    // Saving keeps the history: all three steps can still be undone.
    QCOMPARE(p.history().UndoCount(), size_t{3});

    view->setFocus();
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Built(p), states[1]);
    // After the save, undoing two steps makes the program differ from its file again.
    QVERIFY(HasChanges(p));
    f.dialogs.yes_no = {true};
    f.ChooseMenuItem(0, {"mnuSave"});
    const std::string saved = ReadTextFile(f.disk() / "twelve.src");
    // Only two of three steps were undone, so XP3 stays cut.
    QCOMPARE(RecordOfPoint(p, "XP3"), 0);                 // cut
    QVERIFY(saved.find("PTP XP4") != std::string::npos);  // deleted, then undone

    // The first Ctrl+Z reaches the loaded texts; the second has nothing left and reports so.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Built(p), states[0]);
    QCOMPARE(f.LastMessage(3), Text(f, "NothingToUndo"));
    // Redo still works from the oldest state.
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Built(p), states[1]);
  }

  // A new program starts without steps; no undo while the manual shift's frame is open.
  void NoStepsOfAnotherProgramOrUnderAnOpenFrame() {
    GuiFixture f;
    f.WriteProgram("twelve", WithUnusedPoint());
    f.WriteProgram("five", MotionProgram("five", 5));
    f.Start();
    f.LoadFromDialog(QStringLiteral("twelve.src"));
    Program& p = *f.program;
    Run(f, kCut);
    f.ChooseMenuItem(2, {"mnuManEnt", "mnuCartBase"});
    const QString framed = Built(p);
    // With the manual shift's frame open, an Undo through the command runner leaves the program as
    // it is.
    f.editor().commands().Run("Undo");
    QCOMPARE(Built(p), framed);
    f.Pendant(113);  // soft key 0 closes the frame

    // No to the save question on open drops the cut.
    f.dialogs.yes_no_cancel = {Answer::kNo};
    f.ChooseMenuItem(0, {"mnuOpen"});
    f.LoadFromDialog(QStringLiteral("five.src"));
    // The same Program object now holds the other program.
    QCOMPARE(p.SrcFileName.find("five") != std::string::npos, true);
    // The history starts empty for the new program, so the earlier cut cannot be undone into it.
    QVERIFY(!p.history().CanUndo());
    const QString five = Built(p);
    f.editor().view()->setFocus();
    QTest::keyClick(f.editor().view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Built(p), five);
    QCOMPARE(f.LastMessage(3), Text(f, "NothingToUndo"));
  }
};

}  // namespace velmora::test

// Builds the test runner's main function for this class.
QTEST_MAIN(velmora::test::UndoTest)
#include "undo_test.moc"
