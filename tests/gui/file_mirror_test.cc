// Mirroring from the window: the utility's three screens on the utility panel (soft key 4 on,
// soft key 3 back, soft key 0 out), its destination and comment rules, and mirror to file of a
// block or of the current record through the copy dialog.
#include <QTest>

#include "app/copy_dialog.h"
#include "app/file_mirror_controller.h"
#include "app/key_rows.h"
#include "app/mirror_panel.h"
#include "base/strings.h"
#include "files/sel_dat.h"
#include "gui/gui_fixture.h"
#include "program/dat_sections.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora::test {
namespace {

constexpr int kSoftKey0 = 113, kSoftKey3 = 116, kSoftKey4 = 117;

QString Text(GuiFixture& f, const std::string& key) {
  return QString::fromStdString(f.context->AssistantText(key));
}

// A program pair with a comment line (none for an empty `comment`).
ProgramPair Commented(const std::string& name, const std::string& comment) {
  ProgramPair pair = MotionProgram(name, 2, false);
  if (!comment.empty())
    pair.src = ReplaceFirst(pair.src, "&REL 1\r\n", "&REL 1\r\n&COMMENT " + comment + "\r\n");
  return pair;
}

MirrorPanel& Panel(GuiFixture& f) {
  return *f.editor().file_mirror().panel();
}

// The utility started from the menu, with the programs of the disk folder.
void StartUtility(GuiFixture& f) {
  // The file dialog closed: the utilities are offered.
  if (f.editor().file_dialog()->isVisible())
    QTest::keyClick(f.editor().file_dialog()->FileListe(), Qt::Key_Escape);
  f.ChooseMenuItem(4, {"mnuFileMirror"});
  QVERIFY(f.editor().mode_state().FileMirrorActive());
}

// Through the three screens to the end with `destination` typed on the second.
void RunUtility(GuiFixture& f, const QString& source, const QString& destination) {
  StartUtility(f);
  QListWidget* list = Panel(f).MirrorListe();
  const auto found = list->findItems(source, Qt::MatchExactly);
  QVERIFY(!found.isEmpty());
  list->setCurrentItem(found.first());
  QTest::keyRelease(list, Qt::Key_Down);
  f.Pendant(kSoftKey4);
  Panel(f).DestName()->setText(destination);
  f.Pendant(kSoftKey4);
  f.Pendant(kSoftKey4);
  QVERIFY(!f.editor().mode_state().FileMirrorActive());
}

}  // namespace

class FileMirrorTest : public QObject {
  Q_OBJECT

 private slots:
  void TheUtilitysScreensBackAndForth() {
    GuiFixture f;
    f.WriteProgram("pick", Commented("pick", "word"));
    f.WriteProgram("place", Commented("place", "cell two"));
    f.Start();
    StartUtility(f);
    MirrorPanel& p = Panel(f);
    QCOMPARE(f.LastMessageNo(), QStringLiteral("400"));
    QCOMPARE(f.LastMessage(2), Text(f, "FileMirroring"));
    QCOMPARE(f.LastMessage(3), Text(f, "On"));
    QVERIFY(p.isVisible() && p.MirrorListe()->isVisible() && !p.DestFrm()->isVisible());
    QCOMPARE(p.MirrorListe()->count(), 2);
    QCOMPARE(p.MirrorListe()->item(0)->text(), QStringLiteral("pick"));
    QCOMPARE(p.SourceName()->text(), QStringLiteral("pick"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.MirrorListe()));
    QVERIFY(!f.editor().keys().SoftKey(6)->isEnabled());
    QVERIFY(f.Screenshot(QStringLiteral("file_mirror_source")));

    QTest::keyClick(p.MirrorListe(), Qt::Key_Down);
    QCOMPARE(p.SourceName()->text(), QStringLiteral("place"));
    f.Pendant(kSoftKey4);
    QCOMPARE(f.editor().mode_state().StepCounter, 1);
    QVERIFY(!p.MirrorListe()->isVisible() && p.DestName()->isVisible());
    QCOMPARE(p.DestName()->text(), QStringLiteral("place_MIRROR"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.DestName()));
    QVERIFY(f.Screenshot(QStringLiteral("file_mirror_destination")));

    QTest::keyClick(p.DestName(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(p.DestName(), QStringLiteral("typed_name"));
    f.Pendant(kSoftKey4);
    QCOMPARE(f.editor().mode_state().StepCounter, 2);
    QVERIFY(p.CommentTxt()->isVisible());
    QCOMPARE(p.CommentTxt()->text(), QStringLiteral(" cell two"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.CommentTxt()));
    QVERIFY(f.Screenshot(QStringLiteral("file_mirror_comment")));

    f.Pendant(kSoftKey3);  // back: the proposal again, whatever was typed
    QCOMPARE(f.editor().mode_state().StepCounter, 1);
    QVERIFY(!p.CommentTxt()->isVisible());
    QCOMPARE(p.DestName()->text(), QStringLiteral("place_MIRROR"));
    const int lines = f.MessageTexts(3).size();
    f.Pendant(kSoftKey3);  // back to the start, with its message again
    QCOMPARE(f.editor().mode_state().StepCounter, 0);
    QVERIFY(p.MirrorListe()->isVisible());
    QCOMPARE(f.MessageTexts(3).size(), lines + 1);
    QCOMPARE(f.LastMessageNo(), QStringLiteral("400"));

    f.Pendant(kSoftKey0);  // out, nothing listed and nothing written
    QVERIFY(!p.isVisible());
    QVERIFY(!f.editor().mode_state().FileMirrorActive());
    QCOMPARE(f.MessageTexts(3).size(), lines + 1);
    QVERIFY(!std::filesystem::exists(f.disk() / "place_MIRROR.src"));

    StartUtility(f);  // Esc in the list leaves as well
    QTest::keyClick(p.MirrorListe(), Qt::Key_Escape);
    QVERIFY(!p.isVisible());
    QVERIFY(!f.editor().mode_state().FileMirrorActive());
  }

  void TheDestinationRule_data() {
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QStringList>("results");  // the last messages; empty: written
    QTest::newRow("24 characters") << QString(24, QLatin1Char('A')) << QStringList();
    QTest::newRow("25 characters")
        << QString(25, QLatin1Char('A'))
        << QStringList{QStringLiteral("File-name: Character > 24 is not correct"),
                       QStringLiteral("File-name is not correct")};
    QTest::newRow("digit first") << QStringLiteral("1pick")
                                 << QStringList{QStringLiteral("Invalid character in name"),
                                                QStringLiteral("File-name is not correct")};
  }
  void TheDestinationRule() {
    QFETCH(QString, destination);
    QFETCH(QStringList, results);
    GuiFixture f;
    f.WriteProgram("pick", Commented("pick", "word"));
    f.Start();
    RunUtility(f, QStringLiteral("pick"), destination);
    const bool written = std::filesystem::exists(f.disk() / (destination.toStdString() + ".src"));
    QCOMPARE(written, results.isEmpty());
    QCOMPARE(std::filesystem::exists(f.disk() / (destination.toStdString() + ".dat")), written);
    if (written) {
      QCOMPARE(f.LastMessage(2), Text(f, "MirrorFileCreated"));
      QCOMPARE(f.LastMessage(3), Text(f, "OK"));
    } else {
      const QStringList all = f.MessageTexts(3);
      QCOMPARE(all.mid(all.size() - results.size()), results);
    }
  }

  // The comment offered is the source's, from the blank after the keyword; left as it is, the
  // new comment line has two blanks. A source without one gets one before its DEF line.
  void TheCommentLine_data() {
    QTest::addColumn<QString>("comment");       // of the source; empty: none
    QTest::addColumn<QString>("typed");         // replaces the offered one when not empty
    QTest::addColumn<QString>("comment_line");  // of the new source
    QTest::newRow("kept") << QStringLiteral("word") << QString()
                          << QStringLiteral("&COMMENT  word");
    QTest::newRow("typed") << QStringLiteral("word") << QStringLiteral("left side")
                           << QStringLiteral("&COMMENT left side");
    QTest::newRow("none") << QString() << QStringLiteral("new") << QStringLiteral("&COMMENT new");
  }
  void TheCommentLine() {
    QFETCH(QString, comment);
    QFETCH(QString, typed);
    QFETCH(QString, comment_line);
    GuiFixture f;
    f.WriteProgram("pick", Commented("pick", comment.toStdString()));
    f.Start();
    StartUtility(f);
    MirrorPanel& p = Panel(f);
    f.Pendant(kSoftKey4);
    f.Pendant(kSoftKey4);
    QCOMPARE(p.CommentTxt()->text(), comment.isEmpty() ? QString() : " " + comment);
    if (!typed.isEmpty()) p.CommentTxt()->setText(typed);
    f.Pendant(kSoftKey4);
    const std::vector<std::string> src = NonEmptyLines(ReadBytes(f.disk() / "pick_MIRROR.src"));
    QCOMPARE(QString::fromStdString(src.at(2)), comment_line);
    QCOMPARE(src.at(3), std::string("DEF pick_MIRROR( )"));
    const std::vector<std::string> dat = NonEmptyLines(ReadBytes(f.disk() / "pick_MIRROR.dat"));
    QCOMPARE(dat.at(1), std::string("DEFDAT pick_MIRROR"));
    QVERIFY(ReadBytes(f.disk() / "pick_MIRROR.dat").find("XP1={X 100,Y -20") != std::string::npos);
  }

  // Mirror to file: only the points of the block (or of the current record) are mirrored, the
  // rest of the pair is the loaded program as a save would write it; the program stays as it is.
  void MirrorToFile_data() {
    QTest::addColumn<bool>("block");
    QTest::addColumn<QStringList>("mirrored");
    QTest::newRow("block") << true << QStringList{QStringLiteral("XP2"), QStringLiteral("XP3")};
    QTest::newRow("current record") << false << QStringList{QStringLiteral("XP2")};
  }
  void MirrorToFile() {
    QFETCH(bool, block);
    QFETCH(QStringList, mirrored);
    GuiFixture f;
    f.WriteProgram("four", MotionProgram("four", 4));
    f.Start();
    f.LoadFromDialog(QStringLiteral("four.src"));
    Program& p = *f.program;
    f.MoveTo(RecordOfPoint(p, "XP2"));
    if (block) {
      f.editor().view_state().BlockMarked = true;
      f.editor().view_state().BlockStart = RecordOfPoint(p, "XP2");
      f.editor().view_state().BlockEnd = RecordOfPoint(p, "XP3");
    }
    const uint64_t revision = p.Revision();
    f.ChooseMenuItem(2, {"mnuMirror"});
    CopyDialog& dialog = *f.editor().file_mirror().copy_dialog();
    QVERIFY(dialog.isVisible());
    QCOMPARE(f.LastMessage(3), QStringLiteral("On"));
    QCOMPARE(dialog.qname()->text(), QStringLiteral("four"));
    QCOMPARE(dialog.zname()->text(), QStringLiteral("four_MIRROR"));
    QCOMPARE(dialog.Frame1()->title(), Text(f, "Source"));
    QCOMPARE(dialog.Frame2()->title(), Text(f, "Destination"));
    QVERIFY(!dialog.Label1()->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.zname()));
    if (block) QVERIFY(f.Screenshot(QStringLiteral("copy_dialog")));
    f.Pendant(119);  // no other command while the dialog asks: soft key 6 would close
    QVERIFY(p.loaded() && dialog.isVisible());
    QTest::keyClick(dialog.zname(), Qt::Key_Return);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(f.LastMessage(2), Text(f, "MirrorFileCreated"));
    QCOMPARE(f.LastMessage(3), Text(f, "OK"));
    QCOMPARE(p.Revision(), revision);
    QVERIFY(!f.editor().view_state().BlockMarked);
    Program saved = p;
    const std::vector<std::string> old_dat = NonEmptyLines(BuildDatText(saved));
    const std::vector<std::string> dat = NonEmptyLines(ReadBytes(f.disk() / "four_MIRROR.dat"));
    QCOMPARE(dat.size(), old_dat.size());
    QStringList changed;
    for (size_t i = 0; i < dat.size(); ++i) {
      if (old_dat[i].starts_with("DEFDAT")) {
        QCOMPARE(dat[i], std::string("DEFDAT four_MIRROR"));
      } else if (dat[i] != old_dat[i]) {
        changed << QString::fromStdString(dat[i].substr(11, dat[i].find('=') - 11));
        QVERIFY(Contains(dat[i], ",Y -20"));
      }
    }
    QCOMPARE(changed, mirrored);
    const std::vector<std::string> old_src = NonEmptyLines(BuildSrcText(saved));
    const std::vector<std::string> src = NonEmptyLines(ReadBytes(f.disk() / "four_MIRROR.src"));
    QCOMPARE(src.size(), old_src.size() + 1);
    QCOMPARE(src[3], std::string("DEF four_MIRROR( )"));
    for (size_t i = 3; i < old_src.size(); ++i) QCOMPARE(src[i + 1], old_src[i]);
  }

  // A refused name lists why and writes nothing; Esc cancels with "Close"; an existing program
  // is replaced only on Yes.
  void TheCopyDialogsAnswers() {
    GuiFixture f;
    f.WriteProgram("four", MotionProgram("four", 4));
    f.Start();
    f.LoadFromDialog(QStringLiteral("four.src"));
    CopyDialog& dialog = *f.editor().file_mirror().copy_dialog();

    f.ChooseMenuItem(2, {"mnuMirror"});
    dialog.zname()->setText(QStringLiteral("ab.c"));
    QTest::keyClick(dialog.zname(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    const QStringList all = f.MessageTexts(3);
    QCOMPARE(all.mid(all.size() - 6),
             (QStringList{Text(f, "InvalidCharacterInName"), Text(f, "InvalidCharacterInName"),
                          Text(f, "CopyNoPossible"), Text(f, "Error"),
                          QStringLiteral("File-name is not correct"),
                          QStringLiteral("File-Name is not correct")}));

    f.ChooseMenuItem(2, {"mnuMirror"});
    QTest::keyClick(dialog.zname(), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(f.LastMessage(3), QStringLiteral("Close"));
    QVERIFY(!std::filesystem::exists(f.disk() / "four_MIRROR.src"));

    f.ChooseMenuItem(2, {"mnuMirror"});  // the pendant's Enter starts the copy
    dialog.zname()->setText(QStringLiteral("by_pendant"));
    f.editor().HuxKey(13);
    QVERIFY(!dialog.isVisible());
    QVERIFY(std::filesystem::exists(f.disk() / "by_pendant.src"));
    f.editor().HuxKey(13);  // nothing open: nothing happens
    QCOMPARE(f.LastMessage(3), Text(f, "OK"));

    for (const bool yes : {false, true}) {
      f.WriteProgram("other", MotionProgram("other", 1));
      f.dialogs.yes_no = {yes};
      f.ChooseMenuItem(2, {"mnuMirror"});
      dialog.zname()->setText(QStringLiteral("other"));
      QTest::mouseClick(dialog.StartBtn(), Qt::LeftButton);
      QCOMPARE(Contains(ReadBytes(f.disk() / "other.src"), "PTP XP4"), yes);
      QCOMPARE(Contains(ReadBytes(f.disk() / "other.dat"), "XP4="), yes);
    }
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::FileMirrorTest)
#include "file_mirror_test.moc"
