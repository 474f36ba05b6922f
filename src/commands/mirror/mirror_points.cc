/*
 * Mirrors program points through a ClsPrgMove built on the program. Without a range, the whole
 * data text is rebuilt, mirrored and split back into its sections. With a range, only the
 * positions section is handed over and replaced. Every refusal goes through one message line and
 * returns before the program is touched.
 */
#include "commands/mirror/mirror_points.h"

#include <string>

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "geometry/cls_prg_move.h"
#include "program/dat_sections.h"
#include "program/program.h"

namespace velmora {

Outcome MirrorProgramPoints(Program& program, std::optional<RecordRange> records, CommandEnv& env) {
  CommandScope scope(env);
  ClsPrgMove move(program, env);
  auto refuse = [&](const std::string& why) {
    env.AddMessage(env.AssistantText("FileMirroring"), msg::kMirrorAndNames, why);
    return scope.Refused();
  };
  if (!records) {
    const std::string mirrored = move.MirrorE6Pos(BuildDatText(program), 0);
    if (mirrored.empty()) return refuse(env.AssistantText("ErrMirror"));
    SplitDatSections(program, mirrored);
  } else {
    // An empty range is refused with the same message as a failed mirror, before MoveMirror is
    // called.
    if (records->empty()) return refuse(env.AssistantText("ErrMirror"));
    std::string positions = program.DatPositions() + "\r\n";
    std::string error;
    if (!move.MoveMirror(records->first, records->last, error, positions)) return refuse(error);
    program.ReplaceSection(DatSection::kPositions, positions);
  }
  program.EditRecord(1).Modified = true;  // the data file changed: a save is due
  return scope.Ok();
}

}  // namespace velmora
