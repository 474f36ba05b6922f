#pragma once
// The controller's cyclic information of one variable, as the limit adaptation uses it: the
// value now, then a text "name=value" at every change (delivered by the front end). Tests plug
// in their own.
#include <string>

namespace velmora {

class cZintraComm;

class AxisWatch {
 public:
  virtual ~AxisWatch() = default;
  // Starts the information; `value` gets the variable's value now. False when it cannot start.
  virtual bool On(const std::string& name, std::string* value) = 0;
  virtual bool Off(const std::string& name) = 0;
};

// Through the controller client (SetInfoOn, SetInfoOff with a time-out of 3000 ms).
class ZintraAxisWatch : public AxisWatch {
 public:
  explicit ZintraAxisWatch(cZintraComm* client) : client_(client) {}
  bool On(const std::string& name, std::string* value) override;
  bool Off(const std::string& name) override;

 private:
  cZintraComm* client_;
};

}  // namespace velmora
