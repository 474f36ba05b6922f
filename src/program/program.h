#pragma once
// The loaded program pair: the line table of the source and the four sections of the data
// file. This is the document every command works on; the window and velmora-cli are views of it
// (view_state.h). The records and sections change only through the primitive edits below, and
// each of them counts one revision.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/line_record.h"
#include "program/record_range.h"
#include "program/undo_history.h"

namespace velmora {

// One routine of para.ini that the program calls like a motion.
struct UserMotionCommand {
  std::string CommandName;
  int16_t ParamCount = 0;
  int16_t ToolNoParam = 0;
  int16_t BaseNoParam = 0;
  int16_t PointNoParam = 0;
  int16_t MoveTypeParam = 0;
  int16_t VelParam = 0;
  int16_t AccParam = 0;
  int16_t ApoDistParam = 0;
  int16_t IpoFrameParam = 0;
};
inline constexpr int kUserMotionCommandCount = 15;

// The user technology keywords of HOTEDIT.INI.
struct UserTechKeywords {
  std::vector<std::string> on;      // at most 10
  std::vector<std::string> off;     // at most 10
  std::vector<std::string> change;  // the switch list, at most 30
};

// The data-file sections, in the order they are written back.
enum class DatSection { kOther, kPositions, kMotion, kTail };

class Program {
 public:
  // Names; empty while no program is loaded.
  std::string ProgramBaseName;
  std::string SrcFileName;
  std::string DatFileName;
  bool loaded() const { return !SrcFileName.empty(); }
  // A data file was read at load (a MAKRO program loads without one). Only then does a save
  // write the data file: a data file the program never read is never replaced.
  bool DatFileLoaded = false;

  // Settings read at every load.
  std::array<UserMotionCommand, kUserMotionCommandCount> UserMotionCommands{};
  UserTechKeywords TechKeywords;

  // The line table: records 1..LineCount() (record 1 the header).
  int LineCount() const { return table_.LineCount; }
  const LineRecord& Record(int n) const { return table_[n]; }
  const LineTable& table() const { return table_; }

  // Data-file sections, each a run of whole CR LF lines.
  const std::string& DatOther() const { return other_; }
  const std::string& DatPositions() const { return positions_; }
  const std::string& DatMotion() const { return motion_; }
  const std::string& DatTail() const { return tail_; }
  const std::string& Section(DatSection section) const;
  // The master declaration lines of DatPositions at load time.
  const std::string& MasterList() const { return master_list_; }

  // Primitive edits.
  // Sets fields of record n (1..kMaxRecords) in place; the caller sets Modified where the
  // saved text changes.
  LineRecord& EditRecord(int n);
  // Inserts `records` after record `after`; the records behind move down unchanged. The caller
  // checks that they fit (LineCount() + size <= kMaxRecords).
  void InsertRecords(int after, std::vector<LineRecord> records);
  // Removes the records of `range`: every later record moves up and is marked Modified; the
  // freed places at the end return to the default record.
  void RemoveRecords(RecordRange range);
  // The whole line table at once (a load).
  void ReplaceTable(LineTable table);
  // A whole section rebuilt (declarations replaced or removed, a load).
  void ReplaceSection(DatSection section, std::string text);
  // Appends whole lines (CR LF and all) to a section.
  void AppendToSection(DatSection section, std::string_view text);
  void SetMasterList(std::string lines);

  // Counts the primitive edits since the program was made (undo and redo count too).
  uint64_t Revision() const { return revision_; }

  // Undo and redo. A front end opens a step around every command that may change the program;
  // the primitive edits made while it is open are recorded into it. ReplaceTable (a load)
  // forgets the history; so does an insert, a removal or a section change made outside a step.
  // EditRecord outside a step (a save clearing the Modified flags) leaves the history as it is.
  void BeginStep(std::string name);
  void EndStep();
  // Takes back the last kept step / makes the last undone step again; false (and nothing
  // changed) when there is none or a step is open. `name` gets the step's name. The program
  // counts as changed afterwards (the header record is marked Modified).
  bool Undo(std::string* name = nullptr);
  bool Redo(std::string* name = nullptr);
  const UndoHistory& history() const { return history_; }
  UndoHistory& history() { return history_; }

 private:
  std::string& MutableSection(DatSection section);
  std::string& MutableText(int which);
  // Record moves shared by the edits and by undo/redo: the records behind move unchanged; the
  // freed places at the end return to the default record.
  std::vector<LineRecord> TakeRecords(int first, int count);
  void PutRecords(int after, std::vector<LineRecord> records);
  void RecordText(int which);
  void Apply(undo::Edit& edit, bool undo);
  // Drops the record images and section images of the open step that equal the present state.
  void TrimOpenStep();

  LineTable table_;
  std::string other_;
  std::string positions_;
  std::string motion_;
  std::string tail_;
  std::string master_list_;
  uint64_t revision_ = 0;
  UndoHistory history_;
};

}  // namespace velmora
