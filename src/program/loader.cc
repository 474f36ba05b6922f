/*
 * Loads a source and data text pair into the program's line table and builds the view's ViewText
 * from the records. Record 1 holds the header and logical line i becomes record i + 2. Each record
 * is read, then turned into display text, then appended to the view, with one motion counter for
 * the whole pass. RebuildView and UpdateView rebuild ViewText from records already loaded.
 * BuildSrcText joins the records back into a source text and clears their Modified flags.
 */
#include "program/loader.h"

#include <algorithm>
#include <cmath>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "program/dat_sections.h"
#include "program/declarations.h"
#include "program/folds.h"
#include "program/lines.h"
#include "program/logical_lines.h"
#include "program/master_list.h"
#include "program/motion.h"
#include "program/program.h"
#include "program/text_view.h"
#include "program/view_state.h"

namespace velmora {
namespace {

// The view shows the records of its first screen while the rest of a long program loads.
constexpr size_t kEarlyLineBreaks = 38;

// Reads the fields of a record whose Text was just set, except its display text.
void ReadRecord(Program& program, LineRecord& record, const MotionLookups& lookups,
                const MasterSearch& masters) {
  const std::string_view package = TechnologyPackage(record.Text);
  // Syntax is 2 for the basic package and 1 for the VW and user packages.
  record.Syntax = package == "TP_BASIS" ? 2 : 1;
  record.MotionType = MotionTypeOf(program, record.Text);
  record.IsMotion = record.MotionType != kNoMotion;
  ParseMotionRecord(program, record, lookups, record.MotionType, package);
  record.TechCommand = TechCommandOf(program, record.Text);
  record.Pos1 = CartesianComponentsAnyCase(record.Point1Decl);
  AttachMasterDecls(record, masters);
  // FoldTitle is set last here, and DisplayText reads it afterwards.
  ParseFoldHeader(record.Text, record);
}

// Places record k's display text at the end of ViewText.
void AppendToView(ViewState& view, LineRecord& record, int k, const std::string& display) {
  // ViewStart is set even for an empty display. Such a record gets a zero-length span at the
  // current end of ViewText.
  record.ViewStart = static_cast<int32_t>(view.ViewText.size());
  record.ViewLength = static_cast<int32_t>(display.size());
  if (display.empty()) return;
  // Records start at 2, so 0 can mark "nothing shown yet".
  if (view.FirstShownLine == 0) view.FirstShownLine = k;
  view.LastShownLine = k;
  view.ViewText.append(display);
}

}  // namespace

void ListProgramTooLong(CommandEnv& env, int count) {
  env.AddMessage(env.AssistantText("Editor"), msg::kError,
                 env.AssistantTextWithParam("ProgramTooLong", std::to_string(count)));
}

bool LoadProgramIntoView(Program& program, ViewState& view, CommandEnv& env,
                         std::string_view dat_text, std::string_view src_text) {
  // Everything that can refuse the load runs on copies before the model is touched.
  CutSource cut = CutLogicalLines(CrLfText(src_text).view(), kMaxLogicalLines);
  // The cut runs on its own copy before the view or program is changed, so a refused load leaves
  // both as they were.
  if (cut.count > kMaxLogicalLines) {
    ListProgramTooLong(env, cut.count);
    return false;
  }
  const Progress& progress = env.progress;

  view.FirstShownLine = 0;
  view.LastShownLine = 0;
  view.ViewText.clear();
  SplitDatSections(program, CrLfText(dat_text).view());
  program.DatFileLoaded = !dat_text.empty();
  program.SetMasterList(MasterDeclarationLines(program.DatPositions()));
  LineTable table;
  // Record 1 takes the header, and logical line i goes to record i + 2.
  table[1].Text = std::move(cut.header);

  // The lookups and the master index are built once and then shared by every record of the pass.
  const MotionLookups lookups(program, true, env.controller);
  MasterSearch masters(program.MasterList());
  masters.BuildIndex();
  const int n = cut.count;
  int motion_counter = 0;
  bool showing_early = static_cast<bool>(view.show_early);
  size_t line_breaks = 0;
  for (int i = 0; i < n; ++i) {
    const int k = i + 2;
    LineRecord& record = table[k];
    record.Text = std::move(cut.lines[static_cast<size_t>(i)]);
    // k runs from 2 to n + 1, so the percentage is capped at 100. With n = 4, k = 2..5 gives 50,
    // 75, 100 and 125, which becomes 100.
    progress.Show(std::min(100, static_cast<int>(std::lround(k * 100.0 / n))));
    ReadRecord(program, record, lookups, masters);
    std::string display = DisplayText(program, record, motion_counter);
    AppendToView(view, record, k, display);
    if (showing_early && !display.empty()) {
      line_breaks += static_cast<size_t>(std::count(display.begin(), display.end(), '\n'));
      // Once the running line-break total passes 38, early display stops for the rest of the load.
      // A display that crosses the limit is not shown; for example, 36 breaks plus 3 gives 39.
      showing_early = line_breaks <= kEarlyLineBreaks;
      if (showing_early) view.show_early(display);
    }
    progress.ProcessEvents();
  }
  // LineCount counts the header plus the n records.
  table.LineCount = n + 1;
  program.ReplaceTable(std::move(table));
  // CurrentLine stays 0 when no record produced display text.
  view.CurrentLine = view.FirstShownLine;
  view.EndBlock();
  if (view.view_changed) view.view_changed();
  return true;
}

void RebuildView(Program& program, ViewState& view, const Progress& progress) {
  view.FirstShownLine = 0;
  view.LastShownLine = 0;
  view.ViewText.clear();
  int motion_counter = 0;
  for (int k = 2; k <= program.LineCount(); ++k) {
    LineRecord& record = program.EditRecord(k);
    AppendToView(view, record, k, DisplayText(program, record, motion_counter));
  }
  if (view.view_changed) view.view_changed();
  progress.ProcessEvents();
}

void UpdateView(Program& program, ViewState& view, const Outcome& outcome,
                const Progress& progress) {
  // The current line is set before the rebuild, and keeping it shown comes after, so that step
  // sees the new ViewText.
  if (outcome.view.current) view.CurrentLine = *outcome.view.current;
  if (outcome.view.rebuild) {
    view.EndBlock();
    RebuildView(program, view, progress);
  }
  if (outcome.view.keep_current_shown) view.KeepCurrentLineShown();
}

std::string BuildSrcText(Program& program) {
  size_t size = 0;
  // The reserve allows two extra characters per record for a CR LF.
  for (int k = 1; k <= program.LineCount(); ++k) size += program.Record(k).Text.size() + 2;
  std::string text;
  text.reserve(size);
  text = program.Record(1).Text;
  // The header's flag goes too, so that a saved program no longer counts as changed.
  program.EditRecord(1).Modified = false;
  for (int k = 2; k <= program.LineCount(); ++k) {
    LineRecord& record = program.EditRecord(k);
    record.Modified = false;
    // A CR LF is added only when the text so far lacks one. Records cut by NextLogicalLine already
    // end with it.
    if (!EndsWith(text, kCrLf)) text.append(kCrLf);
    text.append(record.Text);
  }
  // The final line end is dropped, so the source text ends without CR LF.
  if (EndsWith(text, kCrLf)) text.resize(text.size() - 2);
  return text;
}

bool HasChanges(const Program& program) {
  if (program.LineCount() == 2) return true;
  for (int k = 1; k <= program.LineCount(); ++k) {
    if (program.Record(k).Modified) return true;
  }
  return false;
}

void ResetLineTable(LineTable& table) {
  // Each record is copy-assigned from one shared default record; the number of records stays the
  // same.
  static const LineRecord kDefault;
  for (LineRecord& record : table.records) record = kDefault;
}

}  // namespace velmora
