/*
 * Serves the simulated controller over TCP on a loopback address, one JSON request per line, with
 * every handler run by a single asio io_context. Impl owns the acceptor, a 50 ms timer, the fault
 * state shared by all connections and the list of sessions. Each Session reads into a pending
 * buffer and frames one line at a time. It hands that line to HandleRequest and stops reading
 * until the answer is queued, then writes queued lines one after another. One counter, buffered,
 * sums unread input and unsent output across every connection and bounds both reads and large
 * answers. The timer advances the controller's motion and enforces line and idle timeouts, and
 * every fourth tick it sends info events for watched variables whose shown value changed.
 */
#include "sim/sim_server.h"

#include <array>
#include <chrono>
#include <deque>
#include <list>

#include <asio.hpp>

#include "controller/protocol.h"
#include "sim/sim_requests.h"

namespace velmora::sim {
namespace {

using asio::ip::tcp;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The controller always gets this nominal 50 ms per tick, even when the timer fires late.
constexpr auto kTick = std::chrono::milliseconds(50);
constexpr int kTicksPerInfo = 4;  // cyclic information at most every 200 ms
// Each read takes at most 64 KiB into the session's fixed chunk buffer.
constexpr size_t kReadChunk = 64u << 10;
// Lines this short (error records, events, most answers) are queued beyond the byte budget.
constexpr size_t kSmallLine = 64u << 10;

// id is null when the request's id could not be read.
json ErrorAnswer(const json& id, const SimError& error) {
  return {{"id", id}, {"error", wire::ToJson(ToRecord(error))}};
}

}  // namespace

struct SimServer::Impl {
  class Session;

  Impl(SimController& c, ServerLimits l) : controller(c), limits(l) {}

  void Accept();
  void MakeRoom();
  void StartTimer();
  void OnTick();
  void Broadcast(const json& event, bool message_service_only);
  // Written so it cannot overflow: rather than adding buffered + bytes, it compares bytes with the
  // room left. With a 1000-byte budget and 900 buffered, 200 bytes are refused because 200 > 100.
  bool Fits(size_t bytes) const {
    return buffered <= limits.max_buffered_bytes && bytes <= limits.max_buffered_bytes - buffered;
  }

  SimController& controller;
  ServerLimits limits;
  asio::io_context io;
  tcp::acceptor acceptor{io};
  asio::steady_timer timer{io};
  std::list<std::shared_ptr<Session>> sessions;
  FaultState faults;
  size_t buffered = 0;  // unread input and unsent output of every connection
  // Counts timer ticks, so info events go out on every kTicksPerInfo-th tick.
  int tick = 0;
};

// Kept alive by the sessions list and by the self pointer each pending async handler captures, so
// a session dropped from the list lives until its last handler finishes.
class SimServer::Impl::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(Impl& server, tcp::socket socket)
      : server_(server), socket_(std::move(socket)), delay_(server.io) {}

  void Start() { ReadNext(); }
  bool closed() const { return closed_; }
  SessionState& state() { return state_; }
  Clock::time_point last_request() const { return last_request_; }
  // Only sessions with no created service and no request in flight may be evicted by MakeRoom.
  bool idle_client() const { return state_.services.empty() && !handling_; }

  // Queues a line. False, with nothing queued, when a large line does not fit the server's
  // byte budget. A client that leaves more than a line's worth unread is hung up on.
  bool Send(std::string line) {
    // Lines to a closed session are dropped but reported as sent, so callers do not try a fallback
    // error line.
    if (closed_) return true;
    // Short lines skip the budget check, so errors and events still get out when the budget is
    // full.
    if (line.size() > kSmallLine && !server_.Fits(line.size())) return false;
    // Checked against what is already queued, before adding: a client that reads nothing is closed
    // once its backlog passes max_line_bytes + 64 KiB, so the queue can exceed that by one line at
    // most.
    if (queued_bytes_ > server_.limits.max_line_bytes + kSmallLine) {
      Close();
      return true;
    }
    queued_bytes_ += line.size();
    server_.buffered += line.size();
    queue_.push_back(std::move(line));
    // Only one async_write may run on the socket at a time; the write handler starts the next one.
    if (!writing_) WriteNext();
    return true;
  }

  // Answers with the error (the request's id unknown), then hangs up.
  void Refuse(const SimError& error) {
    // A connection is refused at most once; later errors are not sent.
    if (closed_ || refusing_) return;
    refusing_ = true;
    close_after_write_ = true;
    server_.buffered -= pending_.size();  // what it sent is not read on
    std::string().swap(pending_);
    // With close_after_write_ set, WriteNext closes the socket once this line and anything queued
    // before it have been written.
    Send(wire::Line(ErrorAnswer(nullptr, error)));
  }

  // Refuses the connection when it has been silent or left a line unfinished for too long.
  void CheckTime(Clock::time_point now) {
    // No timeouts while a request is being answered, so an injected delay does not count as client
    // silence.
    if (closed_ || refusing_ || handling_) return;
    const ServerLimits& limits = server_.limits;
    if (!pending_.empty() && now - line_started_ > limits.line_timeout) {
      Refuse(MakeError(ErrorNo::kTimedOut, "LINE_TIMEOUT",
                       "request line not finished within " +
                           std::to_string(limits.line_timeout.count()) + " ms"));
    } else if (pending_.empty() && state_.services.empty() &&
               now - last_request_ > limits.idle_timeout) {
      Refuse(MakeError(ErrorNo::kTimedOut, "IDLE_TIMEOUT",
                       "no request within " + std::to_string(limits.idle_timeout.count()) + " ms"));
    }
  }

  void Close() {
    if (closed_) return;
    closed_ = true;
    asio::error_code ec;
    // Errors from shutdown and close are ignored, since the session is finished either way.
    socket_.shutdown(tcp::socket::shutdown_both, ec);
    socket_.close(ec);
    // Cancelling makes a pending delayed answer's wait fail, so the delayed answer is never sent.
    delay_.cancel();
    // This connection's share of the budget is released here, once. The write handler returns
    // early on closed_, so the bytes are not subtracted twice.
    server_.buffered -= pending_.size() + queued_bytes_;
    queued_bytes_ = 0;
    std::string().swap(pending_);
  }

 private:
  // Takes the next complete line, or reads more of it.
  void ReadNext() {
    // One request at a time: reading resumes only after Answer has queued the reply.
    if (closed_ || refusing_ || handling_) return;
    // The search starts at scanned_, so bytes already known to hold no newline are not scanned
    // again on each read.
    const size_t lf = pending_.find('\n', scanned_);
    // lf is the line's length without the newline, so a line of exactly max_line_bytes characters
    // is still accepted.
    if (lf != std::string::npos && lf <= server_.limits.max_line_bytes) {
      std::string line = pending_.substr(0, lf);
      pending_.erase(0, lf + 1);
      server_.buffered -= lf + 1;
      scanned_ = 0;
      // Handling a line restarts both clocks, and any bytes already buffered for the next line are
      // timed from here.
      line_started_ = last_request_ = Clock::now();
      // Lines may end in CRLF as well as LF.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Handle(line);
      return;
    }
    scanned_ = pending_.size();
    // Either a newline was found past the limit, or more than the limit is buffered with no
    // newline yet.
    if (lf != std::string::npos || pending_.size() > server_.limits.max_line_bytes) {
      // The rest of the line cannot be framed: say so, then hang up.
      Refuse(
          MakeError(ErrorNo::kTooLarge, "REQUEST_TOO_LARGE", "request line longer than the limit"));
      return;
    }
    // Only one read is outstanding at a time; ReadNext can be reached again from Answer while a
    // read is pending.
    if (reading_) return;
    reading_ = true;
    socket_.async_read_some(
        asio::buffer(chunk_),
        [self = shared_from_this()](const asio::error_code& ec, size_t n) { self->OnRead(ec, n); });
  }

  void OnRead(const asio::error_code& ec, size_t n) {
    reading_ = false;
    if (closed_) return;
    if (ec) {
      Close();
      return;
    }
    // The whole chunk must fit the server-wide budget. A refusal here reflects pressure from all
    // connections, not only this one.
    if (!server_.Fits(n)) {
      Refuse(MakeError(ErrorNo::kBusy, "SERVER_BUSY",
                       "the controller holds as much unfinished input as it may"));
      return;
    }
    // Starts the line clock when the first bytes of a new line arrive into an empty buffer.
    if (pending_.empty()) line_started_ = Clock::now();
    pending_.append(chunk_.data(), n);
    server_.buffered += n;
    ReadNext();
  }

  void Handle(const std::string& line) {
    std::string why;
    auto request = wire::ParseLine(line, &why);
    json id = nullptr;
    if (request) {
      // Only an integer id is taken; any other id leaves id null, and the request is then answered
      // as malformed.
      if (auto it = request->find("id"); it != request->end() && it->is_number_integer()) id = *it;
    }
    auto text = [&](const char* key) {
      auto it = request->find(key);
      return it != request->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (!request || id.is_null() || text("service").empty() || text("op").empty()) {
      // When parsing failed for a reason other than the input not being an object, the parser's
      // reason is shown after "request "; otherwise the generic shape is described.
      const std::string message = request || why == "not a JSON object"
                                      ? "a request is a JSON object with id, service and op"
                                      : "request " + why;
      Answer(ErrorAnswer(id, MakeError(ErrorNo::kBadRequest, "MALFORMED_REQUEST", message)), false);
      return;
    }
    const std::string service = text("service");
    const std::string op = text("op");
    // "ctl" requests are exempt from faults, so the control interface can still clear them.
    const bool faultable = service != "ctl";
    FaultState& faults = server_.faults;
    if (faultable && faults.drop) {
      // A drop is used up by the first faultable request, which gets no answer at all.
      faults.drop = false;
      Close();
      return;
    }
    json answer;
    if (faultable && faults.fail > 0) {
      // Each injected failure uses up one call, and that call is not run.
      --faults.fail;
      answer = ErrorAnswer(id, MakeError(ErrorNo::kInjectedFault, "INJECTED_FAULT",
                                         "call failed by the control interface", {service, op}));
    } else {
      json args = request->value("args", json::object());
      // Missing or non-object args become an empty object, so handlers report the missing argument
      // by name.
      if (!args.is_object()) args = json::object();
      RequestContext context{
          server_.controller, state_, faults,
          [this](const json& event, bool message_only) { server_.Broadcast(event, message_only); }};
      json result;
      SimError error;
      answer = HandleRequest(context, service, op, args, &result, &error)
                   ? json{{"id", id}, {"result", result}}
                   : ErrorAnswer(id, error);
    }
    // The delay applies to every faultable answer, including error answers.
    Answer(std::move(answer), faultable && faults.delay_ms > 0);
  }

  // Sends the answer (after the injected delay), then goes on with the next request.
  void Answer(json answer, bool delayed) {
    // Set before the answer is sent, so neither reading nor timeouts run while the answer waits.
    handling_ = true;
    auto finish = [self = shared_from_this(), answer = std::move(answer)] {
      // An answer too large for the budget is replaced by a short SERVER_BUSY error with the same
      // id, which bypasses the budget.
      if (!self->Send(wire::Line(answer))) {
        self->Send(wire::Line(
            ErrorAnswer(answer.value("id", json()),
                        MakeError(ErrorNo::kBusy, "SERVER_BUSY",
                                  "the answer does not fit the controller's memory now"))));
      }
      self->handling_ = false;
      self->ReadNext();
    };
    if (!delayed) {
      // Posted, not called: a buffer full of short lines must not recurse once per line.
      asio::post(server_.io, std::move(finish));
      return;
    }
    // The delay is read when the answer is made, so a later "fault" call does not change a wait
    // already running.
    delay_.expires_after(std::chrono::milliseconds(server_.faults.delay_ms));
    delay_.async_wait([self = shared_from_this(),
                       finish = std::move(finish)](const asio::error_code& ec) mutable {
      if (ec || self->closed_) return;
      finish();
    });
  }

  void WriteNext() {
    if (queue_.empty() || closed_) {
      writing_ = false;
      // On the refusal path the connection closes once everything queued has been written.
      if (close_after_write_) Close();
      return;
    }
    writing_ = true;
    // push_back on a deque leaves references to existing elements valid, so the buffer over
    // queue_.front() stays valid while Send appends more lines.
    asio::async_write(socket_, asio::buffer(queue_.front()),
                      [self = shared_from_this()](const asio::error_code& ec, size_t) {
                        if (self->closed_) return;
                        if (ec) {
                          self->Close();
                          return;
                        }
                        const size_t size = self->queue_.front().size();
                        self->queue_.pop_front();
                        self->queued_bytes_ -= size;
                        self->server_.buffered -= size;
                        self->WriteNext();
                      });
  }

  Impl& server_;
  tcp::socket socket_;
  std::array<char, kReadChunk> chunk_;
  std::string pending_;  // received, not yet handled
  size_t scanned_ = 0;   // bytes of pending_ known to hold no line end
  Clock::time_point line_started_ = Clock::now();
  Clock::time_point last_request_ = Clock::now();
  asio::steady_timer delay_;
  std::deque<std::string> queue_;
  size_t queued_bytes_ = 0;
  bool reading_ = false;
  bool handling_ = false;  // a request is being answered
  bool writing_ = false;
  bool closed_ = false;
  bool refusing_ = false;
  bool close_after_write_ = false;
  SessionState state_;
};

void SimServer::Impl::MakeRoom() {
  // Closed sessions are pruned first, since only open ones count against the limit.
  sessions.remove_if([](const auto& s) { return s->closed(); });
  if (sessions.size() < limits.max_connections) return;
  std::shared_ptr<Session> oldest;
  for (const auto& session : sessions) {
    // Picks the idle client whose last request is the oldest; at most one session is evicted per
    // accepted connection.
    if (session->idle_client() && (!oldest || session->last_request() < oldest->last_request()))
      oldest = session;
  }
  // When no session is idle, nothing is evicted, and Accept then refuses the newcomer.
  if (!oldest) return;
  oldest->Refuse(MakeError(ErrorNo::kTimedOut, "IDLE_TIMEOUT",
                           "closed to make room: no request and no service created"));
  // It leaves the list now while its refusal is still being written; the write handler's self
  // pointer keeps it alive.
  sessions.remove(oldest);
}

void SimServer::Impl::Accept() {
  acceptor.async_accept([this](const asio::error_code& ec, tcp::socket socket) {
    // Aborted means the acceptor was closed, so accepting is not re-armed. Any other error just
    // re-arms.
    if (ec == asio::error::operation_aborted) return;
    if (!ec) {
      MakeRoom();
      asio::error_code ignored;
      // Answers are short lines, so Nagle's delay is turned off; failing to set the option is
      // ignored.
      socket.set_option(tcp::no_delay(true), ignored);
      auto session = std::make_shared<Session>(*this, std::move(socket));
      if (sessions.size() < limits.max_connections) {
        sessions.push_back(session);
        session->Start();
      } else {
        // A refused session is never added to the list, so it gets no ticks or broadcasts; its
        // write handler keeps it alive until the error is sent.
        session->Refuse(MakeError(ErrorNo::kBusy, "TOO_MANY_CONNECTIONS",
                                  "the controller serves at most " +
                                      std::to_string(limits.max_connections) + " connections"));
      }
    }
    Accept();
  });
}

void SimServer::Impl::Broadcast(const json& event, bool message_service_only) {
  // Serialized once for all sessions. Send's result is ignored, so a large event may be skipped
  // for a session whose budget is full.
  const std::string line = wire::Line(event);
  for (auto& session : sessions) {
    if (session->closed()) continue;
    if (message_service_only && !session->state().services.contains("message")) continue;
    session->Send(line);
  }
}

void SimServer::Impl::StartTimer() {
  // Re-armed after each tick, so time spent handling a tick delays the next one.
  timer.expires_after(kTick);
  timer.async_wait([this](const asio::error_code& ec) {
    if (ec) return;
    OnTick();
    StartTimer();
  });
}

void SimServer::Impl::OnTick() {
  controller.Tick(kTick);
  const auto now = Clock::now();
  // Timeouts are thus checked with 50 ms granularity.
  for (auto& session : sessions) session->CheckTime(now);
  if (++tick % kTicksPerInfo != 0) return;
  // Pruned before the info pass so closed sessions' watches are not read.
  sessions.remove_if([](const auto& s) { return s->closed(); });
  for (auto& session : sessions) {
    for (auto& [id, watch] : session->state().infos) {
      std::string value;
      SimError error;
      // An unreadable value sends nothing and keeps the last value, so an event follows once it
      // becomes readable and differs.
      if (!controller.ShowVar(watch.name, &value, &error) || value == watch.last) continue;
      watch.last = value;
      session->Send(wire::Line({{"event", "info"}, {"nID", id}, {"value", wire::Text(value)}}));
    }
  }
}

SimServer::SimServer(SimController& controller, ServerLimits limits)
    : impl_(std::make_unique<Impl>(controller, limits)) {}

SimServer::~SimServer() = default;

bool SimServer::Listen(std::string_view address, std::string* error) {
  std::string host;
  uint16_t port = 0;
  if (!wire::SplitAddress(address, &host, &port)) {
    *error = "malformed address \"" + std::string(address) + "\" (expected host:port)";
    return false;
  }
  // make_address does not resolve host names, so the one name allowed is mapped by hand.
  if (host == "localhost") host = "127.0.0.1";
  asio::error_code ec;
  auto ip = asio::ip::make_address(host, ec);
  if (ec || !ip.is_loopback()) {
    *error = "the simulator listens on a loopback address only, not \"" + host + "\"";
    return false;
  }
  tcp::endpoint endpoint(ip, port);
  impl_->acceptor.open(endpoint.protocol(), ec);
  // reuse_address lets a restarted server bind while old connections linger in TIME_WAIT. With
  // port 0 the system picks a port, which address() then reports.
  if (!ec) impl_->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) impl_->acceptor.bind(endpoint, ec);
  if (!ec) impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    *error = "cannot listen on " + std::string(address) + ": " + ec.message();
    return false;
  }
  return true;
}

std::string SimServer::address() const {
  asio::error_code ec;
  auto endpoint = impl_->acceptor.local_endpoint(ec);
  // Empty when the acceptor is not open.
  if (ec) return {};
  return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

// Blocks until the io_context stops, by signal or by Stop.
void SimServer::Run(bool handle_signals) {
  asio::signal_set signals(impl_->io);
  if (handle_signals) {
    signals.add(SIGINT);
    signals.add(SIGTERM);
    signals.async_wait([this](const asio::error_code& ec, int) {
      if (!ec) impl_->io.stop();
    });
  }
  impl_->Accept();
  impl_->StartTimer();
  impl_->io.run();
  // Closing every session after the loop also returns their bytes to the budget.
  for (auto& session : impl_->sessions) session->Close();
}

void SimServer::Stop() {
  // Posted to the io_context, so the loop stops only once it reaches this handler.
  asio::post(impl_->io, [this] { impl_->io.stop(); });
}

}  // namespace velmora::sim
