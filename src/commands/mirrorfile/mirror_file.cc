/*
 * Builds a renamed program pair from mirrored points and writes it. CreateMirrorFile reads a
 * stored pair and mirrors its whole data text; MirrorBlockToFile mirrors a record range in a copy
 * of the loaded program. Both go through PreparePair, which renames the data and source headers
 * and sets the comment. Both then call WriteNewProgramPair, which asks before replacing an
 * existing pair, shows the busy state around the write and lists the result. Each step lists its
 * reason and returns before anything is written.
 */
#include "commands/mirrorfile/mirror_file.h"

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/strings.h"
#include "commands/files/program_files.h"
#include "commands/mirror/mirror_points.h"
#include "commands/mirrorfile/header_lines.h"
#include "commands/mirrorfile/target_name.h"
#include "commands/save/save_program.h"
#include "geometry/cls_prg_move.h"
#include "program/dat_sections.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora {
namespace {

void AddMirrorMessage(CommandEnv& env, const std::string& result) {
  env.AddMessage(env.AssistantText("FileMirroring"), msg::kMirrorAndNames, result);
}

// Both texts get their new header lines; false, listed, when one lacks its header line.
bool PreparePair(CommandEnv& env, std::string_view src, std::string_view dat, std::string_view name,
                 std::string_view comment, NewProgramPair& pair) {
  // The data text is renamed first; a missing DEFDAT line stops before the source is touched. On
  // false, pair may already hold the data half, and the callers then return refused without
  // writing it.
  if (WriteDataAs(dat, name, pair) && CopySourceAs(src, name, comment, pair)) return true;
  AddMirrorMessage(env, env.AssistantText("HeaderLineMissing"));
  return false;
}

}  // namespace

bool WriteDataAs(std::string_view data_text, std::string_view name, NewProgramPair& pair) {
  // Works on a local copy, so pair stays unchanged when the DEFDAT line is missing.
  std::string text(data_text);
  if (!SetDataHeaderName(text, name)) return false;
  pair.name = std::string(name);
  pair.dat = std::move(text);
  return true;
}

bool CopySourceAs(std::string_view source_text, std::string_view name, std::string_view comment,
                  NewProgramPair& pair) {
  // A comment holding CR or LF would split the &COMMENT line, so it is refused before any edit.
  if (comment.find_first_of("\r\n") != std::string_view::npos) return false;
  std::string text(source_text);
  // The name is set first, so SetProgramComment inserts before the renamed DEF line. Both edits
  // act on the local copy, so a failure of either leaves pair.src unchanged.
  if (!SetSourceHeaderName(text, name) || !SetProgramComment(text, comment)) return false;
  pair.name = std::string(name);
  pair.src = std::move(text);
  return true;
}

Outcome WriteNewProgramPair(const Program& placement, const SaveEnvironment& env,
                            const NewProgramPair& pair) {
  CommandEnv& context = env.context;
  CommandScope scope(context);
  // Without a questions interface, replace stays false: an existing pair is kept and the call ends
  // cancelled.
  if (ProgramPairExists(env, pair.name)) {
    const bool replace =
        env.questions &&
        env.questions->AskYesNo(context.AssistantTextWithParam("ReplaceProgram", pair.name),
                                context.AssistantText("FileMirroring"));
    if (!replace) {
      AddMirrorMessage(context, context.AssistantTextWithParam("ProgramNotReplaced", pair.name));
      return scope.Cancelled();
    }
  }
  // show_busy is optional. It is switched off again whether or not the write succeeded, since
  // nothing returns between the two calls.
  if (env.show_busy) env.show_busy(true);
  std::string reason;
  const bool written = WriteProgramPair(placement, env, pair.name, pair.src, pair.dat, &reason);
  if (env.show_busy) env.show_busy(false);
  if (!written) {
    context.AddMessage(context.AssistantText("MirrorFileCreated"), msg::kMirrorAndNames,
                       context.AssistantText("not_OK") + (reason.empty() ? "" : ": " + reason));
    return scope.Failed();
  }
  context.AddMessage(context.AssistantText("MirrorFileCreated"), msg::kMirrorAndNames,
                     context.AssistantText("OK"));
  return scope.Ok();
}

Outcome CreateMirrorFile(const SaveEnvironment& env, std::string_view source_name,
                         std::string_view destination, std::string_view comment) {
  CommandEnv& context = env.context;
  CommandScope scope(context);
  // The destination is trimmed once; the trimmed form is both checked and later used as the new
  // name.
  const std::string dest = Trim(destination);
  if (!CheckMirrorDestination(context, dest)) return scope.Refused();

  const std::string source(source_name);
  const FileSource files{context, env.disk_folder};
  std::string src, dat;
  if (!GetThisFile(files, source + ".src", src)) {
    AddMirrorMessage(context, context.AssistantText("NoSrcFileFound") + ": " + source);
    return scope.Refused();
  }
  if (!GetThisFile(files, source + ".dat", dat)) {
    AddMirrorMessage(context, context.AssistantText("NoDatFileFound") + ": " + source);
    return scope.Refused();
  }
  // The new files go beside the source program.
  Program placement;
  // Only the base name is set: this otherwise empty program tells the mirror and the write where
  // the new pair belongs.
  placement.ProgramBaseName = source;
  ClsPrgMove move(placement, context);
  // Mirrors the stored data text as a whole; an empty or blank result means nothing could be
  // mirrored.
  const std::string mirrored = move.MirrorE6Pos(dat, 0);
  if (Trim(mirrored).empty()) {
    AddMirrorMessage(context, source + context.AssistantText("ErrMirror"));
    return scope.Refused();
  }
  NewProgramPair pair;
  if (!PreparePair(context, src, mirrored, dest, comment, pair)) return scope.Refused();
  return scope.Finish(WriteNewProgramPair(placement, env, pair).status);
}

Outcome MirrorBlockToFile(const Program& program, RecordRange range, const SaveEnvironment& env,
                          const MirrorTarget& target) {
  CommandEnv& context = env.context;
  CommandScope scope(context);
  if (!AcceptMirrorTarget(context, target.typed, target.accepted)) return scope.Refused();
  if (!program.DatFileLoaded) {
    AddMirrorMessage(context, context.AssistantText("NoDatFileFound"));
    return scope.Refused();
  }
  // Both texts from the same state of the program, as a save would write them now.
  Program copy = program;
  // A refused mirror passes its own status through. Only the copy changed, so the loaded program
  // is untouched either way.
  const Outcome mirrored = MirrorProgramPoints(copy, range, context);
  if (!mirrored) return scope.Finish(mirrored.status);
  NewProgramPair pair;
  // Source and data texts are built from the mirrored copy and take the trimmed typed name.
  if (!PreparePair(context, BuildSrcText(copy), BuildDatText(copy), Trim(target.typed),
                   target.comment, pair))
    return scope.Refused();
  return scope.Finish(WriteNewProgramPair(program, env, pair).status);
}

}  // namespace velmora
