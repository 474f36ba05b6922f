#include "cli/cli_controller.h"

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/paths.h"
#include "cli/cli_session.h"
#include "commands/files/start_load.h"
#include "commands/save/save_program.h"
#include "controller/controller_link.h"
#include "program/program.h"

namespace velmora::cli {
namespace {

class YesToAll : public SaveQuestions {
 public:
  bool AskYesNo(std::string_view, std::string_view) override { return true; }
};

}  // namespace

void CliController::AddOption(CLI::App& app) {
  option_ = app.add_option("--controller", address_,
                           "load and save through the controller at ADDR (default: "
                           "$VELMORA_CONTROLLER, else 127.0.0.1:7010)")
                ->expected(0, 1)
                ->type_name("[ADDR]");
  app.fallthrough();
}

bool CliController::Connect(CliSession& session) {
  if (option_ == nullptr || option_->count() == 0) return true;
  const std::string address = address_.empty() ? ControllerAddress() : address_;
  client_ = std::make_unique<cZintraComm>(address);
  if (!AttachController(session.context, *client_, &owner_)) {
    session.err << "velmora-cli: no controller at " << address;
    if (!client_->LastErrorText().empty()) session.err << ": " << client_->LastErrorText();
    session.err << '\n';
    return false;
  }
  return true;
}

bool ControllerConnected(const CommandEnv& context) {
  return context.zintra != nullptr && context.zintra->ZintraIsConnected();
}

bool LoadFromController(CliSession& session, const std::filesystem::path& src_file) {
  CommandEnv& context = session.context;
  if (!start_load(session.program, session.view, FileSource{context, {}},
                  src_file.filename().string())) {
    return false;
  }
  context.AddMessage(context.AssistantText("Load"), msg::kLoaded, "OK");
  return true;
}

bool SaveToController(CliSession& session) {
  YesToAll yes;
  SaveEnvironment env{session.context, {}, TempFolder(), false, &yes, nullptr};
  return SaveProgram(session.program, env).ok();
}

}  // namespace velmora::cli
