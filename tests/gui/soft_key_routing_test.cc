// Soft keys go to the command that owns them, by its sub-state where it has one, with the file
// dialog's OK and the closing of the program in every mode; the HMI's key codes and the keyboard
// reach them too.
#include <QTest>

#include <QApplication>
#include <utility>

#include "app/pendant_keys.h"
#include "files/sel_dat.h"
#include "gui/gui_fixture.h"

namespace velmora::test {

namespace {
// The commands a soft key can start; each records its name when it runs.
const char* const kCommands[] = {"CancelManualShift",
                                 "RestoreHotEdit",
                                 "LeaveFileMirroring",
                                 "CancelTcpBaseAdjust",
                                 "CancelHotEdit",
                                 "LeaveReferenceShift",
                                 "CalculateHotEdit",
                                 "ResetSoftLimits",
                                 "BlockChangeKey33",
                                 "DisableHotEditChanges",
                                 "EnableHotEditChanges",
                                 "ShowReferenceFileChoice",
                                 "StepBack",
                                 "SetSoftLimits",
                                 "BlockChangeKey34",
                                 "TeachNewReference",
                                 "AdvanceStep",
                                 "BlockChangeKey35",
                                 "ApplyManualShift",
                                 "ConfirmHotEdit",
                                 "FileDialogOk",
                                 "CreateMirrorFile",
                                 "EndReferenceShift",
                                 "ExecuteTcpBaseAdjust",
                                 "EndLimitAdaptation",
                                 "CloseProgram"};

// Sub-states beside the mode, and the window around the keys.
enum State : unsigned {
  // Routes turns these bits into the ModeState: kCalculated goes to SetHotEditCalculated, kTtsMode
  // to HotEditMode, kPastStart to PointShiftStep, and kChangesOff clears HotEditChangesEnabled.
  // kDialogShown skips the Escape that would close the file dialog, and kSoftKey4On enables soft
  // key 4. Bits combine, for example kCalculated | kChangesOff is 9.
  kCalculated = 1,    // the hot-edit run has calculated its values
  kTtsMode = 2,       // hot-edit mode 4
  kPastStart = 4,     // reference-shift step 1
  kChangesOff = 8,    // hot-edit changes disabled
  kDialogShown = 16,  // the file dialog stays open
  kSoftKey4On = 32,   // soft key 4 enabled
};

using enum SoftKeyMode;
}  // namespace

// Every command is registered as a stub that appends its own name, so a case passes only when
// exactly the expected command ran, or none did.
class SoftKeyRoutingTest : public QObject {
  Q_OBJECT

 private slots:
  // A row gives the mode, the state bits, the soft key 0 to 6, the command expected or an empty
  // one for none, and the TtsChoice expected afterwards. A TtsChoice of -1 means no route wrote
  // it.
  void Routes_data() {
    QTest::addColumn<SoftKeyMode>("mode");
    QTest::addColumn<unsigned>("state");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("tts_choice");
    auto row = [](const char* name, SoftKeyMode mode, unsigned state, int key, const char* command,
                  int tts_choice) {
      QTest::newRow(name) << mode << state << key << QString::fromLatin1(command) << tts_choice;
    };
    row("0: manual shift cancels", kManualShift, 0, 0, "CancelManualShift", -1);
    // Soft key 0 on a hot edit, calculated or not, also sets TtsChoice to 0.
    row("0: calculated hot edit restores", kHotEdit, kCalculated, 0, "RestoreHotEdit", 0);
    row("0: mirroring leaves", kFileMirror, 0, 0, "LeaveFileMirroring", -1);
    row("0: adjustment cancels", kAdjust, 0, 0, "CancelTcpBaseAdjust", -1);
    row("0: open hot edit cancels", kHotEdit, 0, 0, "CancelHotEdit", 0);
    row("0: reference shift", kReferenceShift, 0, 0, "LeaveReferenceShift", -1);
    row("0: block change has no row", kBlockChange, 0, 0, "", -1);
    row("0: nothing running", kNone, 0, 0, "", -1);
    // In TTS mode the choice a key writes is 3 for key 2, 2 for key 3 and 3 for key 4, each
    // running CalculateHotEdit.
    row("2: TTS hot edit calculates", kHotEdit, kTtsMode, 2, "CalculateHotEdit", 3);
    row("2: other hot edit does nothing", kHotEdit, 0, 2, "", -1);
    // Once calculated, key 2 no longer calculates, even in TTS mode.
    row("2: calculated TTS hot edit does nothing", kHotEdit, kCalculated | kTtsMode, 2, "", -1);
    row("3: limits reset", kLimits, 0, 3, "ResetSoftLimits", -1);
    row("3: block change", kBlockChange, 0, 3, "BlockChangeKey33", -1);
    // On a calculated hot edit, key 3 switches by the changes flag: it disables while changes are
    // on and enables while they are off.
    row("3: calculated hot edit disables", kHotEdit, kCalculated, 3, "DisableHotEditChanges", -1);
    row("3: calculated hot edit enables", kHotEdit, kCalculated | kChangesOff, 3,
        "EnableHotEditChanges", -1);
    row("3: TTS choice 2", kHotEdit, kTtsMode, 3, "CalculateHotEdit", 2);
    row("3: open hot edit outside TTS does nothing", kHotEdit, 0, 3, "", -1);
    row("3: reference shift at the start", kReferenceShift, 0, 3, "ShowReferenceFileChoice", -1);
    row("3: later reference step goes back", kReferenceShift, kPastStart, 3, "StepBack", -1);
    row("3: mirroring goes back", kFileMirror, 0, 3, "StepBack", -1);
    row("3: adjustment has no row", kAdjust, 0, 3, "", -1);
    row("4: limits set", kLimits, 0, 4, "SetSoftLimits", -1);
    row("4: block change", kBlockChange, 0, 4, "BlockChangeKey34", -1);
    // Key 4 with changes off also enables. It has no row for changes on.
    row("4: calculated hot edit toggles", kHotEdit, kCalculated | kChangesOff, 4,
        "EnableHotEditChanges", -1);
    row("4: TTS choice 3", kHotEdit, kTtsMode, 4, "CalculateHotEdit", 3);
    row("4: teach a new reference", kReferenceShift, 0, 4, "TeachNewReference", -1);
    row("4: later reference step advances", kReferenceShift, kPastStart, 4, "AdvanceStep", -1);
    row("4: mirroring advances", kFileMirror, 0, 4, "AdvanceStep", -1);
    row("5: block change", kBlockChange, 0, 5, "BlockChangeKey35", -1);
    row("5: limits have no row", kLimits, 0, 5, "", -1);
    row("6: manual shift applies", kManualShift, 0, 6, "ApplyManualShift", -1);
    // Key 6 on an uncalculated hot edit calculates without writing TtsChoice, whatever HotEditMode
    // is.
    row("6: open hot edit calculates in every mode", kHotEdit, kTtsMode, 6, "CalculateHotEdit", -1);
    row("6: calculated hot edit confirms", kHotEdit, kCalculated, 6, "ConfirmHotEdit", 0);
    // Enabling soft key 4 turns key 6 on a calculated hot edit from confirming into restoring.
    row("6: calculated hot edit restores while key 4 is on", kHotEdit, kCalculated | kSoftKey4On, 6,
        "RestoreHotEdit", -1);
    // With the file dialog open, key 6 still applies a manual shift, but in mirroring it goes to
    // the dialog's OK.
    row("6: manual shift before the file dialog", kManualShift, kDialogShown, 6, "ApplyManualShift",
        -1);
    row("6: file dialog before mirroring", kFileMirror, kDialogShown, 6, "FileDialogOk", -1);
    row("6: mirroring creates", kFileMirror, 0, 6, "CreateMirrorFile", -1);
    row("6: reference shift ends", kReferenceShift, 0, 6, "EndReferenceShift", -1);
    row("6: adjustment executes", kAdjust, 0, 6, "ExecuteTcpBaseAdjust", -1);
    row("6: limits end", kLimits, 0, 6, "EndLimitAdaptation", -1);
    // Key 6 closes the program both in block change and with no mode running.
    row("6: block change closes", kBlockChange, 0, 6, "CloseProgram", -1);
    row("6: nothing running closes", kNone, 0, 6, "CloseProgram", -1);
  }

  void Routes() {
    QFETCH(SoftKeyMode, mode);
    QFETCH(unsigned, state);
    QFETCH(int, key);
    QFETCH(QString, command);
    QFETCH(int, tts_choice);
    GuiFixture f;
    f.Start();
    // Unless the row keeps the dialog, Escape on its list closes it, so the keys route by the mode
    // alone.
    if (!(state & kDialogShown))
      QTest::keyClick(f.editor().file_dialog()->FileListe(), Qt::Key_Escape);
    QStringList ran;
    // Each lambda keeps a pointer from kCommands, a static array, so the names outlive the
    // fixture.
    for (const char* name : kCommands)
      f.editor().commands().Register(name, [&ran, name] { ran << QString::fromLatin1(name); });
    ModeState& modes = f.editor().mode_state();
    // Enter comes before SetHotEditCalculated. Entering a mode clears the calculated flag, and the
    // flag does not stick outside hot edit, as OneCommandOwnsTheKeys shows.
    modes.Enter(mode);
    modes.SetHotEditCalculated(state & kCalculated);
    modes.HotEditMode = (state & kTtsMode) ? 4 : 0;
    modes.HotEditChangesEnabled = !(state & kChangesOff);
    modes.PointShiftStep = (state & kPastStart) ? 1 : 0;
    // TtsChoice is reset so that an expected -1 proves no route wrote it.
    modes.TtsChoice = -1;
    // These are the pictures for soft keys 0 to 6. Keys 1 and 4 get none, so key 4 is enabled by
    // hand just below whenever a row presses it or sets kSoftKey4On.
    f.editor().SetSoftKeys({Picture{ImageList::kSK, 2}, std::nullopt, Picture{ImageList::k1, 2},
                            Picture{ImageList::k1, 3}, std::nullopt, Picture{ImageList::k1, 4},
                            Picture{ImageList::kSK, 1}});
    if (key == 4 || (state & kSoftKey4On)) f.editor().keys().SoftKey(4)->setEnabled(true);
    // Pendant codes 113 to 119 are soft keys 0 to 6; for example key 3 is 116.
    f.Pendant(113 + key);
    // `ran` holds names in the order they ran, so a second command would also fail the comparison.
    QCOMPARE(ran, command.isEmpty() ? QStringList() : QStringList{command});
    QCOMPARE(modes.TtsChoice, tts_choice);
  }

  // One command owns the soft keys: a command that starts ends the one before, a command that
  // ends leaves another's mode alone, and a hot-edit run starts uncalculated.
  void OneCommandOwnsTheKeys() {
    ModeState modes;
    QCOMPARE(modes.mode(), kNone);
    // Outside hot edit the calculated flag is not kept: it reads false straight after being set.
    modes.SetHotEditCalculated(true);
    QVERIFY(!modes.HotEditCalculated());
    modes.Enter(kHotEdit);
    modes.SetHotEditCalculated(true);
    QVERIFY(modes.HotEditActive() && modes.HotEditCalculated());
    // Entering limits ends hot edit and clears its calculated flag.
    modes.Enter(kLimits);
    QVERIFY(modes.LimitSetActive() && !modes.HotEditActive() && !modes.HotEditCalculated());
    // Leaving a mode that is not the current one changes nothing.
    modes.Leave(kReferenceShift);
    QVERIFY(modes.LimitSetActive());
    modes.Leave(kLimits);
    QCOMPARE(modes.mode(), kNone);
    modes.Enter(kHotEdit);
    QVERIFY(!modes.HotEditCalculated());
    // Each mode is paired with its predicate. After each Enter, exactly the entered mode's
    // predicate must be true.
    const std::pair<SoftKeyMode, bool (ModeState::*)() const> flags[] = {
        {kManualShift, &ModeState::ManualShiftActive},
        {kHotEdit, &ModeState::HotEditActive},
        {kBlockChange, &ModeState::BlockChangeActive},
        {kAdjust, &ModeState::AdjustActive},
        {kFileMirror, &ModeState::FileMirrorActive},
        {kReferenceShift, &ModeState::PointShiftActive},
        {kLimits, &ModeState::LimitSetActive}};
    for (const auto& [mode, active] : flags) {
      modes.Enter(mode);
      for (const auto& [other, other_active] : flags)
        QCOMPARE((modes.*other_active)(), other == mode);
    }
  }

  void DisabledKeyDoesNothing() {
    GuiFixture f;
    f.Start();
    QStringList ran;
    f.editor().commands().Register("CancelManualShift", [&ran] { ran << "cancel"; });
    f.editor().mode_state().Enter(SoftKeyMode::kManualShift);
    // 113 is soft key 0. Without a picture it runs nothing, even though manual shift owns the
    // keys.
    f.Pendant(113);  // soft key 0 has no picture in the file dialog
    QVERIFY(ran.isEmpty());
  }

  void KeyboardAndOperatorInterfaceCodesReachTheKeys() {
    GuiFixture f;
    f.Start();
    QStringList ran;
    f.editor().commands().Register("FileDialogOk", [&ran] { ran << "ok"; });
    // F11 on the file dialog's list reaches soft key 6, which runs FileDialogOk.
    QTest::keyClick(f.editor().file_dialog()->FileListe(), Qt::Key_F11);  // soft key 6
    QCOMPARE(ran, QStringList{"ok"});
    // Operator-interface code 36 presses soft key 6 again and leaves it bold. Code 164 then takes
    // the bold away.
    f.editor().HuxKey(36);  // soft key 6 from the operator interface
    QCOMPARE(ran.size(), 2);
    QVERIFY(f.editor().keys().SoftKey(6)->bold());
    f.editor().HuxKey(164);
    QVERIFY(!f.editor().keys().SoftKey(6)->bold());
    // Shift+F1 is menu key 0; a disabled menu key ignores its code.
    f.editor().keys().MenueKey(0)->setEnabled(false);
    // Code 120 is Shift+F1, menu key 0. Disabled, it opens no popup menu.
    f.Pendant(120);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(KeyboardNameOf(120), std::string("Shift+F1"));
  }
};

}  // namespace velmora::test

QTEST_MAIN(velmora::test::SoftKeyRoutingTest)
#include "soft_key_routing_test.moc"
