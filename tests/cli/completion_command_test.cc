// velmora-cli completion bash: the script made from the command-line definition completes the
// subcommands and their options in bash.
#include <gtest/gtest.h>

#include <cstdio>

#include "cli/in_process_cli.h"
#include "geometry/shift_fixture.h"

namespace velmora {
namespace {

class CompletionCommand : public test::InProcessCli {
 protected:
  CompletionCommand() : InProcessCli("SHIFTFIX", test::kShiftSrc, test::kShiftDat) {}

  // What bash offers for the words typed (the last one being completed).
  std::string Complete(const std::string& script, const std::string& typed) {
    const std::string command = "bash -c 'source " + script + "; COMP_WORDS=(" + typed +
                                "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _velmora_cli; "
                                "echo \"${COMPREPLY[*]}\"' 2>&1";
    std::string answer;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) answer += buffer;
    if (pipe) pclose(pipe);
    return answer;
  }
};

TEST_F(CompletionCommand, CompletesSubcommandsAndTheirOptions) {
  ASSERT_EQ(Run({"completion", "bash"}), cli::kExitOk) << err_;
  const std::string script = dir_.Write("velmora-cli.bash", out_text_).string();
  struct Case {
    const char* typed;
    const char* offered;
  };
  const Case cases[] = {
      {"velmora-cli sh", "shift\n"},
      {"velmora-cli res", "restore\n"},
      {"velmora-cli restore PICK --v", "--version\n"},
      {"velmora-cli shift P.src --m", "--mode\n"},
      {"velmora-cli --controller ctl se", "set select\n"},
      {"velmora-cli view --p", "--plain\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Complete(script, c.typed), c.offered) << c.typed;
  EXPECT_EQ(Run({"completion", "fish"}), cli::kExitUsage);
}

}  // namespace
}  // namespace velmora
