/*
 * Adapts the controller client to the commands' VarAccess interface. Each call first checks that a
 * client exists, is connected and no link failure is held; otherwise it answers false without
 * asking the client. When a client call fails, a link-module error is kept as a sticky link
 * failure that blocks every later call until ClearLinkFailure; errors the controller itself
 * answers block nothing.
 */
#include "controller/zintra_vars.h"

#include "base/strings.h"
#include "controller/zintra_comm.h"

namespace velmora {
namespace {

// The client marks the errors of the link itself (no connection, no answer in time, connection
// closed) with this module; errors the controller answers carry its own.
constexpr std::string_view kLinkModule = "bstrDBModule=ZintraLink";

// Takes the text after "bstrCause=" up to " , ", e.g. "bstrCause= TIMEOUT , x" gives "TIMEOUT";
// with no " , " the npos difference makes substr take the rest, and with no marker the whole text
// is returned.
std::string Cause(const std::string& error_text) {
  constexpr std::string_view kCause = "bstrCause=";
  size_t at = error_text.find(kCause);
  if (at == std::string::npos) return error_text;
  at += kCause.size();
  return Trim(error_text.substr(at, error_text.find(" , ", at) - at));
}

}  // namespace

bool ZintraVars::Usable() const {
  return client_ && client_->ZintraIsConnected() && link_failure_.empty();
}

void ZintraVars::NoteFailure() {
  const std::string& error = client_->LastErrorText();
  if (Contains(error, kLinkModule)) {
    link_failure_ = Cause(error);
    if (link_failure_.empty()) link_failure_ = "the controller link failed";
  }
}

bool ZintraVars::ShowVar(std::string_view name, std::string& answer) {
  if (!Usable()) return false;
  if (client_->ShowVar(name, answer, timeout_ms_)) return true;
  NoteFailure();
  return false;
}

bool ZintraVars::SetVar(std::string_view name, const std::string& value) {
  if (!Usable()) return false;
  if (client_->SetVar(name, value)) return true;
  NoteFailure();
  return false;
}

std::vector<bool> ZintraVars::SetVars(const std::vector<VarWrite>& writes) {
  // One false per write, so callers can still index the result by write.
  if (!Usable()) return std::vector<bool>(writes.size(), false);
  std::vector<bool> taken = client_->SetVars(writes);
  // One check suffices: the client's stored error is that of the last refused write.
  for (const bool one : taken) {
    if (!one) {
      NoteFailure();
      break;
    }
  }
  return taken;
}

}  // namespace velmora
