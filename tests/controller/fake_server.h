#pragma once
// A scripted controller for client tests: a loopback server whose one connection answers each
// request line with what the script writes.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace velmora::test {

using nlohmann::json;

inline void WriteAll(int fd, const std::string& text) {
  for (size_t sent = 0; sent < text.size();) {
    ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// A server on a loopback port that answers each request line of its one connection with what
// the script writes. The script returns false to hang up.
class FakeServer {
 public:
  using Script = std::function<bool(int fd, const json& request)>;
  explicit FakeServer(Script script) : script_(std::move(script)) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listen_, 4);
    socklen_t length = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &length);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeServer() {
    stop_ = true;
    thread_.join();
    close(listen_);
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  bool Wait(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }
  void Serve() {
    if (!Wait(listen_)) return;
    int fd = accept(listen_, nullptr, nullptr);
    std::string buffer;
    bool open = true;
    while (open && Wait(fd)) {
      char chunk[4096];
      ssize_t n = recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      buffer.append(chunk, static_cast<size_t>(n));
      for (size_t lf; open && (lf = buffer.find('\n')) != std::string::npos;) {
        json request = json::parse(buffer.substr(0, lf), nullptr, false);
        buffer.erase(0, lf + 1);
        open = script_(fd, request);
      }
    }
    close(fd);
  }

  Script script_;
  int listen_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

inline std::string Answer(const json& request, json result) {
  return json{{"id", request["id"]}, {"result", std::move(result)}}.dump() + "\n";
}

}  // namespace velmora::test
