// The program view: the current record, block marking, the menu key without a menu, the
// detail view and the search frame, driven with keyboard keys and pendant codes.
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "app/detail_view.h"
#include "app/message_list_view.h"
#include "app/navigation.h"
#include "app/program_view.h"
#include "app/search_frame.h"
#include "files/sel_dat.h"
#include "gui/gui_fixture.h"

namespace velmora::test {

// Each slot builds its own GuiFixture, so no view state, block or dialog answer carries from one
// test to the next.
class ProgramViewTest : public QObject {
  Q_OBJECT

  // A loaded program of 12 motions: records 2..19 (motions, blank lines) and "END".
  void LoadTwelve(GuiFixture& f) {
    // Because QVERIFY returns only from this helper on failure, a failed load marks the test as
    // failed while the caller goes on running.
    f.WriteProgram("twelve", MotionProgram("twelve", 12));
    f.Start();
    f.LoadFromDialog(QStringLiteral("twelve.src"));
    QVERIFY(f.program->loaded());
  }

  // Presses `key` `times` times. A count of zero or less presses nothing; ShiftDownMarksABlock
  // relies on this when it computes the count.
  static void Press(QWidget* w, Qt::Key key, int times = 1,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
    for (int i = 0; i < times; ++i) QTest::keyClick(w, key, mods);
  }

 private slots:
  // After the load the current record is the first one shown. It is the only extra selection,
  // drawn in pure red and covering the record's fold title. The file dialog has closed and status
  // key 5 is usable.
  void LoadShowsFirstRecordInRed() {
    GuiFixture f;
    LoadTwelve(f);
    const Program& p = *f.program;
    ViewState& v = f.editor().view_state();
    QCOMPARE(v.CurrentLine, v.FirstShownLine);
    const QList<QTextEdit::ExtraSelection> marks = f.editor().view()->extraSelections();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.front().format.foreground().color(), QColor(255, 0, 0));
    QVERIFY(marks.front().cursor.selectedText().contains(
        QString::fromStdString(p.Record(v.CurrentLine).FoldTitle)));
    QVERIFY(!f.editor().file_dialog()->isVisible());
    QVERIFY(f.editor().keys().StatKeyL(5)->isEnabled());
  }

  // Up on the first shown record and Down on the last one do not move the current record. End and
  // Home jump to the last and first shown records.
  void UpAndDownStayInsideTheShownRecords() {
    GuiFixture f;
    LoadTwelve(f);
    ViewState& v = f.editor().view_state();
    ProgramView* view = f.editor().view();
    Press(view, Qt::Key_Up);
    QCOMPARE(v.CurrentLine, v.FirstShownLine);
    Press(view, Qt::Key_End);
    QCOMPARE(v.CurrentLine, v.LastShownLine);
    Press(view, Qt::Key_Down);
    QCOMPARE(v.CurrentLine, v.LastShownLine);
    Press(view, Qt::Key_Home);
    QCOMPARE(v.CurrentLine, v.FirstShownLine);
    // A click in the view sends Home, which keeps the current record after a click.
    Press(view, Qt::Key_Down, 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(v.CurrentLine, v.FirstShownLine + 2);
    // A real Home still moves to the first record, so the click's Home is the one that behaves
    // differently.
    Press(view, Qt::Key_Home);
    QCOMPARE(v.CurrentLine, v.FirstShownLine);
  }

  void ShiftDownMarksABlock() {
    GuiFixture f;
    LoadTwelve(f);
    ViewState& v = f.editor().view_state();
    ProgramView* view = f.editor().view();
    // The count is 5 minus the current record. For example, from record 2 it is 3 presses, which
    // lands on record 5.
    Press(view, Qt::Key_Down, 5 - v.CurrentLine);
    QCOMPARE(v.CurrentLine, 5);
    // Shift is held while Down is pressed three times.
    QTest::simulateEvent(view, true, Qt::Key_Shift, Qt::ShiftModifier, {}, false);
    for (int i = 0; i < 3; ++i) {
      QTest::simulateEvent(view, true, Qt::Key_Down, Qt::ShiftModifier, {}, false);
      QTest::simulateEvent(view, false, Qt::Key_Down, Qt::ShiftModifier, {}, false);
    }
    QTest::simulateEvent(view, false, Qt::Key_Shift, Qt::NoModifier, {}, false);
    // Three Downs from record 5 leave the current record at 8, and the block spans 5..8 inclusive.
    QCOMPARE(v.BlockStart, 5);
    QCOMPARE(v.BlockEnd, 8);
    QVERIFY(f.editor().view_state().BlockMarked);
    QCOMPARE(view->extraSelections().size(), 2);  // the block and the current record
    QVERIFY(f.Screenshot(QStringLiteral("program_marked_block")));

    // Menu key 6 (Alt, then 7) opens nothing; after it the view has the focus and Esc ended
    // the block.
    f.editor().message_list()->setFocus();
    // Alt followed by 7 is menu key 6. Unlike Alt and 2 in AltAndADigitOpenAMenuKey, it opens no
    // popup.
    QTest::keyClick(view, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(view, Qt::Key_7);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(view->hasFocus());
    // BlockStart 0 means no block is marked, and the current record stays where the marking left
    // it.
    QCOMPARE(v.BlockStart, 0);
    QVERIFY(!f.editor().view_state().BlockMarked);
    QCOMPARE(v.CurrentLine, 8);
  }

  // Shift released and pressed again between the presses of Down (or Up) marks the same block
  // as Shift held throughout.
  void ReleasingShiftBetweenPressesExtendsTheBlock() {
    // Each case gives the arrow key, the starting record and the expected block start and end.
    struct Case {
      Qt::Key key;
      int from;
      int start;
      int end;
    };
    // Down from 5 gives 5..8. Up from 9 reaches 6 and gives 6..8, so the upward block does not
    // include the starting record 9.
    for (const Case& c : {Case{Qt::Key_Down, 5, 5, 8}, Case{Qt::Key_Up, 9, 6, 8}}) {
      GuiFixture f;
      LoadTwelve(f);
      ViewState& v = f.editor().view_state();
      ProgramView* view = f.editor().view();
      f.MoveTo(c.from);
      // Every round presses Shift, clicks the arrow, and releases Shift again.
      for (int i = 0; i < 3; ++i) {
        QTest::simulateEvent(view, true, Qt::Key_Shift, Qt::ShiftModifier, {}, false);
        QTest::simulateEvent(view, true, c.key, Qt::ShiftModifier, {}, false);
        QTest::simulateEvent(view, false, c.key, Qt::ShiftModifier, {}, false);
        QTest::simulateEvent(view, false, Qt::Key_Shift, Qt::NoModifier, {}, false);
      }
      QCOMPARE(v.BlockStart, c.start);
      QCOMPARE(v.BlockEnd, c.end);
      QVERIFY(f.editor().view_state().BlockMarked);
      // A plain arrow key ends the block; Shift+Down after it starts a new one.
      Press(view, Qt::Key_Up);
      QCOMPARE(v.BlockStart, 0);
      // The record is read after the plain Up, so the new block starts where that key left the
      // cursor. One Shift+Down then gives here..here+1.
      const int here = v.CurrentLine;
      QTest::simulateEvent(view, true, Qt::Key_Shift, Qt::ShiftModifier, {}, false);
      QTest::simulateEvent(view, true, Qt::Key_Down, Qt::ShiftModifier, {}, false);
      QTest::simulateEvent(view, false, Qt::Key_Shift, Qt::NoModifier, {}, false);
      QCOMPARE(v.BlockStart, here);
      QCOMPARE(v.BlockEnd, here + 1);
    }
  }

  void StatusKeyFiveShowsTheDetails() {
    GuiFixture f;
    LoadTwelve(f);
    Program& p = *f.program;
    ViewState& v = f.editor().view_state();
    // Three Downs from the first record reach a motion, which the detail view's title and texts
    // need.
    Press(f.editor().view(), Qt::Key_Down, 3);
    QVERIFY(p.Record(v.CurrentLine).IsMotion);
    const LineRecord& record = p.Record(v.CurrentLine);
    // Pendant code 133 is status key 5; pressed again below, it closes the detail view. While the
    // details are shown, the program view is hidden and menu key 1 is disabled.
    f.Pendant(133);
    DetailView& details = f.editor().details();
    QVERIFY(details.visible());
    QVERIFY(!f.editor().view()->isVisible());
    QCOMPARE(details.fold_frame->title(), QStringLiteral("Motion %1").arg(record.MotionNo));
    QVERIFY(details.point_text->toPlainText().startsWith(QStringLiteral("XP")));
    QVERIFY(details.fold_text->toPlainText().contains(QStringLiteral("PTP XP")));
    QVERIFY(!f.editor().keys().MenueKey(1)->isEnabled());
    QVERIFY(f.Screenshot(QStringLiteral("detail_view")));
    // Status key 3 pages to the next record in the detail view.
    const int before = v.CurrentLine;
    // Pendant code 131 is status key 3, which advances by exactly one record while the details are
    // open.
    f.Pendant(131);
    QCOMPARE(v.CurrentLine, before + 1);
    f.Pendant(133);
    QVERIFY(!details.visible());
    QVERIFY(f.editor().view()->isVisible());
    QVERIFY(f.editor().keys().MenueKey(1)->isEnabled());
  }

  // The search starts from the last record, so finding XP2 requires wrapping to the top. The
  // lowercase text still finds "XP2".
  void SearchWrapsAroundToTheTop() {
    GuiFixture f;
    LoadTwelve(f);
    Program& p = *f.program;
    ViewState& v = f.editor().view_state();
    ProgramView* view = f.editor().view();
    Press(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    SearchFrame* frame = f.editor().search_frame();
    QVERIFY(frame->isVisible());
    QVERIFY(f.editor().mode_state().SearchActive);
    QTest::keyClicks(frame->text(), QStringLiteral("xp2"));
    QTest::keyClick(frame->text(), Qt::Key_Return);
    QCOMPARE(QString::fromStdString(p.Record(v.CurrentLine).Point1Name), QStringLiteral("XP2"));
    // The focus stays in the search box, so a further search can be typed at once.
    QVERIFY(frame->text()->hasFocus());
    QVERIFY(f.Screenshot(QStringLiteral("search_frame")));
    // A point name without its "X" finds the motion whose title shows "P11".
    frame->text()->clear();
    QTest::keyClicks(frame->text(), QStringLiteral("p11"));
    QTest::keyClick(frame->text(), Qt::Key_Return);
    QCOMPARE(QString::fromStdString(p.Record(v.CurrentLine).Point1Name), QStringLiteral("XP11"));
    QTest::keyClick(frame->text(), Qt::Key_Escape);
    QVERIFY(!frame->isVisible());
    QVERIFY(!f.editor().mode_state().SearchActive);
  }

  // A search that finds nothing says so in the message list and keeps the current record;
  // Ctrl+F shows the last text selected, so that typing replaces it.
  void ASearchThatFindsNothingSaysSo() {
    GuiFixture f;
    LoadTwelve(f);
    Program& p = *f.program;
    ViewState& v = f.editor().view_state();
    ProgramView* view = f.editor().view();
    Press(view, Qt::Key_Down, 2);
    const int current = v.CurrentLine;
    const qsizetype listed = f.MessageTexts(2).size();
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    SearchFrame* frame = f.editor().search_frame();
    QTest::keyClicks(frame->text(), QStringLiteral("xq9"));
    QTest::keyClick(frame->text(), Qt::Key_Return);
    QCOMPARE(v.CurrentLine, current);
    // Exactly one line is added, and it shows the search text upper-cased.
    QCOMPARE(f.MessageTexts(2).size(), listed + 1);
    QCOMPARE(f.LastMessage(2), QStringLiteral("Search \"XQ9\""));
    QCOMPARE(f.LastMessage(3), QStringLiteral("not found"));
    QVERIFY(frame->text()->hasFocus());
    QTest::keyClick(frame->text(), Qt::Key_Escape);
    QVERIFY(!frame->isVisible());

    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    // Ctrl+F reopens the frame with the last text selected, so the next keystrokes replace it
    // rather than append.
    QCOMPARE(frame->text()->selectedText(), QStringLiteral("xq9"));
    QTest::keyClicks(frame->text(), QStringLiteral("xp7"));
    QCOMPARE(frame->text()->text(), QStringLiteral("xp7"));
    QTest::keyClick(frame->text(), Qt::Key_Return);
    QCOMPARE(QString::fromStdString(p.Record(v.CurrentLine).Point1Name), QStringLiteral("XP7"));

    // The F3 prompt too.
    f.dialogs.text = "nothing like it";
    // F3 from the detail view's fold text opens the prompt, whose answer is stubbed through
    // f.dialogs.text. The text appears upper-cased in the message.
    f.editor().details().fold_text->setFocus();
    QTest::keyClick(f.editor().details().fold_text, Qt::Key_F3);
    QCOMPARE(f.LastMessage(2), QStringLiteral("Search \"NOTHING LIKE IT\""));
    QCOMPARE(f.LastMessage(3), QStringLiteral("not found"));
  }

  // The prompted text is stored upper-cased with its trailing space kept. From the first record,
  // it finds XP5.
  void SearchPromptFindsFromTheCurrentRecord() {
    GuiFixture f;
    LoadTwelve(f);
    Program& p = *f.program;
    ViewState& v = f.editor().view_state();
    f.dialogs.text = "p5 ";
    f.editor().details().fold_text->setFocus();
    QTest::keyClick(f.editor().details().fold_text, Qt::Key_F3);
    QCOMPARE(f.editor().LastSearchText(), std::string("P5 "));
    QCOMPARE(QString::fromStdString(p.Record(v.CurrentLine).Point1Name), QStringLiteral("XP5"));
  }

  // Pendant code 120 opens the file menu as a popup. With a program loaded, Save is enabled and
  // mnuExtUtil is not.
  void PopupMenuOfTheFileKey() {
    GuiFixture f;
    LoadTwelve(f);
    f.Pendant(120);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("mnuFile"));
    QVERIFY(f.editor().menus().IsEnabled("mnuSave"));
    QVERIFY(!f.editor().menus().IsEnabled("mnuExtUtil"));
    QVERIFY(f.Screenshot(QStringLiteral("popup_menu"), menu));
    QTest::keyClick(menu, Qt::Key_Escape);
    // Pending events are processed so that the focus change after the popup closes is delivered
    // before the focus is checked.
    QCoreApplication::processEvents();
    QVERIFY2(f.editor().view()->hasFocus(),
             QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName())
                                         : "no focus");
  }

  void F1ShowsTheKeyMap() {
    GuiFixture f;
    LoadTwelve(f);
    // The key map is looked up by its object name. It exists but stays hidden until F1 is pressed,
    // and Escape hides it again.
    QWidget* key_map = f.editor().findChild<QWidget*>(QStringLiteral("KeyMap"));
    QVERIFY(key_map && !key_map->isVisible());
    QTest::keyClick(f.editor().view(), Qt::Key_F1);
    QVERIFY(key_map->isVisible());
    QVERIFY(f.Screenshot(QStringLiteral("key_map")));
    QTest::keyClick(key_map, Qt::Key_Escape);
    QVERIFY(!key_map->isVisible());
  }

  // Alt followed by 2 opens the popup named mnuEdit.
  void AltAndADigitOpenAMenuKey() {
    GuiFixture f;
    LoadTwelve(f);
    QTest::keyClick(f.editor().view(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(f.editor().view(), Qt::Key_2);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("mnuEdit"));
    // Escape closes the popup before the fixture is destroyed.
    QTest::keyClick(menu, Qt::Key_Escape);
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::ProgramViewTest)
#include "program_view_test.moc"
