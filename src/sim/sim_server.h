#pragma once
// The simulator's network side: accepts editor connections on a loopback address, answers
// their requests (controller/protocol.h) through the SimController, pushes cyclic information
// at most every 200 ms, message-window messages and pendant keys, and plays the faults the
// control interface injects. Single-threaded: everything runs in Run().
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "controller/protocol.h"
#include "sim/sim_controller.h"

namespace velmora::sim {

// What the server holds at most. Beyond a limit the connection concerned gets an error record
// and is closed; the others are served on.
struct ServerLimits {
  size_t max_line_bytes = wire::kMaxLineBytes;  // one request line
  size_t max_buffered_bytes = 64u << 20;        // unread input plus unsent output, all together
  size_t max_connections = 64;
  // A connection that has not created a service (a client does that first) is closed when it
  // sends no complete request for this long; a full table first closes the longest-idle such
  // connection to make room.
  std::chrono::milliseconds idle_timeout{10000};
  // A request line begun but not finished within this time closes its connection.
  std::chrono::milliseconds line_timeout{30000};
};

class SimServer {
 public:
  explicit SimServer(SimController& controller, ServerLimits limits = {});
  ~SimServer();
  SimServer(const SimServer&) = delete;
  SimServer& operator=(const SimServer&) = delete;

  // "host:port" with a loopback host; port 0 picks a free one. False with the reason otherwise.
  bool Listen(std::string_view address, std::string* error);
  // The address actually listened on, "127.0.0.1:PORT".
  std::string address() const;
  // Serves until Stop() (or SIGINT/SIGTERM when handle_signals).
  void Run(bool handle_signals = false);
  // Safe from any thread.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::sim
