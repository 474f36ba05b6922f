// velmora-cli completion bash: a bash completion script made from velmora-cli's own command-line
// definition (its subcommands, their subcommands and options), so it never falls behind.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_session.h"
#include "cli/subcommands.h"

namespace velmora::cli {
namespace {

// The words that may follow `app`: its subcommands and the long and short names of its options.
std::string WordsOf(const CLI::App& app) {
  std::vector<std::string> words;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    words.push_back(sub->get_name());
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) words.push_back("--" + name);
    for (const std::string& name : option->get_snames()) words.push_back("-" + name);
  }
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The case branch of `app` and of its subcommands below, keyed by their path ("ctl show").
void Branches(const CLI::App& app, const std::string& path, std::ostringstream& out) {
  out << "    \"" << path << "\") words=\"" << WordsOf(app) << "\" ;;\n";
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    Branches(*sub, path.empty() ? sub->get_name() : path + " " + sub->get_name(), out);
}

std::string BashCompletion(const CLI::App& root) {
  std::ostringstream out;
  out << "# bash completion for velmora-cli (made by `velmora-cli completion bash`)\n"
         "_velmora_cli() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} path=\"\" words i w\n"
         "  # The subcommands typed so far, options and their values left out.\n"
         "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "    w=${COMP_WORDS[i]}\n"
         "    [[ $w == -* ]] && continue\n"
         "    case \"${path:+$path }$w\" in\n";
  std::ostringstream known;
  Branches(root, "", known);
  // Every path but the root's extends `path`.
  std::string branches = known.str();
  std::istringstream lines(branches);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t open = line.find('"'), close = line.find('"', open + 1);
    const std::string key = line.substr(open + 1, close - open - 1);
    if (!key.empty()) out << "      \"" << key << "\") path=\"" << key << "\" ;;\n";
  }
  out << "    esac\n"
         "  done\n"
         "  case \"$path\" in\n"
      << branches
      << "    *) words=\"\" ;;\n"
         "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
         "  else\n"
         "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\") $(compgen -f -- \"$cur\"))\n"
         "  fi\n"
         "}\n"
         "complete -o filenames -F _velmora_cli velmora-cli\n";
  return out.str();
}

}  // namespace

SubcommandRun SetUpCompletion(CLI::App& app) {
  auto shell = std::make_shared<std::string>();
  app.add_option("SHELL", *shell, "the shell (bash)")->required();
  const CLI::App* root = app.get_parent();
  return [root, shell](CliSession& session) {
    if (*shell != "bash") {
      session.err << "completion: only bash is known, not \"" << *shell << "\"\n";
      return kExitUsage;
    }
    session.out << BashCompletion(*root);
    return kExitOk;
  };
}

}  // namespace velmora::cli
