/*
 * Forwards On and Off to the controller client with a 3000 ms time-out; without a client both
 * return false.
 */
#include "commands/softlimits/axis_watch.h"

#include "controller/zintra_comm.h"

namespace velmora {

bool ZintraAxisWatch::On(const std::string& name, std::string* value) {
  return client_ && client_->SetInfoOn(name, *value, 3000);
}

bool ZintraAxisWatch::Off(const std::string& name) {
  return client_ && client_->SetInfoOff(name, 3000);
}

}  // namespace velmora
