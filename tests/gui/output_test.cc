// Output of programs: the kinds, the files and their names, all programs, and the path dialog.
#include <QTest>

#include "base/paths.h"
#include "gui/gui_fixture.h"

namespace velmora::test {

class OutputTest : public QObject {
  Q_OBJECT

 private slots:
  // With a program loaded, file output is chosen under menu 5 and then "current" is printed. The
  // listing is written to TemplatesFolder()/USERPROG/listing.txt. It starts with a header: the
  // program's path as "NOXA:\listing.SRC", a blank line, a line of asterisks and another blank
  // line, each line ending in CRLF. The rest of the file is the view's text.
  void CurrentProgramToAFile() {
    GuiFixture f;
    f.WriteProgram("listing", MotionProgram("listing", 3));
    f.Start();
    f.LoadFromDialog(QStringLiteral("listing.src"));
    f.ChooseMenuItem(5, {"mnuausgabe", "mnuindatei"});
    QCOMPARE(f.LastMessage(2), QStringLiteral("Output: File "));
    // Once file output is chosen, output of all programs is enabled; DisplayDisablesOutputOfAll
    // below shows the opposite case for the display.
    QVERIFY(f.editor().menus().IsEnabled("mnualles"));
    f.ChooseMenuItem(0, {"mnuPrint", "mnuaktuelle"});
    const auto file = TemplatesFolder() / "USERPROG" / "listing.txt";
    const std::string text = ReadBytes(file);
    QVERIFY(
        text.starts_with("NOXA:\\listing.SRC\r\n\r\n*******************************************"
                         " \r\n\r\n"));
    QVERIFY(text.ends_with(f.editor().view_state().ViewText));
    QCOMPARE(f.LastMessage(2), QStringLiteral("Output to file"));
    // The result line carries the full path of the written file followed by ": OK".
    QCOMPARE(f.LastMessage(3), QString::fromStdString(file.string() + ": OK"));
  }

  // Choosing the display as the output kind disables "all programs", checks the display item and
  // leaves the printer item unchecked.
  void DisplayDisablesOutputOfAll() {
    GuiFixture f;
    f.Start();
    f.ChooseMenuItem(5, {"mnuausgabe", "mnuzuranzeige"});
    QVERIFY(!f.editor().menus().IsEnabled("mnualles"));
    QVERIFY(f.editor().menus().Item("mnuzuranzeige")->isChecked());
    QVERIFY(!f.editor().menus().Item("mnuandrucker")->isChecked());
  }

  // The path dialog is answered through f.dialogs.file_name. Only the folder of the chosen file
  // counts ("whatever.txt" is dropped), and it is stored with a trailing "/".
  void AllProgramsIntoTheChosenFolder() {
    GuiFixture f;
    f.WriteProgram("one", MotionProgram("one", 2));
    f.WriteProgram("two", MotionProgram("two", 2));
    f.Start();
    const auto chosen = f.dir.path() / "lists";
    std::filesystem::create_directories(chosen);
    f.dialogs.file_name = (chosen / "whatever.txt").string();
    f.ChooseMenuItem(5, {"mnuausgabe", "mnusetpath"});
    QCOMPARE(f.editor().path_Str(), chosen.string() + "/");
    QCOMPARE(f.LastMessage(2), QStringLiteral("Output path set"));
    f.ChooseMenuItem(5, {"mnuausgabe", "mnuindatei"});
    // Output of all writes one .txt per program into the chosen folder, named after the program.
    f.ChooseMenuItem(0, {"mnuPrint", "mnualles"});
    QVERIFY(ReadBytes(chosen / "one.txt").starts_with("NOXA:\\one.SRC"));
    QVERIFY(ReadBytes(chosen / "two.txt").find("PTP P2") != std::string::npos);
    // A cancelled path dialog keeps the path.
    f.dialogs.file_name.reset();
    f.ChooseMenuItem(5, {"mnuausgabe", "mnusetpath"});
    QCOMPARE(f.LastMessage(3), QString::fromStdString(chosen.string() + "/: previous path kept"));
  }

  // Whether a PDF is produced depends on the machine's printers, so a .txt result is accepted too.
  // Only a .pdf result has its file checked for the "%PDF" signature.
  void PrinterWithoutPrintersWritesAPdf() {
    GuiFixture f;
    f.WriteProgram("paper", MotionProgram("paper", 3));
    f.Start();
    f.LoadFromDialog(QStringLiteral("paper.src"));
    f.ChooseMenuItem(5, {"mnuausgabe", "mnuandrucker"});
    f.ChooseMenuItem(0, {"mnuPrint", "mnuaktuelle"});
    QCOMPARE(f.LastMessage(2), QStringLiteral("Output to printer"));
    const std::string result = f.LastMessage(3).toStdString();
    QVERIFY2(result.ends_with(".pdf: OK") || result.ends_with(".txt: OK"), result.c_str());
    if (result.ends_with(".pdf: OK"))
      QVERIFY(ReadBytes(TemplatesFolder() / "USERPROG" / "paper.pdf").starts_with("%PDF"));
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::OutputTest)
#include "output_test.moc"
