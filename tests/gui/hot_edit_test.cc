// Hot edit from the window: a HotEdit menu entry opens the input frame with the information
// panel, Enter calculates, soft key 4 writes the new values, soft key 6 keeps them, soft key 0
// restores; the limit modes store the operator's limits; online, a program running on the
// simulator reaches the corrected point.
#include <QTest>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/hot_edit_controller.h"
#include "app/input_frame.h"
#include "app/program_view.h"
#include "base/numbers.h"
#include "base/profile.h"
#include "controller/zintra_comm.h"
#include "gui/gui_fixture.h"
#include "program/declarations.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora::test {
namespace {

constexpr int kSoftKey0 = 113, kSoftKey3 = 116, kSoftKey4 = 117, kSoftKey6 = 119;

void Type(QWidget* box, const QString& text) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, text);
}

QString Text(GuiFixture& f, const std::string& key) {
  return QString::fromStdString(f.context->AssistantText(key));
}

double X(const Program& p, const std::string& name) {
  return ComponentValue(FindPointDecl(nullptr, p.DatPositions(), name), "X ");
}

// The settings file of the fixture's program folder: user limits of 10 mm and 2 degrees.
void WriteLimits(GuiFixture& f) {
  const std::string limits =
      "XTolerance=20\r\nYTolerance=20\r\nZTolerance=20\r\nATolerance=5\r\nBTolerance=5\r\n"
      "CTolerance=5\r\nXToleranceTmp=10\r\nYToleranceTmp=10\r\nZToleranceTmp=10\r\n"
      "AToleranceTmp=2\r\nBToleranceTmp=2\r\nCToleranceTmp=2\r\n";
  f.dir.Write("home/hotedit.ini",
              "[HOTEDIT]\r\n" + limits + "[HOT_ONLINE_BASE_WORLD]\r\n" + limits +
                  "[HOTEDIT_TTS]\r\nXTolerance=5\r\nXToleranceTmp=2\r\nYToleranceTmp=2\r\n"
                  "ZToleranceTmp=2\r\n[HOT_ONLINE_USERTECHKEY]\r\nUSERTECHKEY1=SEAM_ON\r\n"
                  "USERTECHKEY2=SEAM_OFF\r\nUSERTECHKEY3=SEAM_SWITCH\r\n");
  f.dir.Write("home/registry.ini", "");
}

// "zevo_hmi_sim ctl ADDRESS trace" as JSON.
nlohmann::json Trace(const std::string& address) {
  const std::string command =
      std::string(VELMORA_BINARY_DIR) + "/src/sim/zevo_hmi_sim ctl " + address + " trace";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return nlohmann::json::parse(out, nullptr, false);
}

}  // namespace

class HotEditTest : public QObject {
  Q_OBJECT

 private slots:
  // BASE offline on one point: calculate, enable, confirm; then once more with restore.
  void OfflineBaseConfirmAndRestore() {
    GuiFixture f;
    WriteLimits(f);
    f.WriteProgram("four", MotionProgram("four", 4));
    f.Start();
    f.LoadFromDialog(QStringLiteral("four.src"));
    Program& p = *f.program;
    const int line = RecordOfPoint(p, "XP2");
    f.MoveTo(line);

    f.ChooseMenuItem(3, {"mnuHotBase"});
    InputFrame* frame = f.editor().input_frame();
    QVERIFY(frame->isVisible() && frame->isEnabled());
    QVERIFY(f.editor().mode_state().HotEditActive());
    QCOMPARE(frame->title(), Text(f, "HotEdit-Offline:  ") + Text(f, "MovePrgBase"));
    QCOMPARE(f.LastMessageNo(), QStringLiteral("300"));
    HotEditInfoPanel* info = f.editor().hot_edit_info();
    QVERIFY(info->isVisible());
    QCOMPARE(info->Value(0, 0)->text(), QStringLiteral("20"));
    QCOMPARE(info->Value(1, 0)->text(), QStringLiteral("10"));
    QCOMPARE(f.editor().view()->marks().size(), 1u);
    QLabel* label = f.editor().hot_edit().status_label();
    QVERIFY(label->isVisible());
    QVERIFY2(label->text().startsWith(Text(f, "Shifting") + ": " + Text(f, "BASE")),
             qPrintable(label->text()));

    Type(frame->Box(0), QStringLiteral("1,5"));
    QTest::keyClick(frame->Box(0), Qt::Key_Return);
    QVERIFY(f.editor().mode_state().HotEditCalculated());
    QVERIFY(!frame->isEnabled());
    QVERIFY(f.editor().keys().SoftKey(4)->isEnabled());
    QVERIFY(!f.editor().keys().SoftKey(3)->isEnabled());
    QCOMPARE(X(p, "XP2"), 200.0);  // not yet: the changes are not enabled
    QVERIFY(f.Screenshot(QStringLiteral("hot_edit_calculated_block")));

    f.Pendant(kSoftKey4);
    QCOMPARE(X(p, "XP2"), 201.5);
    QVERIFY(f.editor().keys().SoftKey(3)->isEnabled());
    QVERIFY(!f.editor().keys().SoftKey(4)->isEnabled());
    f.Pendant(kSoftKey3);  // and back
    QCOMPARE(X(p, "XP2"), 200.0);
    f.Pendant(kSoftKey4);
    f.Pendant(kSoftKey6);
    QVERIFY(!f.editor().mode_state().HotEditActive());
    QVERIFY(!frame->isVisible() && !info->isVisible() && !label->isVisible());
    QCOMPARE(f.LastMessage(3), Text(f, "Point") + " XP2 " + Text(f, "shifted"));
    QCOMPARE(X(p, "XP2"), 201.5);
    QVERIFY(f.editor().view()->marks().empty());

    // Restore: soft key 0 after enabling puts the old value back and ends.
    f.MoveTo(line);
    f.ChooseMenuItem(3, {"mnuHotBase"});
    // The file's default.
    QCOMPARE(frame->Box(0)->text(),
             QString::fromStdString("0" + LocaleDecimalSeparator() + "0000"));
    Type(frame->Box(0), QStringLiteral("-2"));
    QTest::keyClick(frame->Box(0), Qt::Key_Return);
    f.Pendant(kSoftKey4);
    QCOMPARE(X(p, "XP2"), 199.5);
    f.Pendant(kSoftKey0);
    QCOMPARE(X(p, "XP2"), 201.5);
    QCOMPARE(f.LastMessage(3), Text(f, "OldValuesRestored"));
    QVERIFY(!f.editor().mode_state().HotEditActive());
  }

  // An entry beyond its limit is clamped and listed, one that is no number is listed; nothing
  // is calculated until every entry holds.
  void ClampingAndANonNumericEntry() {
    GuiFixture f;
    WriteLimits(f);
    f.WriteProgram("four", MotionProgram("four", 4));
    f.Start();
    f.LoadFromDialog(QStringLiteral("four.src"));
    f.MoveTo(RecordOfPoint(*f.program, "XP1"));
    f.ChooseMenuItem(3, {"mnuHotWorld"});
    InputFrame* frame = f.editor().input_frame();
    Type(frame->Box(0), QStringLiteral("25"));
    Type(frame->Box(1), QStringLiteral("abc"));
    f.Pendant(kSoftKey6);
    const QString separator = QString::fromStdString(LocaleDecimalSeparator());
    QCOMPARE(frame->Box(0)->text(), "10" + separator + "0000");
    QVERIFY(f.MessageTexts(3).contains(Text(f, "Maximum") + " X " + Text(f, "Value") + " " +
                                       Text(f, "is") + " 10"));
    QVERIFY(!f.editor().mode_state().HotEditCalculated());
    QVERIFY(frame->isVisible() && frame->isEnabled());
    QCOMPARE(f.LastMessageNo(), QStringLiteral("300"));
    QTest::keyClick(frame->Box(1), Qt::Key_Escape);
    QVERIFY(!frame->isVisible());
    QVERIFY(!HasChanges(*f.program));
  }

  // Each limit mode stores what was entered as the operator's limits.
  void EachLimitModeStoresItsUserLimits() {
    struct Case {
      std::vector<std::string> path;
      const char* section;
      const char* stored;
    };
    const Case cases[] = {
        {{"mnuHotTTS", "mnuHotLimits"}, "HOT_ONLINE_BASE_WORLD", "4.0000"},
        {{"mnuHotTTS", "mnuHotTTSLimit"}, "HOTEDIT_TTS", "4.0000"},
        {{"mnuHotBASEWORLDTCP", "mnuHotBASEWORLDTCPLimit"}, "HOTEDIT", "4.0000"},
    };
    for (const Case& c : cases) {
      GuiFixture f;
      WriteLimits(f);
      f.WriteProgram("four", MotionProgram("four", 4));
      f.Start();
      f.LoadFromDialog(QStringLiteral("four.src"));
      f.MoveTo(RecordOfPoint(*f.program, "XP1"));
      f.ChooseMenuItem(3, c.path);
      InputFrame* frame = f.editor().input_frame();
      QVERIFY2(frame->isVisible(), c.section);
      Type(frame->Box(0), QStringLiteral("4"));
      QTest::keyClick(frame->Box(0), Qt::Key_Return);
      QVERIFY2(f.editor().mode_state().HotEditCalculated(), c.section);
      f.Pendant(kSoftKey6);
      std::string value;
      ReadProfileString(f.dir.path() / "home" / "hotedit.ini", c.section, "XToleranceTmp", &value);
      QCOMPARE(QString::fromStdString(value), QString::fromLatin1(c.stored));
      QVERIFY2(!f.editor().mode_state().HotEditActive(), c.section);
    }
  }

  // Online: the program runs on the simulator; a point corrected while it is held is reached
  // when the program goes on. The entry frame with its information panel is the screenshot.
  void OnlineBaseAgainstTheRunningProgram() {
    DemoController controller;
    if (!controller.running()) QSKIP("zevo_hmi_sim is not built");
    GuiFixture f;
    WriteLimits(f);
    StartSwitches only_tts;
    only_tts.OnlyTtsMode = true;
    f.Start(controller.address(), only_tts);
    f.LoadFromDialog(QStringLiteral("glue_station.src"));
    Program& p = *f.program;
    QVERIFY(p.loaded());
    ZintraOwner owner;
    cZintraComm client(controller.address());
    QVERIFY(client.Init(&owner) && client.ConnectToZintra("test"));
    std::string name = "glue_station.src";
    QVERIFY(client.SelectModul(name));
    QVERIFY(controller.Ctl("run"));
    QTRY_VERIFY_WITH_TIMEOUT(Trace(controller.address())["motions"].size() >= 2, 10000);
    QVERIFY(client.RobotLevelStop());

    const int line = RecordOfPoint(p, "XP5");
    f.MoveTo(line);
    f.ChooseMenuItem(3, {"mnuHotBase"});
    InputFrame* frame = f.editor().input_frame();
    QCOMPARE(frame->title(), Text(f, "HotEdit-Online:  ") + Text(f, "MovePrgBase"));
    Editor& e = f.editor();
    QVERIFY(!e.keys().MenueKey(3)->isEnabled());
    QVERIFY(!e.keys().StatKeyL(2)->isEnabled());
    // Ending or cancelling a run gives back the restricted mode's keys, not the full set.
    const auto restricted_keys_back = [&e] {
      QVERIFY(e.keys().MenueKey(3)->isEnabled() && e.keys().MenueKey(3)->isVisible());
      QVERIFY(e.keys().StatKeyL(2)->isEnabled() && e.keys().StatKeyL(3)->isEnabled());
      QVERIFY(!e.keys().MenueKey(1)->isEnabled() && !e.keys().MenueKey(2)->isEnabled());
      QVERIFY(!e.menus().Item("mnuOpen")->isEnabled());
      QVERIFY(!e.menus().Item("mnuHotTCP")->isEnabled());
      for (int k = 0; k < 7; ++k) QVERIFY(!e.keys().SoftKey(k)->picture().has_value());
    };
    Type(frame->Box(2), QStringLiteral("3"));
    QVERIFY(f.Screenshot(QStringLiteral("hot_edit_online_entry")));
    QTest::keyClick(frame->Box(2), Qt::Key_Return);
    const double z_before = ComponentValue(FindPointDecl(nullptr, p.DatPositions(), "XP5"), "Z ");
    // The controller fails the next call once: the write is tried again and goes through.
    QVERIFY(controller.Ctl("fault fail 1"));
    const int listed = f.MessageTexts(3).size();
    f.Pendant(kSoftKey4);
    QCOMPARE(f.MessageTexts(3).size(), listed);
    QCOMPARE(ComponentValue(FindPointDecl(nullptr, p.DatPositions(), "XP5"), "Z "), z_before + 3);
    f.Pendant(kSoftKey6);
    QVERIFY2(f.LastMessage(3) == Text(f, "Point") + " XP5 " + Text(f, "shifted"),
             qPrintable(f.MessageTexts(3).join(QStringLiteral(" | "))));
    const double z_after = ComponentValue(FindPointDecl(nullptr, p.DatPositions(), "XP5"), "Z ");
    QCOMPARE(z_after, z_before + 3);
    restricted_keys_back();
    f.ChooseMenuItem(3, {"mnuHotWorld"});
    QVERIFY(frame->isVisible());
    QTest::keyClick(frame->Box(0), Qt::Key_Escape);
    QVERIFY(!frame->isVisible());
    restricted_keys_back();

    QVERIFY(controller.Ctl("run"));
    std::string state;
    QTRY_VERIFY_WITH_TIMEOUT(client.ShowVar("$PRO_STATE1", state) && state.ends_with("#P_END"),
                             20000);
    const nlohmann::json motions = Trace(controller.address())["motions"];
    bool reached = false;
    for (const auto& motion : motions) {
      if (motion["target"] != "XP5") continue;
      reached =
          motion["done"].get<bool>() &&
          std::abs(ComponentValue(motion["reached_pos"].get<std::string>(), "Z ") - z_after) < 1e-3;
    }
    QVERIFY2(reached, motions.dump().c_str());
  }

  // The controller dies while the new values of an arc are written: every value the cell's data
  // list holds afterwards (what the controller reads when it runs again) is what the program
  // holds, and the values that were not written are listed.
  void AControllerThatDiesWhileEnablingAgreesWithTheProgram() {
    TempDir cell;
    std::filesystem::copy(std::filesystem::path(VELMORA_SHARE_DIR) / "demo" / "cell", cell.path(),
                          std::filesystem::copy_options::recursive);
    auto simulator = std::make_unique<Simulator>(cell.path());
    if (!simulator->running()) QSKIP("zevo_hmi_sim is not built");
    GuiFixture f;
    WriteLimits(f);
    StartSwitches only_tts;
    only_tts.OnlyTtsMode = true;
    f.Start(simulator->address(), only_tts);
    f.LoadFromDialog(QStringLiteral("glue_station.src"));
    Program& p = *f.program;
    f.MoveTo(RecordOfPoint(p, "XP5"));
    f.ChooseMenuItem(3, {"mnuHotBase"});
    InputFrame* frame = f.editor().input_frame();
    Type(frame->Box(2), QStringLiteral("1"));
    QTest::keyClick(frame->Box(2), Qt::Key_Return);
    QVERIFY(f.editor().mode_state().HotEditCalculated());
    const HotEditRun& run = f.editor().hot_edit().session().run;
    QCOMPARE(run.points.size(), 4u);  // XP5, MP5, XP4, MP4
    // Each answer comes late; the controller goes while the values are being written.
    QVERIFY(simulator->Ctl("fault delay 100"));
    std::thread killer([&simulator] {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      simulator.reset();
    });
    f.Pendant(kSoftKey4);
    killer.join();
    const std::string cell_dat =
        ReadBytes(cell.path() / "NOXA" / "R1" / "PROGRAM" / "glue_station.dat");
    int written = 0;
    for (const HotEditPoint& point : run.points) {
      const double held = ComponentValue(FindPointDecl(nullptr, cell_dat, point.name), "Z ");
      QCOMPARE(ComponentValue(FindPointDecl(nullptr, p.DatPositions(), point.name), "Z "), held);
      written += point.at_new ? 1 : 0;
      if (!point.at_new) {
        QVERIFY2(f.MessageTexts(3)
                     .join(QStringLiteral("|"))
                     .contains(QString::fromStdString(point.name)),
                 point.name.c_str());
      }
    }
    QVERIFY(written < 4);
    f.Pendant(kSoftKey6);
    QVERIFY(f.LastMessage(3).contains(QStringLiteral(" not ")));
  }

  // TTS on the seam of the demo cell: a line with the seam switched on corrects its own point
  // along the path to the arc; on the arc soft key 3 corrects the auxiliary point, soft key 2 the
  // target, and Enter (no choice) finds no neighbour.
  void TtsOnALineAndOnAnArc() {
    DemoController controller;
    if (!controller.running()) QSKIP("zevo_hmi_sim is not built");
    // The arc's record names its points as the motion's syntax gives them: the auxiliary point
    // is its second point, the target its first.
    struct Case {
      const char* line_point;  // the line's first point
      int key;                 // 0: Enter
      bool second;             // the auxiliary point is corrected
      bool found;
    };
    const Case cases[] = {{"XS2", 0, false, true},
                          {"XS3", kSoftKey3, true, true},
                          {"XS3", 115, false, true},
                          {"XS3", 0, false, false}};
    for (const Case& c : cases) {
      GuiFixture f;
      WriteLimits(f);
      f.Start(controller.address());
      f.LoadFromDialog(QStringLiteral("weld_seam.src"));
      Program& p = *f.program;
      QVERIFY(p.loaded());
      QVERIFY2(RecordOfPoint(p, c.line_point) > 0, p.DatPositions().c_str());
      f.MoveTo(RecordOfPoint(p, c.line_point));
      f.ChooseMenuItem(3, {"mnuHotTTSOnline"});
      InputFrame* frame = f.editor().input_frame();
      QVERIFY(frame->isVisible());
      QVERIFY(!frame->Box(3)->isVisible());
      QTest::keyClick(frame->Box(0), Qt::Key_Up);  // X, Y and Z only: Up from X goes to Z
      QCOMPARE(QApplication::focusWidget(), frame->Box(2));
      QTest::keyClick(frame->Box(2), Qt::Key_Down);
      QCOMPARE(QApplication::focusWidget(), frame->Box(0));
      Type(frame->Box(0), QStringLiteral("1"));
      if (c.key == 0) {
        QTest::keyClick(frame->Box(0), Qt::Key_Return);
      } else {
        f.Pendant(c.key);
      }
      const LineRecord& record = p.Record(RecordOfPoint(p, c.line_point));
      const std::string corrected = c.second ? record.Point2Name : record.Point1Name;
      if (!c.found) {
        QVERIFY(!f.editor().mode_state().HotEditCalculated());
        QCOMPARE(f.LastMessage(3), Text(f, "Selektierter Punkt nicht gefunden"));
        QTest::keyClick(frame->Box(0), Qt::Key_Escape);
        continue;
      }
      QVERIFY2(f.editor().mode_state().HotEditCalculated(),
               qPrintable(f.MessageTexts(3).join(QStringLiteral(" | "))));
      const std::string before = FindPointDecl(nullptr, p.DatPositions(), corrected);
      f.Pendant(kSoftKey4);
      f.dialogs.yes_no = {true, true};  // the save asks
      f.Pendant(kSoftKey6);
      QCOMPARE(f.LastMessage(3), Text(f, "Point") + " " + QString::fromStdString(corrected) + " " +
                                     Text(f, "shifted"));
      QVERIFY2(FindPointDecl(nullptr, p.DatPositions(), corrected) != before, corrected.c_str());
      QVERIFY2(!HasChanges(p), qPrintable(f.MessageTexts(3).join(QStringLiteral(" | "))));  // saved
    }
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::HotEditTest)
#include "hot_edit_test.moc"
