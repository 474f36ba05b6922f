#pragma once
// The one way commands reach the controller's variables: read a variable (or have
// an expression evaluated, whose text is sent as the name) and write one. The controller client
// answers through ZintraVars; tests plug in a table of their own.
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A variable and the value text to write to it.
struct VarWrite {
  std::string name;
  std::string value;
};

class VarAccess {
 public:
  virtual ~VarAccess() = default;
  // answer := name "=" value, as the controller reports it; false when the controller is not
  // reachable or does not know the name.
  virtual bool ShowVar(std::string_view name, std::string& answer) = 0;
  virtual bool SetVar(std::string_view name, const std::string& value) = 0;
  // The writes in this order, each carried out or refused on its own; true for each one taken.
  // A client may send them together, in one round trip.
  virtual std::vector<bool> SetVars(const std::vector<VarWrite>& writes);

  // Why the link to the controller broke (lost, timed out, refused), empty while it has not.
  // After a link failure every call fails at once without asking, so that a pass over many
  // points stops at the first one instead of waiting out a time-out per point; ClearLinkFailure
  // lets the calls through again. A controller that answers with an error is no link failure.
  virtual std::string LinkFailure() const { return {}; }
  virtual void ClearLinkFailure() {}
};

// The text of a controller answer after its first "=" (the value alone); the whole answer when
// it has none.
std::string AnswerValue(std::string_view answer);

}  // namespace velmora
