/*
 * Maps each menu item name to the command it starts and the marks the window applies around it, in
 * one constant table that `FindMenuCommand` searches row by row. Names absent from the table, such
 * as the submenus "mnuPrint" and "mnuPaste", give nullptr. Several items share one command and
 * differ only in their trailing fields: the "OpenHotEdit" rows carry a HotEdit mode, and the
 * "StartReferenceShift" rows carry a point count of 2 or 6.
 */
#include "app/menu_commands.h"

namespace velmora {
namespace {

// Short local names keep the rows readable; marks combine bitwise, so kSearch | kStatus | kChosen
// = 2 | 4 | 1 = 7.
constexpr unsigned kChosen = kMenuChosen, kSearch = kMenuSearch, kStatus = kMenuStatus,
                   kNone = kMenuPlain;

// Rows without trailing fields keep the defaults `hot_edit_mode` = -1 and `point_shift` = 0.
const MenuCommand kMenuCommands[] = {
    {"mnuOpen", "OpenProgram", kChosen},
    {"mnuSave", "SaveIfChanged", kNone},
    {"mnuaktuelle", "OutputCurrent", kChosen},
    {"mnualles", "OutputAll", kChosen},
    {"mnuClose", "CloseProgram", kNone},
    {"mnuExit", "EndProgram", kNone},
    {"mnuUndo", "Undo", kNone},
    {"mnuRedo", "Redo", kNone},
    {"mnuCut", "CutSections", kNone},
    {"mnuCopy", "CopySections", kNone},
    {"mnuOrgPath", "PasteSections", kNone},
    {"mnuRevPath", "ReversePath", kNone},
    {"mnuDelete", "DeleteSections", kNone},
    {"mnuSelAll", "SelectAll", kChosen},
    {"mnuMirror", "MirrorBlockToFile", kSearch | kStatus},
    {"mnuCartBase", "StartManualShiftBase", kSearch | kChosen},
    {"mnuCartTCP", "StartManualShiftTcp", kSearch | kChosen},
    {"mnuCartWorld", "StartManualShiftWorld", kSearch | kChosen},
    {"mnuJoint", "StartManualShiftAxis", kSearch | kChosen},
    {"mnuChangeIdent", "StartBlockChange", kSearch | kStatus | kChosen},
    {"mnuCleanFile", "CleanFile", kNone},
    {"mnuCleanMaster", "CleanMaster", kNone},
    {"mnuTCPadj", "StartTcpAdjust", kSearch | kStatus | kChosen},
    {"mnuFrameAdj", "StartFrameAdjust", kSearch | kStatus | kChosen},
    {"mnuHotBase", "OpenHotEdit", kSearch | kStatus | kChosen, 0},
    {"mnuHotTCP", "OpenHotEdit", kSearch | kStatus | kChosen, 1},
    {"mnuHotWorld", "OpenHotEdit", kSearch | kStatus | kChosen, 2},
    {"mnuHotTTSOnline", "OpenHotEdit", kSearch | kStatus | kChosen, 4},
    {"mnuHotLimits", "OpenHotEdit", kSearch | kChosen, 3},
    {"mnuHotTTSLimit", "OpenHotEdit", kSearch | kStatus | kChosen, 5},
    {"mnuHotBASEWORLDTCPLimit", "OpenHotEdit", kSearch | kStatus | kChosen, 6},
    {"mnuSearch", "ShowSearchFrame", kChosen},
    {"mnuFileMirror", "StartFileMirroring", kStatus | kChosen},
    {"mnuFileShift2Point", "StartReferenceShift", kChosen, -1, 2},
    {"mnuFileShift6Point", "StartReferenceShift", kChosen, -1, 6},
    {"mnuLimitSet", "StartLimitAdaptation", kChosen},
    {"mnuandrucker", "ChooseOutputPrinter", kNone},
    {"mnuzuranzeige", "ChooseOutputDisplay", kNone},
    {"mnuindatei", "ChooseOutputFile", kNone},
    {"mnusetpath", "SetOutputPath", kNone},
    {"mnuPathView", "TogglePathView", kNone},
    {"mnuPathCompare", "ComparePathWithStored", kNone},
    {"mnuVersion", "ShowVersion", kNone},
    {"mnuKeyMap", "ShowKeyMap", kNone},
};

}  // namespace

// The comparison is exact and case-sensitive, and the first matching row wins.
const MenuCommand* FindMenuCommand(std::string_view item) {
  for (const MenuCommand& c : kMenuCommands)
    if (item == c.item) return &c;
  return nullptr;
}

}  // namespace velmora
