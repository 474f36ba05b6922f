#pragma once
// New programs whose points are the mirror images (plane Y = 0) of another program's points:
// the mirroring utility mirrors every declaration of a chosen program, mirror to file the points
// of a record range of the loaded program. The new pair gets the new name in its DEF and DEFDAT
// lines and the given comment, and is written as one unit to the controller when connected,
// else into the disk folder; nothing is written when any step fails.
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "program/record_range.h"

namespace velmora {

class Program;
struct SaveEnvironment;

// The new pair's texts under their new name.
struct NewProgramPair {
  std::string name;
  std::string src;
  std::string dat;
};

// `WriteDataAs`: the data text under the new name. False when it has no DEFDAT line.
bool WriteDataAs(std::string_view data_text, std::string_view name, NewProgramPair& pair);
// `CopySourceAs`: the source text with the comment and the new name. False when it has no DEF
// line or the comment would not fit on one line.
bool CopySourceAs(std::string_view source_text, std::string_view name, std::string_view comment,
                  NewProgramPair& pair);

// Writes the pair beside `placement`'s program (ProgramBaseName) on the controller, or into the
// disk folder. An existing program of that name is replaced only when the operator agrees
// (env.questions; no questions: kept, cancelled). Lists "MirrorFileCreated" with OK, or with the
// reason the pair was not written (failed).
Outcome WriteNewProgramPair(const Program& placement, const SaveEnvironment& env,
                            const NewProgramPair& pair);

// The utility's last step (`CreateMirrorFile`): checks the destination, reads the source pair
// `source_name`, mirrors every point declaration of its data file and writes the new pair with
// the comment. Refused when the destination is not a valid name, a file cannot be read or the
// data file holds nothing that could be mirrored.
Outcome CreateMirrorFile(const SaveEnvironment& env, std::string_view source_name,
                         std::string_view destination, std::string_view comment);

// The name the copy dialog handed to mirror to file.
struct MirrorTarget {
  std::string typed;      // the destination as typed
  bool accepted = false;  // the dialog's name check accepted it
  std::string comment;    // the comment of the new source
};

// `MirrorBlockToFile`: the loaded program as it is now (records and declarations, saved or not)
// under the target name, with the points the records of `range` use mirrored. The loaded
// program does not change.
Outcome MirrorBlockToFile(const Program& program, RecordRange range, const SaveEnvironment& env,
                          const MirrorTarget& target);

}  // namespace velmora
