/*
 * Maps a soft key press to a registered command by walking a fixed route table in order and
 * running the first row whose key, mode and optional condition all match. A row marked kAnyMode
 * ignores the current mode, so only its place in the table decides whether it beats a mode's own
 * rows. Some rows also write sub-state into ModeState (TtsChoice, PointShiftStep, StepCounter)
 * after their command, so the next press of the same key lands on a different row. RouteSoftKey
 * returns false when no row matched.
 */
#include "app/soft_key_routing.h"

namespace velmora {
namespace {

using Context = SoftKeyContext;
using enum SoftKeyMode;

// `any` rows apply whatever command runs.
enum class In { kMode, kAnyMode };

// One table row; a null `when` means the key and mode alone decide, and `in` defaults to matching
// the current mode.
struct Route {
  int key;
  SoftKeyMode mode;
  bool (*when)(const Context&);  // a further condition, or none
  void (*run)(Context&);
  In in = In::kMode;
};

bool Calculated(const Context& c) {
  return c.mode.HotEditCalculated();
}
bool NotCalculated(const Context& c) {
  return !c.mode.HotEditCalculated();
}
// True only before the hot-edit calculation and while HotEditMode is 4; the key 2, 3 and 4
// calculation rows need both.
bool NotCalculatedTts(const Context& c) {
  return NotCalculated(c) && c.mode.HotEditMode == 4;
}
bool AtStart(const Context& c) {
  return c.mode.PointShiftStep == 0;
}
bool PastStart(const Context& c) {
  return c.mode.PointShiftStep > 0;
}
bool FileDialogVisible(const Context& c) {
  return c.file_dialog_visible;
}

void Run(Context& c, const char* command) {
  c.commands.Run(command);
}

// TtsChoice is stored before CalculateHotEdit runs, so the choice is already in ModeState when the
// command starts.
void Calculate(Context& c, int tts_choice) {
  c.mode.TtsChoice = tts_choice;
  Run(c, "CalculateHotEdit");
}

// Picks the command from the current flag and does not flip the flag here.
void ToggleHotEditChanges(Context& c) {
  Run(c, c.mode.HotEditChangesEnabled ? "DisableHotEditChanges" : "EnableHotEditChanges");
}

// In table order: the first row of a key that applies wins. Only the rows that apply in every
// mode compete with a mode's own rows; their place says which comes first.
const Route kRoutes[] = {
    {0, kManualShift, nullptr, [](Context& c) { Run(c, "CancelManualShift"); }},
    {0, kHotEdit, Calculated,
     [](Context& c) {
       Run(c, "RestoreHotEdit");
       c.mode.TtsChoice = 0;
     }},
    {0, kFileMirror, nullptr, [](Context& c) { Run(c, "LeaveFileMirroring"); }},
    {0, kAdjust, nullptr, [](Context& c) { Run(c, "CancelTcpBaseAdjust"); }},
    {0, kHotEdit, NotCalculated,
     [](Context& c) {
       Run(c, "CancelHotEdit");
       c.mode.TtsChoice = 0;
     }},
    {0, kReferenceShift, nullptr, [](Context& c) { Run(c, "LeaveReferenceShift"); }},

    {2, kHotEdit, NotCalculatedTts, [](Context& c) { Calculate(c, 3); }},

    {3, kLimits, nullptr, [](Context& c) { Run(c, "ResetSoftLimits"); }},
    {3, kBlockChange, nullptr, [](Context& c) { Run(c, "BlockChangeKey33"); }},
    {3, kHotEdit, Calculated, ToggleHotEditChanges},
    {3, kHotEdit, NotCalculatedTts, [](Context& c) { Calculate(c, 2); }},
    {3, kReferenceShift, AtStart,
     [](Context& c) {
       Run(c, "ShowReferenceFileChoice");
       // Setting the step after the command means the next key 3 press fails AtStart, takes the
       // PastStart row and steps back.
       c.mode.PointShiftStep = 1;
     }},
    {3, kReferenceShift, PastStart, [](Context& c) { Run(c, "StepBack"); }},
    {3, kFileMirror, nullptr, [](Context& c) { Run(c, "StepBack"); }},

    {4, kLimits, nullptr, [](Context& c) { Run(c, "SetSoftLimits"); }},
    {4, kBlockChange, nullptr, [](Context& c) { Run(c, "BlockChangeKey34"); }},
    {4, kHotEdit, Calculated, ToggleHotEditChanges},
    {4, kHotEdit, NotCalculatedTts, [](Context& c) { Calculate(c, 3); }},
    {4, kReferenceShift, AtStart,
     [](Context& c) {
       Run(c, "TeachNewReference");
       // Teaching a new reference starts the step counter at 1 and jumps to step 2, skipping step
       // 1 of the existing-program path.
       c.mode.StepCounter = 1;
       c.mode.PointShiftStep = 2;
     }},
    {4, kReferenceShift, PastStart, [](Context& c) { Run(c, "AdvanceStep"); }},
    {4, kFileMirror, nullptr, [](Context& c) { Run(c, "AdvanceStep"); }},

    {5, kBlockChange, nullptr, [](Context& c) { Run(c, "BlockChangeKey35"); }},

    {6, kManualShift, nullptr, [](Context& c) { Run(c, "ApplyManualShift"); }},
    {6, kHotEdit, NotCalculated, [](Context& c) { Run(c, "CalculateHotEdit"); }},
    {6, kHotEdit, Calculated,
     [](Context& c) {
       // While soft key 4 is enabled, key 6 restores instead of confirming; after a confirm,
       // TtsChoice is cleared only if soft key 3 is enabled.
       if (c.soft_key4_enabled) {
         Run(c, "RestoreHotEdit");
         return;
       }
       Run(c, "ConfirmHotEdit");
       if (c.soft_key3_enabled) c.mode.TtsChoice = 0;
     }},
    // The file dialog's OK comes before the utilities that may show the dialog.
    {6, kNone, FileDialogVisible, [](Context& c) { Run(c, "FileDialogOk"); }, In::kAnyMode},
    {6, kFileMirror, nullptr, [](Context& c) { Run(c, "CreateMirrorFile"); }},
    {6, kReferenceShift, nullptr, [](Context& c) { Run(c, "EndReferenceShift"); }},
    {6, kAdjust, nullptr, [](Context& c) { Run(c, "ExecuteTcpBaseAdjust"); }},
    {6, kLimits, nullptr, [](Context& c) { Run(c, "EndLimitAdaptation"); }},
    {6, kNone, nullptr, [](Context& c) { Run(c, "CloseProgram"); }, In::kAnyMode},
};

// For example, key 6 in kFileMirror with the file dialog showing matches FileDialogOk first,
// because that any-mode row sits above CreateMirrorFile; in kHotEdit the Calculated and
// NotCalculated rows cover every case, so key 6 never reaches CloseProgram there.
bool Applies(const Route& route, int key, const Context& c) {
  if (route.key != key) return false;
  if (route.in == In::kMode && route.mode != c.mode.mode()) return false;
  return !route.when || route.when(c);
}

}  // namespace

// Stops at the first applying row, so a later row for the same key and mode never runs.
bool RouteSoftKey(int key, SoftKeyContext& context) {
  for (const Route& route : kRoutes) {
    if (!Applies(route, key, context)) continue;
    route.run(context);
    return true;
  }
  return false;
}

}  // namespace velmora
