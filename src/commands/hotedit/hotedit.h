#pragma once
// HotEdit: a run corrects the taught points of one line or of a marked block by a small offset,
// checked against the limits of hotedit_settings.h, and writes each corrected point into the
// controller's data list of the program, so that a running program moves to it from its next
// motion on. The computed values are held apart: a point's new declaration enters the document
// (record and DatPositions) only when the controller accepted it, and leaves it again when the
// controller took the old value back, so that document and controller agree point by point.
// Without a controller link the document is the only holder and takes every value at once.
//
// The limit modes use the same run to set the operator's limits instead.
//
// Every step writes to a text log that confirmation and restoration leave in "Log.Txt" in the
// templates folder.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "commands/hotedit/hotedit_settings.h"
#include "commands/manualshift/input_frame.h"
#include "program/line_record.h"
#include "program/record_range.h"

namespace velmora {

struct CommandEnv;
class Program;

// One value a run writes to the controller: a target or auxiliary point of a line, or the
// master copy of one.
struct HotEditPoint {
  enum Slot { kPoint1, kMaster1, kPoint2, kMaster2 };
  int line = 0;
  Slot slot = kPoint1;
  std::string name;
  std::string old_decl;  // "NAME={...}" as the document held it before the run
  std::string new_decl;  // as the calculation made it
  bool at_new = false;   // the controller and the document hold the new value
};

struct HotEditRun {
  bool open = false;
  bool calculated = false;
  bool changes_enabled = false;
  bool error = false;  // some point was not corrected or not written
  bool inputs_valid = false;
  HotEditMode mode = HotEditMode::kBase;
  int state = 0;
  bool direction_z = false;
  int tts_choice = 0;  // 2 the auxiliary point of an arc, 3 its target, 0 none
  int corrected_kind = 0;
  int corrected_line = 0;
  int first = 0, last = 0;
  std::vector<LineRecord> old_records;  // first..last as the run found them
  std::vector<LineRecord> new_records;  // after the calculation
  std::vector<HotEditPoint> points;     // what enabling writes, in order
  std::vector<int> marked;              // lines shown with a bullet
  InputBoxes fields;                    // the entries after their check
  std::string log;
  std::string program_name;
  // The controller held the program's data list when the run opened: every value goes there
  // first. Otherwise the document alone holds the values.
  bool online = false;
  // Where the run asks the controller to resolve point names, "/R1/NAME.SRC".
  std::string DataPath() const;
};

// The run and the settings it is checked against, owned by the front end.
struct HotEditSession {
  HotEditSettings settings;
  HotEditRun run;
};

// What the entry frame shows when a run opens.
struct HotEditFrame {
  int state = 0;
  int fields = 6;  // X..C, or X..Z in TTS
  std::string caption;
  std::array<std::string, 6> labels;
  std::array<std::string, 6> units;
  InputBoxes boxes;
  std::string status_label;  // lHotEdit
  bool bullets = false;      // the block's lines are shown with a bullet
  HotEditInfo info;
};

// `OpenHotEdit`: opens a run of `mode` on the selection (the marked block or the current line).
Outcome OpenHotEdit(Program& program, RecordRange selection, HotEditMode mode,
                    HotEditSession& session, CommandEnv& env, HotEditFrame* frame);

// What a calculation leaves.
struct HotEditCalculation {
  InputBoxes fields;     // the entries after the checks (clamped values shown)
  int focus_field = -1;  // the first entry that failed its check
  bool clamped = false;  // some entry was beyond its limit
  bool locked = false;   // the run is calculated; the entries are locked
};

// `CalculateHotEdit`: checks every entry and, only when all are valid, computes the new points
// (or takes the limits). `tts_choice` chooses the corrected point of an arc in TTS.
Outcome CalculateHotEdit(Program& program, HotEditSession& session, const InputBoxes& fields,
                         int tts_choice, CommandEnv& env, HotEditCalculation* result);

// `EnableHotEditChanges`: writes every corrected value to the controller; each accepted value
// enters the document. Failed writes are retried (RetryFailedPointWrites); a value that still
// fails is listed and sets the error flag.
Outcome EnableHotEditChanges(Program& program, HotEditSession& session, CommandEnv& env);

// `DisableHotEditChanges`: writes the old value back for every value enabling wrote (masters and
// auxiliary points too), retrying as enabling does; a value the controller keeps stays in the
// document and is listed with the value it holds.
Outcome DisableHotEditChanges(Program& program, HotEditSession& session, CommandEnv& env);

// A write that failed, waiting for its retry.
struct PendingWrite {
  size_t point = 0;  // index into HotEditRun::points
  std::string name;
  std::string value;
};
// One value written: "$DATAPATH[]" first, then the point; the point is written only when the
// data path was accepted (else a point of another program would be overwritten). True without
// a controller.
bool WritePointValue(CommandEnv& env, const std::string& data_path, const std::string& name,
                     const std::string& value);
// `RetryFailedPointWrites`: the first pending value gets four attempts, every later one three;
// `accepted` is called for each that goes through. Returns the values that still failed.
std::vector<PendingWrite> RetryFailedPointWrites(CommandEnv& env, const std::string& data_path,
                                                 std::vector<PendingWrite> pending,
                                                 const std::function<void(size_t)>& accepted);

// `ConfirmHotEdit`: writes the new values once more, leaves "Log.Txt", stores the limits (limit
// modes) or the last entered values, saves a TTS correction with `save`, reports and ends.
Outcome ConfirmHotEdit(Program& program, HotEditSession& session, CommandEnv& env,
                       const std::function<Outcome()>& save);

// `RestoreHotEdit`: writes the old values back, leaves "Log.Txt", reports and ends.
Outcome RestoreHotEdit(Program& program, HotEditSession& session, CommandEnv& env);

// `CancelHotEdit`: restores an open run and closes it.
Outcome CancelHotEdit(Program& program, HotEditSession& session, CommandEnv& env);

// `EndHotEdit`: resets the run; the view is rebuilt.
Outcome EndHotEdit(HotEditSession& session);

// The aggregate written for a declaration "NAME={...}": the upper-cased text from its "{".
std::string PointAggregate(const std::string& declaration);

// "Log.Txt" of the templates folder.
std::filesystem::path HotEditLogPath();

}  // namespace velmora
