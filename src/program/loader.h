#pragma once
// Loading a program pair into the model, and building the view and the file texts from it.
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "base/progress.h"

namespace velmora {

struct CommandEnv;
class Program;
struct ViewState;
struct LineTable;

// Most logical lines a program may have (record 1 is the header).
inline constexpr int kMaxLogicalLines = 2999;

// Cuts the texts into the data sections and the line table, reads every record's fold title,
// motion fields and technology command, and builds ViewText. An empty data text loads as a
// program without data file (DatFileLoaded false). Line ends are normalised first
// (a lone LF or CR reads as CR LF). A source with more than kMaxLogicalLines logical lines is
// refused: a message is listed, false returned and the model left as it was. The view shows
// the first shown record as current, no block, and hears of the new text. Points the data file
// does not declare are asked of the environment's controller.
bool LoadProgramIntoView(Program& program, ViewState& view, CommandEnv& env,
                         std::string_view dat_text, std::string_view src_text);

// Lists the refusal of a source with `count` logical lines (key "ProgramTooLong", "999").
void ListProgramTooLong(CommandEnv& env, int count);

// Builds every record's display text and the view's ViewText again from the records (motion
// numbers from 1), tells the view, and lets pending events run.
void RebuildView(Program& program, ViewState& view, const Progress& progress = {});

// What a front end does with a command's outcome (Outcome::view): rebuilds the view and ends
// its block when the records changed, makes the record the command chose current, and keeps the
// current record among the shown ones when the command asks for it.
void UpdateView(Program& program, ViewState& view, const Outcome& outcome,
                const Progress& progress = {});

// The source text: the header and every record's Text. Clears the Modified flags.
std::string BuildSrcText(Program& program);

// True when LineCount is 2 or any record is Modified.
bool HasChanges(const Program& program);

// Every record of the table back to the default record.
void ResetLineTable(LineTable& table);

}  // namespace velmora
