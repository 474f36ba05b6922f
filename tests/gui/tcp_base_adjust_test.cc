// TCP and base adjustment from the window, against the simulator with the demo cell and a few
// programs of its own: CELL1 (tool 1, base 1), CELL3 (tool 3, base 1), A20 (never adjusted) and
// NOE6 (no Cartesian point). The robot must take every adjusted point with the axis values it
// took before.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <cmath>
#include <fstream>
#include <map>

#include "app/program_view.h"
#include "app/tcp_base_adjust_controller.h"
#include "base/strings.h"
#include "base/var_access.h"
#include "geometry/tool_base_tables.h"
#include "gui/gui_fixture.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora::test {
namespace {

// Opens the file in binary mode so the CR LF line ends in `bytes` reach the disk unchanged, and
// truncates any file already there; a failed open or write goes unreported.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// The three axis positions the test points are taught at: WriteTaughtProgram makes point XPn from
// entry n-1, and after an adjustment AxesOf must lead back to the same values.
const char* const kAxes[] = {"{A1 10,A2 -80,A3 100,A4 20,A5 35,A6 -40}",
                             "{A1 -15,A2 -70,A3 95,A4 -30,A5 50,A6 60}",
                             "{A1 30,A2 -95,A3 110,A4 5,A5 -40,A6 10}"};

// Asks the controller for a variable or an expression and returns the value part of its answer; a
// failed read returns a marker naming the request, so a comparison against it fails and the
// failure message shows what could not be read.
std::string Value(VarAccess& c, const std::string& name) {
  std::string answer;
  if (!c.ShowVar(name, answer)) return "<" + name + " unreadable>";
  return AnswerValue(answer);
}

// Sets the tool, base and interpolation mode that FORWARD and INVERSE compute in; number 0 selects
// $NULLFRAME, so Use(c, 3, 1) gives TOOL_DATA[3] on BASE_DATA[1] and Use(c, 0, 0) gives no frame
// at all.
void Use(VarAccess& c, int tool, int base) {
  c.SetVar("$TOOL", tool ? "TOOL_DATA[" + std::to_string(tool) + "]" : "$NULLFRAME");
  c.SetVar("$BASE", base ? "BASE_DATA[" + std::to_string(base) + "]" : "$NULLFRAME");
  c.SetVar("$IPO_MODE", "#BASE");
}

std::filesystem::path ProgramDir(const DemoController& controller) {
  return controller.cell() / "NOXA/R1/PROGRAM";
}

// A program whose points are the robot's poses at kAxes with this tool and base.
void WriteTaughtProgram(VarAccess& c, const DemoController& controller, const std::string& name,
                        int tool, int base) {
  // Both files are built with CR LF line ends and get their END and ENDDAT lines only when
  // written.
  std::string src = "DEF " + name + "( )\r\n", dat = "DEFDAT " + name + "\r\n";
  // Selected before the FORWARD calls so each point is the pose in this program's own tool and
  // base, the frames its FDAT names.
  Use(c, tool, base);
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string pose = Value(c, "FORWARD (" + std::string(kAxes[i]) + ",0)");
    // Keeps the answer from two characters past its first colon and puts an opening brace before
    // it, so the answer's own closing brace ends the declaration; AxesOf depends on that brace.
    dat += "DECL E6POS XP" + n + "={" + pose.substr(pose.find(':') + 2) + "\r\n";
    // The FDAT carries the tool and base numbers, so a scan can tell which programs use a given
    // tool or base.
    dat += "DECL FDAT FP" + n + "={TOOL_NO " + std::to_string(tool) + ",BASE_NO " +
           std::to_string(base) + ",IPO_FRAME #BASE}\r\n";
    // A motion fold whose header names the tool and whose body activates FPn and moves to XPn.
    src += ";FOLD PTP P" + n + " Tool[" + std::to_string(tool) +
           "];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:P" + n + "\r\nFDAT_ACT=FP" + n +
           "\r\nPTP XP" + n + "\r\n;ENDFOLD\r\n";
  }
  WriteBytes(ProgramDir(controller) / (name + ".src"), src + "END\r\n");
  WriteBytes(ProgramDir(controller) / (name + ".dat"), dat + "ENDDAT\r\n");
}

// The axis values at which the robot takes each point of a program (its own tool and base).
std::vector<std::string> AxesOf(VarAccess& c, const DemoController& controller,
                                const std::string& name, int tool, int base) {
  // Read from disk, not from the loaded program, so the result reflects what an adjustment wrote
  // into the file.
  const std::string dat = ReadBytes(ProgramDir(controller) / (name + ".dat"));
  std::vector<std::string> axes;
  // After a TCP adjustment the controller's TOOL_DATA holds the new frame, so the inverse pairs
  // the new tool with the rewritten points; matching axes show the two changes cancel out.
  Use(c, tool, base);
  for (int i = 1; i <= 3; ++i) {
    const std::string head = "XP" + std::to_string(i) + "={";
    const size_t at = dat.find(head);
    // `begin` is the position of the opening brace, and the value runs through the first closing
    // brace after it: from "XP2={X 5,Y 6}" the value is "{X 5,Y 6}".
    const size_t begin = at + head.size() - 1;
    const std::string value = dat.substr(begin, dat.find('}', at) + 1 - begin);
    axes.push_back(Value(c, "INVERSE (" + value + ",0)"));
  }
  return axes;
}

// Reads the number three characters after a key such as "A1 "; a missing key gives NaN, which no
// tolerance check accepts.
double Axis(const std::string& axes, const char* key) {
  const size_t at = axes.find(key);
  return at == std::string::npos ? std::nan("") : std::strtod(axes.c_str() + at + 3, nullptr);
}

// Puts one axis answer on each line for a failure message.
std::string Joined(const std::vector<std::string>& axes) {
  std::string text;
  for (const std::string& a : axes) text += a + "\n";
  return text;
}

// Written as !(difference <= 1e-4) so a NaN from a missing or unreadable axis counts as a
// mismatch; only as many entries as `expected` holds are compared, so `got` needs at least that
// many.
bool SameAxes(const std::vector<std::string>& expected, const std::vector<std::string>& got) {
  for (size_t i = 0; i < expected.size(); ++i)
    for (const char* key : {"A1 ", "A2 ", "A3 ", "A4 ", "A5 ", "A6 "})
      if (!(std::abs(Axis(expected[i], key) - Axis(got[i], key)) <= 1e-4)) return false;
  return true;
}

// The list's texts in display order.
QStringList Items(QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// The window with the cell's programs, glue_station open.
struct AdjustWindow {
  // The simulator; when it is not running, Start returns false and the tests skip.
  DemoController controller;
  GuiFixture f;
  // Set by Start to the fixture's controller access; null until then.
  VarAccess* c = nullptr;

  // The fixture must be connected before `c` is taken from it. The test programs are written
  // before glue_station is loaded, so they are on disk before any adjustment scans the cell. NOE6
  // holds only an E6AXIS point with an FDAT, no Cartesian one.
  bool Start() {
    if (!controller.running()) return false;
    f.Start(controller.address());
    c = f.context->controller;
    WriteTaughtProgram(*c, controller, "CELL1", 1, 1);
    WriteTaughtProgram(*c, controller, "CELL3", 3, 1);
    WriteTaughtProgram(*c, controller, "A20", 1, 1);
    WriteBytes(ProgramDir(controller) / "NOE6.src", "DEF NOE6( )\r\nPTP XH\r\nEND\r\n");
    WriteBytes(ProgramDir(controller) / "NOE6.dat",
               "DEFDAT NOE6\r\nDECL E6AXIS XH={A1 0,A2 -90,A3 90,A4 0,A5 30,A6 0}\r\n"
               "DECL FDAT FH={TOOL_NO 1,BASE_NO 1,IPO_FRAME #BASE}\r\nENDDAT\r\n");
    f.LoadFromDialog(QStringLiteral("glue_station.src"));
    return f.program->loaded();
  }
  TcpBaseAdjustController& adjust() { return *f.editor().adjust(); }
  // A snapshot of every program file and of $CONFIG.DAT, keyed by file name; equal snapshots
  // before and after show that nothing was written.
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ProgramDir(controller)))
      files[entry.path().filename().string()] = ReadBytes(entry.path());
    files["$CONFIG"] = ReadBytes(controller.cell() / "NOXA/R1/System/$CONFIG.DAT");
    return files;
  }
};

}  // namespace

// Each test builds its own window and cell and skips when the simulator is not built.
class TcpBaseAdjustTest : public QObject {
  Q_OBJECT

 private slots:
  void TcpAdjustmentKeepsEveryAxisValue() {
    AdjustWindow w;
    if (!w.Start()) QSKIP("zevo_hmi_sim is not built");
    GuiFixture& f = w.f;
    const auto before = AxesOf(*w.c, w.controller, "CELL1", 1, 1);
    const std::string a20 = ReadBytes(ProgramDir(w.controller) / "A20.dat");
    const std::string cell3 = ReadBytes(ProgramDir(w.controller) / "CELL3.dat");
    f.dialogs.yes_no = {true, true};  // largedemo's estimate, then the cell's
    f.ChooseMenuItem(2, {"mnuTCPadj"});
    TcpBaseAdjustController& a = w.adjust();
    QVERIFY(a.active());
    QVERIFY(a.panel()->isVisible());
    QCOMPARE(f.dialogs.asked.size(), size_t{2});
    QVERIFY(f.editor().mode_state().AdjustActive());
    // While the panel is open the interpreter stands still.
    QCOMPARE(Value(*w.c, "$PRO_STATE0"), std::string("#P_FREE"));
    // In TCP mode both boxes start on tool 1.
    QCOMPARE(a.source_box()->currentText(), QStringLiteral("1"));
    QCOMPARE(a.target_box()->currentText(), QStringLiteral("1"));
    QVERIFY(a.source_frame()->text().startsWith(QStringLiteral("{X ")));
    // Only programs using tool 1 are offered: CELL3 runs on tool 3, and A20, NOE6 and WELD_SEAM
    // must be left out too.
    const QStringList programs = Items(a.program_list());
    for (const char* name : {"CELL1", "GLUE_STATION", "LARGEDEMO"})
      QVERIFY2(programs.contains(QString::fromLatin1(name)), qPrintable(programs.join(' ')));
    for (const char* name : {"A20", "NOE6", "CELL3", "WELD_SEAM"})
      QVERIFY2(!programs.contains(QString::fromLatin1(name)), qPrintable(programs.join(' ')));
    QVERIFY(a.point_list()->count() > 3);
    QCOMPARE(a.highlighted(), 1);

    // Z of the re-measured tool: typed, then the highlight moves on (status key 3).
    a.frame_box(2)->setText(QStringLiteral("262.5"));
    f.Pendant(131);
    QVERIFY2(a.target_frame()->text().contains(QStringLiteral(",Z 262.5,")),
             qPrintable(a.target_frame()->text()));
    QVERIFY(f.Screenshot(QStringLiteral("tcp_base_adjust_panel")));
    // Key 119 runs the adjustment: afterwards the panel is closed, the result is reported and the
    // interpreter runs again.
    f.Pendant(119);

    QVERIFY(!a.active());
    QVERIFY(!a.panel()->isVisible());
    QVERIFY(f.MessageTexts(3).contains(QStringLiteral("OK, successful")));
    QCOMPARE(Value(*w.c, "$PRO_STATE0"), std::string("#P_ACTIVE"));
    QVERIFY(f.program->loaded());
    // The program that was open before the adjustment is loaded again.
    QCOMPARE(QString::fromStdString(f.program->ProgramBaseName).toLower(),
             QStringLiteral("glue_station"));
    // The controller's tool table now holds the typed Z.
    QVERIFY(Contains(Value(*w.c, "TOOL_DATA[1]"), "Z 262.5"));
    const auto after = AxesOf(*w.c, w.controller, "CELL1", 1, 1);
    QVERIFY2(SameAxes(before, after), (Joined(before) + Joined(after)).c_str());
    // The files of the programs that were not offered stay byte for byte as they were.
    QCOMPARE(ReadBytes(ProgramDir(w.controller) / "A20.dat"), a20);
    QCOMPARE(ReadBytes(ProgramDir(w.controller) / "CELL3.dat"), cell3);
  }

  void BaseAdjustmentKeepsEveryAxisValue() {
    AdjustWindow w;
    if (!w.Start()) QSKIP("zevo_hmi_sim is not built");
    GuiFixture& f = w.f;
    const auto before1 = AxesOf(*w.c, w.controller, "CELL1", 1, 1);
    const auto before3 = AxesOf(*w.c, w.controller, "CELL3", 3, 1);
    f.dialogs.yes_no = {true, true};
    f.ChooseMenuItem(2, {"mnuFrameAdj"});
    TcpBaseAdjustController& a = w.adjust();
    QVERIFY(a.active());
    // In base mode the source box starts on 0, so base 1 has to be chosen in both boxes.
    QCOMPARE(a.source_box()->currentText(), QStringLiteral("0"));
    // Base 1 chosen in both boxes, each taken with Enter.
    for (QComboBox* box : {a.source_box(), a.target_box()}) {
      box->setFocus();
      box->setCurrentIndex(1);
      QTest::keyClick(box, Qt::Key_Return);
    }
    // The list now offers CELL3 as well, since it uses base 1 even though its tool is 3.
    QVERIFY(Items(a.program_list()).contains(QStringLiteral("CELL3")));
    a.frame_box(0)->setText(QStringLiteral("812"));
    a.frame_box(3)->setText(QStringLiteral("2"));
    f.Pendant(130);
    f.Pendant(119);
    QVERIFY(f.MessageTexts(3).contains(QStringLiteral("OK, successful")));
    // A base adjustment must keep the axes of both programs on base 1, whatever their tool.
    QVERIFY(SameAxes(before1, AxesOf(*w.c, w.controller, "CELL1", 1, 1)));
    QVERIFY(SameAxes(before3, AxesOf(*w.c, w.controller, "CELL3", 3, 1)));
  }

  // The operator's no to the time question cancels during the scan: the interpreters run
  // again, the open program is loaded again, and nothing was written.
  void NoToTheTimeQuestionCancels() {
    AdjustWindow w;
    if (!w.Start()) QSKIP("zevo_hmi_sim is not built");
    GuiFixture& f = w.f;
    // Taken before the menu so it can show that the cancelled run changed no file.
    const auto files = w.Files();
    // A single no answers the first question and cancels before the panel opens.
    f.dialogs.yes_no = {false};
    f.ChooseMenuItem(2, {"mnuTCPadj"});
    QVERIFY(!w.adjust().active());
    QVERIFY(!w.adjust().panel()->isVisible());
    QCOMPARE(Value(*w.c, "$PRO_STATE0"), std::string("#P_ACTIVE"));
    QVERIFY(f.program->loaded());
    QVERIFY(!f.editor().mode_state().AdjustActive());
    QVERIFY(f.MessageTexts(3).contains(QStringLiteral("Exit")));
    QVERIFY(w.Files() == files);
  }

  // The program that was open is loaded again at the end, so its changes are saved before the
  // adjustment starts (the operator is asked as on Save).
  void AChangedProgramIsSavedBeforeTheAdjustment() {
    AdjustWindow w;
    if (!w.Start()) QSKIP("zevo_hmi_sim is not built");
    GuiFixture& f = w.f;
    // The last record is deleted, so the open program has an unsaved change when the menu is
    // chosen.
    const int records = f.program->LineCount();
    f.MoveTo(records - 1);
    f.editor().view()->setFocus();
    QTest::keyClick(f.editor().view(), Qt::Key_Delete);
    QCOMPARE(f.program->LineCount(), records - 1);
    f.dialogs.yes_no = {true, false};  // save: yes; the time question: no
    f.ChooseMenuItem(2, {"mnuTCPadj"});
    QVERIFY(!w.adjust().active());
    QVERIFY(f.program->loaded());
    // The reloaded program still lacks the record, so the deletion was saved before the scan.
    QCOMPARE(f.program->LineCount(), records - 1);
    QVERIFY(!HasChanges(*f.program));
  }

  // A configuration that cannot be made (the target's interpolation mode cannot be read)
  // writes nothing: no number, no point, no frame.
  void AFailedConfigurationWritesNothing() {
    AdjustWindow w;
    if (!w.Start()) QSKIP("zevo_hmi_sim is not built");
    GuiFixture& f = w.f;
    const std::filesystem::path config = w.controller.cell() / "NOXA/R1/System/$CONFIG.DAT";
    // Removes the TOOL_TYPE[2] entry from $CONFIG.DAT, so a target number 2 cannot be configured.
    WriteBytes(config, ReplaceFirst(ReadBytes(config), "TOOL_TYPE[2]=#BASE\r\n", ""));
    // Taken after the edit of $CONFIG.DAT, so it holds the file as the adjustment finds it.
    const auto files = w.Files();
    f.dialogs.yes_no = {true, true};
    f.ChooseMenuItem(2, {"mnuTCPadj"});
    TcpBaseAdjustController& a = w.adjust();
    QVERIFY(a.active());
    a.target_box()->setCurrentIndex(2);
    // Called directly so the panel takes up target 2 before the adjustment runs.
    a.ShowTargetFrame();
    f.Pendant(119);
    QVERIFY(!a.active());
    QVERIFY2(f.MessageTexts(3).contains(QStringLiteral("Error, not executed")),
             qPrintable(f.MessageTexts(3).join('|')));
    // Failing the configuration leaves every file, $CONFIG.DAT included, as it was.
    QVERIFY(w.Files() == files);
    QCOMPARE(Value(*w.c, "$PRO_STATE0"), std::string("#P_ACTIVE"));
  }
};

}  // namespace velmora::test

// Builds the test runner's main function for this class.
QTEST_MAIN(velmora::test::TcpBaseAdjustTest)
#include "tcp_base_adjust_test.moc"
