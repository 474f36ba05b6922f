// Backups from the window: a save keeps the pair it replaces; a save whose backup cannot be
// written leaves the pair alone, says why, and keeps the program changed.
#include <QTest>

#include "app/program_view.h"
#include "commands/save/backups.h"
#include "gui/gui_fixture.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora::test {

// Saves a program twice from the window: first with a working backup folder, then with a plain
// file in its place.
class BackupTest : public QObject {
  Q_OBJECT

 private slots:
  void SaveKeepsThePairOrIsRefused() {
    GuiFixture f;
    const auto src = f.WriteProgram("pair", MotionProgram("pair", 4));
    // The bytes on disk before any save; the backup of the first save must equal them.
    const std::string before = ReadBytes(src);
    f.Start();
    f.LoadFromDialog(QStringLiteral("pair.src"));
    const std::filesystem::path backups = f.dir.path() / "home" / "backup";

    f.MoveTo(RecordOfPoint(*f.program, "XP2"));
    QTest::keyClick(f.editor().view(), Qt::Key_Delete);
    // Answers yes to the confirmation that the save asks for.
    f.dialogs.yes_no = {true};
    f.ChooseMenuItem(0, {"mnuSave"});
    QCOMPARE(f.LastMessage(3), QStringLiteral("saved"));
    const std::vector<BackupVersion> kept = ListBackups(backups, "pair");
    QCOMPARE(kept.size(), size_t{1});
    // The backup holds the pair as it was before the save, not the saved content.
    QCOMPARE(ReadBytes(kept[0].folder / "pair.src"), before);

    std::filesystem::remove_all(backups);
    // A file where the backup folder should be makes the backup impossible to write.
    f.dir.Write("home/backup", "not a folder");
    const std::string saved = ReadBytes(src);
    f.MoveTo(RecordOfPoint(*f.program, "XP3"));
    QTest::keyClick(f.editor().view(), Qt::Key_Delete);
    f.dialogs.yes_no = {true};
    f.ChooseMenuItem(0, {"mnuSave"});
    QCOMPARE(f.LastMessageNo(), QStringLiteral("020"));
    QVERIFY(f.LastMessage(3).startsWith(QStringLiteral("not saved")));
    QVERIFY(f.MessageTexts(2).contains(QStringLiteral("Backup")));
    // A refused save leaves the source on disk as the first save wrote it, and the program stays
    // marked as changed.
    QCOMPARE(ReadBytes(src), saved);
    QVERIFY(HasChanges(*f.program));
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::BackupTest)
#include "backup_test.moc"
