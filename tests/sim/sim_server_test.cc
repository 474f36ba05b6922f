// The simulator's server under clients that hold on to it: connections that send nothing or
// half a line, lines beyond the limit, more unfinished input than the server may hold, and a
// message window that is never confirmed. Each is refused with an error record and the server
// goes on serving.
#include "sim/sim_server.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "controller/line_connection.h"
#include "controller/protocol.h"
#include "support/test_support.h"

namespace velmora::sim {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;

// A raw connection to the server; every wait bounded.
class RawClient {
 public:
  explicit RawClient(const std::string& address) {
    std::string host;
    uint16_t port = 0;
    wire::SplitAddress(address, &host, &port);
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval limit{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawClient() { close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  void Send(const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
      ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }
  int fd() const { return fd_; }
  // The next line the server sent (without its line end); what came when the wait ended.
  std::string Line() {
    std::string line;
    char c;
    while (recv(fd_, &c, 1, 0) == 1 && c != '\n') line += c;
    return line;
  }
  // The cause of the error record the server sent, "" when the line is none.
  std::string ErrorCause() {
    auto answer = wire::ParseLine(Line());
    if (!answer || !answer->contains("error")) return "";
    return (*answer)["error"].value("bstrCause", std::string());
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

class SimServerTest : public ::testing::Test {
 protected:
  void Start(ServerLimits limits) {
    dir_.Write("cell/NOXA/R1/PROGRAM/P.SRC", test::Crlf("DEF P()\nEND\n"));
    controller_ = std::make_unique<SimController>(dir_.path() / "cell");
    std::string reason;
    ASSERT_TRUE(controller_->Start(&reason)) << reason;
    server_ = std::make_unique<SimServer>(*controller_, limits);
    ASSERT_TRUE(server_->Listen("127.0.0.1:0", &reason)) << reason;
    thread_ = std::thread([this] { server_->Run(); });
  }
  void TearDown() override {
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string address() const { return server_->address(); }

  // A ctl request on a connection of its own, as a client makes it.
  json Ctl(const std::string& op, json args = json::object()) {
    LineConnection link;
    std::string reason;
    if (!link.Connect(address(), milliseconds(5000), &reason)) return {{"link", reason}};
    auto answer = link.Call({{"service", "ctl"}, {"op", op}, {"args", std::move(args)}},
                            milliseconds(5000), &reason);
    return answer ? *answer : json{{"link", reason}};
  }
  static std::string Cause(const json& answer) {
    return answer.contains("error") ? answer["error"].value("bstrCause", std::string()) : "";
  }

  test::TempDir dir_;
  std::unique_ptr<SimController> controller_;
  std::unique_ptr<SimServer> server_;
  std::thread thread_;
};

TEST_F(SimServerTest, SilentAndHalfSentConnectionsTimeOut) {
  ServerLimits limits;
  limits.max_connections = 4;
  limits.idle_timeout = milliseconds(200);
  limits.line_timeout = milliseconds(300);
  Start(limits);
  std::vector<std::unique_ptr<RawClient>> silent;
  for (int i = 0; i < 4; ++i) {
    silent.push_back(std::make_unique<RawClient>(address()));
    ASSERT_TRUE(silent.back()->connected());
  }
  // A full table makes room by closing a connection that never asked for anything.
  EXPECT_TRUE(Ctl("state").contains("result"));
  for (auto& client : silent) EXPECT_EQ(client->ErrorCause(), "IDLE_TIMEOUT");

  RawClient half(address());
  half.Send("{\"id\": 1, \"service\": \"ctl\", ");
  EXPECT_EQ(half.ErrorCause(), "LINE_TIMEOUT");
  EXPECT_TRUE(Ctl("state").contains("result"));
}

TEST_F(SimServerTest, ConnectionsThatCreatedAServiceAreNotEvictedButNewcomersAreTold) {
  ServerLimits limits;
  limits.max_connections = 2;
  Start(limits);
  std::vector<std::unique_ptr<LineConnection>> clients;
  for (int i = 0; i < 2; ++i) {
    clients.push_back(std::make_unique<LineConnection>());
    std::string reason;
    ASSERT_TRUE(clients.back()->Connect(address(), milliseconds(5000), &reason)) << reason;
    ASSERT_TRUE(clients.back()
                    ->Call({{"service", "var"}, {"op", "create"}, {"args", {{"client", "t"}}}},
                           milliseconds(5000), &reason)
                    .has_value())
        << reason;
  }
  RawClient third(address());
  EXPECT_EQ(third.ErrorCause(), "TOO_MANY_CONNECTIONS");
  clients.pop_back();  // one leaves: room again
  bool served = false;
  for (int attempt = 0; attempt < 100 && !served; ++attempt) {
    served = Ctl("state").contains("result");
    if (!served) std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_TRUE(served);
}

TEST_F(SimServerTest, LongLinesAndTooMuchUnfinishedInputAreRefused) {
  ServerLimits limits;
  limits.max_line_bytes = 1u << 20;
  limits.max_buffered_bytes = 3u << 20;
  Start(limits);
  RawClient long_line(address());
  long_line.Send(std::string((1u << 20) + 100, 'x'));
  EXPECT_EQ(long_line.ErrorCause(), "REQUEST_TOO_LARGE");

  // Three unfinished lines within the line limit fill the budget; the connection whose bytes
  // come on top of them is refused.
  const std::string part =
      "{\"id\": 1, \"service\": \"ctl\", \"op\": \"state\", \"args\": {\"x\": \"" +
      std::string(900u << 10, 'y');
  std::vector<std::unique_ptr<RawClient>> clients;
  std::vector<pollfd> fds;
  for (int i = 0; i < 4; ++i) {
    clients.push_back(std::make_unique<RawClient>(address()));
    clients.back()->Send(part);
    fds.push_back({clients.back()->fd(), POLLIN, 0});
  }
  ASSERT_EQ(poll(fds.data(), fds.size(), 10000), 1);
  size_t refused = 0;
  while (fds[refused].revents == 0) ++refused;
  EXPECT_EQ(clients[refused]->ErrorCause(), "SERVER_BUSY");
  // Small requests are still served, and the others finish their lines and are answered.
  EXPECT_TRUE(Ctl("state").contains("result"));
  for (size_t i = 0; i < clients.size(); ++i) {
    if (i == refused) continue;
    clients[i]->Send("\"}}\n");
    EXPECT_TRUE(wire::ParseLine(clients[i]->Line()).value_or(json::object()).contains("result"));
  }
}

TEST_F(SimServerTest, MessageWindowIsBounded) {
  Start(ServerLimits{});
  EXPECT_EQ(Cause(Ctl("message", {{"text", std::string(5000, 'm')}})), "MESSAGE_TOO_LARGE");
  LineConnection link;
  std::string reason;
  ASSERT_TRUE(link.Connect(address(), milliseconds(5000), &reason)) << reason;
  json answer;
  int accepted = 0;
  for (int i = 0; i < 300; ++i) {
    answer = link.Call({{"service", "ctl"}, {"op", "message"}, {"args", {{"text", "full?"}}}},
                       milliseconds(5000), &reason)
                 .value_or(json::object());
    if (!answer.contains("result")) break;
    ++accepted;
  }
  EXPECT_EQ(accepted, 256);
  EXPECT_EQ(Cause(answer), "TOO_MANY_MESSAGES");
}

}  // namespace
}  // namespace velmora::sim
