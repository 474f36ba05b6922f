// Copy, Cut and Delete of record blocks.
#include <algorithm>
#include <string>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "commands/edit/clean_file.h"
#include "commands/edit/clipboard_commands.h"
#include "commands/edit/record_range.h"
#include "program/loader.h"
#include "program/motion.h"
#include "program/program.h"

namespace velmora {
namespace {

// A block longer than the clipboard holds is refused whole: cutting part of it, or cutting it
// all while keeping part, would lose records.
bool FitsClipboard(CommandEnv& env, RecordRange range, std::string_view text_key,
                   std::string_view number) {
  if (range.count() <= kMaxClipboardRecords) return true;
  env.AddMessage(
      env.AssistantText(text_key), number,
      env.AssistantText("not_OK") + ": " +
          env.AssistantTextWithParam("ClipboardLimit", std::to_string(kMaxClipboardRecords)));
  return false;
}

void FillClipboard(Program& program, RecordRange range, Clipboard& clipboard, bool from_cut,
                   VarAccess* controller) {
  clipboard.entries.clear();
  for (int k = range.first; k <= range.last; ++k) {
    ParseMotionRecord(program, k, controller);
    clipboard.entries.push_back(program.Record(k));
  }
  clipboard.from_cut = from_cut;
}

// A program left without statements keeps its closing record.
void KeepClosingRecord(Program& program, LineRecord end) {
  if (program.LineCount() != 1) return;
  end.Modified = true;
  program.InsertRecords(1, {std::move(end)});
}

}  // namespace

Outcome CopySections(Program& program, RecordRange selection, Clipboard& clipboard,
                     CommandEnv& env) {
  const CommandScope scope(env);
  // The record at the larger end of a block is not copied.
  if (selection.first != selection.last) --selection.last;
  const RecordRange range = WithinRecords(program, selection);
  if (range.empty() || !FitsClipboard(env, range, "Copy", msg::kCopy)) return scope.Refused();
  FillClipboard(program, range, clipboard, false, env.controller);
  env.AddMessage(env.AssistantText("Copy"), msg::kCopy, "OK");
  return scope.Ok();
}

Outcome CutSections(Program& program, RecordRange selection, Clipboard& clipboard,
                    CommandEnv& env) {
  const CommandScope scope(env);
  const RecordRange range = WithinRecords(program, selection);
  if (range.empty() || !FitsClipboard(env, range, "Cut", msg::kCut)) return scope.Refused();
  FillClipboard(program, range, clipboard, true, env.controller);
  program.RemoveRecords(range);
  if (program.LineCount() == 1) {
    // The closing record stays in the program, so it is no part of what was cut.
    KeepClosingRecord(program, clipboard.entries.back());
    clipboard.entries.pop_back();
  }
  env.AddMessage(env.AssistantText("Cut"), msg::kCut, "OK");
  CleanFile(program, env);
  Outcome outcome = scope.Ok();
  outcome.view = {.rebuild = true, .current = std::nullopt, .keep_current_shown = true};
  return outcome;
}

Outcome DeleteSections(Program& program, RecordRange selection, int current, CommandEnv& env) {
  const CommandScope scope(env);
  const RecordRange range = WithinRecords(program, selection);
  if (range.empty()) return scope.Refused();
  program.RemoveRecords(range);
  if (program.LineCount() == 1) {
    LineRecord end;
    end.Text = "END\r\n";
    KeepClosingRecord(program, std::move(end));
    program.EditRecord(1).Modified = true;
  }
  current -= current == range.first ? 1 : range.count();
  env.AddMessage(env.AssistantText("Delete"), msg::kDelete, "OK");
  CleanFile(program, env);
  Outcome outcome = scope.Ok();
  outcome.view = {.rebuild = true, .current = current, .keep_current_shown = true};
  return outcome;
}

}  // namespace velmora
