/*
 * Parses the optional --controller flag and, when it was given, creates a controller client,
 * attaches it to the session's context and points the session at the notification owner. The
 * client and owner are members, so the CliController must outlive every use of the session's link.
 * Connect does nothing unless AddOption ran and the option was seen.
 */
#include "cli/cli_controller.h"

#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/paths.h"
#include "cli/cli_session.h"
#include "controller/controller_link.h"

namespace velmora::cli {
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
  // An empty address_ means the flag came without ADDR.
  const std::string address = address_.empty() ? ControllerAddress() : address_;
  client_ = std::make_unique<cZintraComm>(address);
  if (!AttachController(session.context, *client_, &owner_)) {
    session.err << "velmora-cli: no link to the controller: " << client_->LastErrorReason() << '\n';
    return false;
  }
  session.owner = &owner_;
  return true;
}

bool ControllerConnected(const CommandEnv& context) {
  return context.zintra != nullptr && context.zintra->ZintraIsConnected();
}

}  // namespace velmora::cli
