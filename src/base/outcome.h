#pragma once
// What every command returns: how it ended and the message-list lines it produced.
#include <optional>
#include <vector>

#include "base/message_list.h"

namespace velmora {

enum class Status {
  kOk,
  kRefused,    // a rule or the input stopped it before anything changed
  kCancelled,  // the operator said no; nothing changed
  kFailed,     // an operation failed (a write, the controller); reported as not done
};

// What the view showing the program does after the command (UpdateView in program/loader.h).
struct ViewUpdate {
  bool rebuild = false;        // the records changed: the block ends, the view text is built again
  std::optional<int> current;  // the record the view makes current
  bool keep_current_shown = false;
};

struct Outcome {
  Status status = Status::kOk;
  std::vector<MessageLine> messages;
  ViewUpdate view;

  bool ok() const { return status == Status::kOk; }
  explicit operator bool() const { return ok(); }
};

}  // namespace velmora
