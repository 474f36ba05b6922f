/*
 * Stops and frees the controller's two interpreter levels during an adjustment and later gives
 * back what was there. Stop records whether the control level was active and which module the
 * robot level had selected, then stops both. Restore reselects that module and restarts the
 * control level.
 */
#include "commands/adjust/interpreter_pause.h"

#include "base/command_env.h"
#include "base/strings.h"
#include "base/var_access.h"
#include "controller/zintra_comm.h"

namespace velmora {
namespace {

std::string Value(cZintraComm& client, std::string_view name) {
  std::string answer;
  if (!client.ShowVar(name, answer)) return {};
  return Trim(AnswerValue(answer));
}

}  // namespace

bool InterpreterPause::Stop() {
  if (stopped_ || !env_.zintra || !env_.zintra->ZintraIsConnected()) return false;
  cZintraComm& client = *env_.zintra;
  control_ran_ = Value(client, "$PRO_STATE0") == "#P_ACTIVE";
  const std::string robot_state = Value(client, "$PRO_STATE1");
  robot_program_.clear();
  if (!robot_state.empty() && robot_state != "#P_FREE") {
    robot_program_ = ReplaceAll(Value(client, "$PRO_NAME1[]"), "\"", "");
  }
  // stopped_ is set before the stop commands, so Restore also runs after a partial stop.
  stopped_ = true;
  client.SetVar("$NUMSTATE", "TRUE");
  bool ok = true;
  if (Value(client, "$PRO_STATE0") != "#P_FREE") {
    client.ControlLevelStop(3000);
    ok = client.CancelModul(-1) && ok;
  }
  if (!robot_program_.empty()) {
    client.RobotLevelStop(3000);
    ok = client.CancelModul(3000) && ok;
  }
  return ok;
}

bool InterpreterPause::Restore() {
  // stopped_ is cleared first, so the destructor's call after an explicit Restore does nothing.
  if (!stopped_) return true;
  stopped_ = false;
  if (!env_.zintra) return false;
  cZintraComm& client = *env_.zintra;
  bool ok = true;
  if (!robot_program_.empty()) {
    std::string name = robot_program_ + ".SRC";
    ok = client.SelectModul(name) && ok;
  }
  if (control_ran_) ok = client.RunControlLevel("", 3000) && ok;
  return ok;
}

}  // namespace velmora
