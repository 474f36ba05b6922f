/*
 * A blocking client for a controller that exchanges one JSON object per text line over TCP.
 * Connect resolves the address and connects within a time-out, then keeps one asynchronous line
 * read armed. Call and CallAll number their requests, write them, and run the io_context until
 * every id is answered, a line fails to parse, the link breaks, or the deadline passes. OnLine
 * sorts each line: answers go into the waiting slots and events go to a bounded queue that
 * TakeEvent empties. The first failure reason is kept in `broken_` and reported by later calls
 * until the next Connect.
 */
#include "controller/line_connection.h"

#include <asio.hpp>

#include "controller/protocol.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;
// When the queue is full, the oldest event is dropped to make room for the new one.
constexpr size_t kMaxQueuedEvents = 10000;

}  // namespace

struct LineConnection::Impl {
  asio::io_context io;
  asio::ip::tcp::socket socket{io};
  // The buffer limit makes a longer line end the read with not_found.
  asio::streambuf buffer{wire::kMaxLineBytes};
  bool reading = false;
  bool write_done = false;
  bool connect_done = false;

  // Runs handlers until `done` holds or the deadline passes; false on time-out.
  template <typename Done>
  bool RunUntil(Done done, Clock::time_point deadline) {
    while (!done()) {
      auto now = Clock::now();
      if (now >= deadline) return false;
      // The io_context stops once it runs out of work, so it is restarted before running it again.
      if (io.stopped()) io.restart();
      // Runs at most one handler, waiting no longer than the time that is left.
      io.run_one_for(deadline - now);
    }
    return true;
  }
  void Drain() {
    if (io.stopped()) io.restart();
    io.poll();
  }
};

LineConnection::LineConnection() : impl_(std::make_unique<Impl>()) {}

LineConnection::~LineConnection() {
  // Closing drains the pending handlers before Impl, which they use, is destroyed.
  Close();
}

bool LineConnection::Connect(const std::string& address, std::chrono::milliseconds timeout,
                             std::string* error) {
  Close();
  // A new connection starts without the previous connection's failure reason.
  broken_.clear();
  std::string host;
  uint16_t port = 0;
  if (!wire::SplitAddress(address, &host, &port)) {
    *error = "malformed controller address \"" + address + "\" (expected host:port)";
    return false;
  }
  asio::error_code ec;
  asio::ip::tcp::resolver resolver(impl_->io);
  auto endpoints = resolver.resolve(host, std::to_string(port), ec);
  if (ec) {
    *error = "cannot resolve " + host + ": " + ec.message();
    return false;
  }
  asio::error_code connect_ec;
  impl_->connect_done = false;
  // The handler writes the local `connect_ec` by reference, so every path waits for `connect_done`
  // before returning.
  asio::async_connect(impl_->socket, endpoints,
                      [this, &connect_ec](const asio::error_code& e, const auto&) {
                        connect_ec = e;
                        impl_->connect_done = true;
                      });
  bool in_time = impl_->RunUntil([this] { return impl_->connect_done; }, Clock::now() + timeout);
  if (!in_time) {
    impl_->socket.close(ec);
    // Closing aborts the pending connect; this second wait lets its handler finish before
    // `connect_ec` goes out of scope.
    impl_->RunUntil([this] { return impl_->connect_done; }, Clock::now() + timeout);
    *error = "no connection to " + address + " within " + std::to_string(timeout.count()) + " ms";
    return false;
  }
  if (connect_ec) {
    impl_->socket.close(ec);
    *error = "cannot connect to " + address + ": " + connect_ec.message();
    return false;
  }
  // Turns off Nagle's algorithm so short request lines go out at once; a failure is ignored.
  impl_->socket.set_option(asio::ip::tcp::no_delay(true), ec);
  // Discards bytes left over from an earlier connection.
  impl_->buffer.consume(impl_->buffer.size());
  ArmRead();
  return true;
}

void LineConnection::Close() {
  asio::error_code ec;
  if (impl_->socket.is_open()) {
    impl_->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    impl_->socket.close(ec);
  }
  impl_->Drain();  // lets aborted handlers finish while their state still exists
  impl_->reading = false;
}

bool LineConnection::is_open() const {
  return impl_->socket.is_open();
}

int LineConnection::native_handle() const {
  // -1 when closed.
  return impl_->socket.is_open() ? static_cast<int>(impl_->socket.native_handle()) : -1;
}

void LineConnection::Fail(std::string reason) {
  // Only the first reason is kept; later failures just close the socket again.
  if (broken_.empty()) broken_ = std::move(reason);
  asio::error_code ec;
  impl_->socket.close(ec);
}

void LineConnection::ArmRead() {
  // Keeps at most one read outstanding at a time.
  if (impl_->reading || !impl_->socket.is_open()) return;
  impl_->reading = true;
  asio::async_read_until(impl_->socket, impl_->buffer, '\n',
                         [this](const asio::error_code& ec, size_t n) {
                           impl_->reading = false;
                           if (ec) {
                             // An abort comes from Close or Fail closing the socket, and records
                             // no reason.
                             if (ec == asio::error::operation_aborted) return;
                             if (ec == asio::error::eof) {
                               Fail("the controller closed the connection");
                             } else if (ec == asio::error::not_found) {
                               Fail("the controller sent a line longer than the limit");
                             } else {
                               Fail("connection to the controller lost: " + ec.message());
                             }
                             return;
                           }
                           auto begin = asio::buffers_begin(impl_->buffer.data());
                           // `n` counts the '\n' as well, so n - 1 bytes give the line without it.
                           std::string line(begin, begin + static_cast<std::ptrdiff_t>(n - 1));
                           impl_->buffer.consume(n);
                           if (!line.empty() && line.back() == '\r') line.pop_back();
                           OnLine(std::move(line));
                           // Re-arms the read after each line so reading continues.
                           ArmRead();
                         });
}

void LineConnection::OnLine(std::string line) {
  std::string why;
  auto object = wire::ParseLine(line, &why);
  if (!object) {
    // A line that does not parse ends a call only while answers are awaited; the first reason is
    // kept.
    if (missing_ != 0 && malformed_answer_.empty()) malformed_answer_ = why;
    return;
  }
  auto id = object->find("id");
  if (id != object->end()) {
    if (missing_ == 0) return;  // a late answer to a call that timed out
    // An error without an id answers a request the controller could not read (or refused
    // before reading, as when it has no room for the connection): the first one unanswered.
    size_t slot = answers_.size();
    if (id->is_number_integer()) {
      const int64_t n = id->get<int64_t>();
      // Ids outside the current batch are ignored. With first_waited_ 7 and three requests, id 8
      // fills slot 1.
      if (n >= first_waited_ && n - first_waited_ < static_cast<int64_t>(answers_.size()))
        slot = static_cast<size_t>(n - first_waited_);
    } else if (id->is_null() && object->contains("error")) {
      // Takes the first slot that is still empty.
      for (slot = 0; slot < answers_.size() && answers_[slot]; ++slot) {
      }
    }
    // A second answer for a filled slot is dropped, so `missing_` drops only once per request.
    if (slot < answers_.size() && !answers_[slot]) {
      answers_[slot] = std::move(*object);
      --missing_;
    }
    return;
  }
  // Lines with neither "id" nor "event" are discarded.
  if (object->contains("event")) {
    if (events_.size() >= kMaxQueuedEvents) events_.pop_front();
    events_.push_back(std::move(*object));
  }
}

std::optional<nlohmann::json> LineConnection::Call(nlohmann::json request,
                                                   std::chrono::milliseconds timeout,
                                                   std::string* error) {
  std::vector<nlohmann::json> one;
  one.push_back(std::move(request));
  // CallAll always returns one entry per request, so front() exists even on failure.
  return std::move(CallAll(std::move(one), timeout, error).front());
}

std::vector<std::optional<nlohmann::json>> LineConnection::CallAll(
    std::vector<nlohmann::json> requests, std::chrono::milliseconds timeout, std::string* error) {
  std::vector<std::optional<nlohmann::json>> answers(requests.size());
  if (requests.empty()) return answers;
  if (!is_open()) {
    *error = broken_.empty() ? "not connected to the controller" : broken_;
    return answers;
  }
  const auto deadline = Clock::now() + timeout;
  auto lines = std::make_shared<std::string>();
  // Requests get consecutive ids from `next_id_`, so an answer's slot is its id minus
  // `first_waited_`.
  first_waited_ = next_id_;
  for (nlohmann::json& request : requests) {
    request["id"] = next_id_++;
    *lines += wire::Line(request);
  }
  answers_.assign(requests.size(), std::nullopt);
  missing_ = requests.size();
  malformed_answer_.clear();
  impl_->write_done = false;
  asio::async_write(impl_->socket, asio::buffer(*lines),
                    [this, lines](const asio::error_code& ec, size_t) {
                      if (ec) {
                        if (ec != asio::error::operation_aborted)
                          Fail("cannot send to the controller: " + ec.message());
                        return;
                      }
                      impl_->write_done = true;
                    });
  ArmRead();
  // Waits only for the write to finish; reading already runs through ArmRead.
  bool sent = impl_->RunUntil([this] { return impl_->write_done || !broken_.empty(); }, deadline);
  if (!sent) {
    Fail("the controller did not take the request within " + std::to_string(timeout.count()) +
         " ms");
    // Lets the write handler, aborted by Fail, finish before the call returns.
    impl_->Drain();
  }
  if (sent && broken_.empty()) {
    // A malformed line or a broken link ends the wait before the deadline.
    impl_->RunUntil(
        [this] { return missing_ == 0 || !malformed_answer_.empty() || !broken_.empty(); },
        deadline);
  }
  const bool complete = missing_ == 0;
  first_waited_ = 0;
  // With `missing_` back at 0, OnLine drops answers that arrive late for this call.
  missing_ = 0;
  // The collected answers move out, and slots still missing stay nullopt for the caller.
  answers.swap(answers_);
  answers_.clear();
  if (complete) return answers;
  // A malformed answer is reported before a broken link, and that before a time-out.
  if (!malformed_answer_.empty()) {
    *error = "the controller's answer is " + malformed_answer_;
  } else if (!broken_.empty()) {
    *error = broken_;
  } else {
    *error = "no answer from the controller within " + std::to_string(timeout.count()) + " ms";
  }
  return answers;
}

void LineConnection::Poll() {
  if (!is_open()) return;
  // Keeps a read armed between calls so events are still received.
  ArmRead();
  impl_->Drain();
}

nlohmann::json LineConnection::TakeEvent() {
  // Returns JSON null when no event is waiting.
  if (events_.empty()) return nullptr;
  auto event = std::move(events_.front());
  events_.pop_front();
  return event;
}

}  // namespace velmora
