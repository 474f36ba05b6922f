#pragma once
// Saving the loaded program back where it came from: to the controller through the temporary
// folder (stopping and restarting its interpreters), or line by line into the disk folder.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "base/textfile.h"

namespace velmora {

struct CommandEnv;
class Program;

// The questions save puts to the operator; the window asks with a message box, tests answer.
class SaveQuestions {
 public:
  virtual ~SaveQuestions() = default;
  virtual bool AskYesNo(std::string_view text, std::string_view title) = 0;
};

struct SaveEnvironment {
  CommandEnv& context;                // texts, message list, the controller client (if any)
  std::filesystem::path disk_folder;  // the file dialog's folder, used when not connected
  std::filesystem::path temp_folder;  // working copies on the way to the controller
  bool only_tts_mode = false;
  SaveQuestions* questions = nullptr;
  std::function<void(bool busy)> show_busy;  // the hourglass pointer
  ReplaceFileStep replace_file = {};         // puts a written disk file in place (tests fail it)

  bool connected() const;
};

// `SaveProgram`: asks, stops the interpreters, writes the data and the source file, restarts
// the control level and reports with message "020". A refused question writes nothing
// (cancelled). A write that fails is reported as not saved (failed), and the program keeps its
// changes. The pair is written as one unit (either both files hold their new text or both stay
// as they were); a write-protected pair on disk is refused. A program loaded without a data file
// gets none written. Ok when the pair was written.
Outcome SaveProgram(Program& program, const SaveEnvironment& env);

// `WriteSourceFile` and `WriteDataFile`: `name` and ".src"/".dat" to the controller (beside the
// program of that name, else beside the loaded program, "REF_2POINT"/"REF_6POINT" into
// "NOXA:\R1\PROGRAM\") or into the disk folder without empty lines. False when the file could
// not be written.
bool WriteSourceFile(const Program& program, const SaveEnvironment& env, const std::string& name,
                     std::string_view text);
bool WriteDataFile(const Program& program, const SaveEnvironment& env, const std::string& name,
                   std::string_view text);

// A new program pair `name` written as one unit, each file where WriteSourceFile and
// WriteDataFile would put it: either both files hold their new text or both stay as they were.
// False, with the reason when one is known, when the pair could not be written.
bool WriteProgramPair(const Program& program, const SaveEnvironment& env, const std::string& name,
                      std::string_view src_text, std::string_view dat_text, std::string* reason);

// Whether a file of the pair `name` (".src" or ".dat") exists: on the controller when
// connected, else in the disk folder (names compared without regard to case).
bool ProgramPairExists(const SaveEnvironment& env, const std::string& name);

}  // namespace velmora
