/*
 * Implements the fuzz checks and their seed builders. The pair check loads a program through the
 * loader and compares trimmed lines with what BuildSrcText and BuildDatText write; the aggregate
 * check parses, writes in two forms and parses again. The client check drives one long-lived
 * cZintraComm against a ScriptedController, which listens on loopback on its own thread and
 * answers with whatever line the current input set; it then proves the client still works. The
 * simulator check sends each input to a SimServer running on a thread over a temporary copy of the
 * demo cell, followed by a probe request. Both rigs are function statics, built on first use and
 * kept across all inputs, so connections and state carry from one input to the next.
 */
#include "fuzz/fuzz_checks.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "base/command_env.h"
#include "controller/protocol.h"
#include "controller/zintra_comm.h"
#include "program/dat_sections.h"
#include "program/loader.h"
#include "program/program.h"
#include "program/view_state.h"
#include "sim/aggregate.h"
#include "sim/sim_controller.h"
#include "sim/sim_server.h"

namespace velmora::fuzz {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

// Every line of `text`, trimmed of blanks and tabs, without empty ones, in order.
std::vector<std::string> TrimmedLines(std::string_view text) {
  // '\r' and '\n' each end a line, so "\r\n" yields an empty line that is then dropped. The loop
  // runs one past the end to keep a last line without a line end; e.g. " A\t\r\n\r\nB" gives {"A",
  // "B"}.
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    std::string_view line = text.substr(start, i - start);
    size_t b = line.find_first_not_of(" \t"), e = line.find_last_not_of(" \t");
    if (b != std::string_view::npos) lines.emplace_back(line.substr(b, e - b + 1));
    start = i + 1;
  }
  return lines;
}

std::string FirstDifference(const std::vector<std::string>& before,
                            const std::vector<std::string>& after) {
  auto [b, a] = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
  std::ostringstream out;
  out << "line " << (b - before.begin() + 1) << " was \""
      << (b == before.end() ? std::string("<none>") : *b) << "\", is \""
      << (a == after.end() ? std::string("<none>") : *a) << "\"";
  return out.str();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A loopback socket connected to `port`, -1 on failure.
int ConnectLoopback(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  // Returns -1 both when no socket can be made and when connect fails; in the latter case the
  // socket is closed first.
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

bool SendAll(int fd, std::string_view bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    // MSG_NOSIGNAL turns a peer that has closed into an error return instead of SIGPIPE. Partial
    // sends loop until every byte is out, and a zero return counts as failure.
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Reads up to the next line end into `line`; false on a closed socket or after `timeout`.
bool ReadLine(int fd, std::string* buffer, std::string* line, std::chrono::milliseconds timeout) {
  // One deadline spans all the waits, so several short reads together never exceed `timeout`.
  // Bytes after the first '\n' stay in `buffer` for the next call, and a '\r' before it stays in
  // the line.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (size_t lf = buffer->find('\n'); lf != std::string::npos) {
      *line = buffer->substr(0, lf);
      buffer->erase(0, lf + 1);
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= 0ms) return false;
    pollfd p{fd, POLLIN, 0};
    // A timeout (poll returns 0) or a poll error ends the read; any partial line is kept in
    // `buffer`.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[4096];
    ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer->append(chunk, static_cast<size_t>(n));
  }
}

// A controller that answers the handshake properly and every other request with the line under
// test: first as it is, then (when it is a JSON object) as the answer to that request.
class ScriptedController {
 public:
  ScriptedController() {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding port 0 lets the system pick a free port, which getsockname reads back. The thread
    // starts only after port_ is set.
    bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listen_, 4);
    socklen_t length = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &length);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedController() {
    // Serve checks stop_ at least every 20 ms in both of its loops, so the join finishes promptly.
    // The listening socket is closed only after the thread no longer uses it.
    stop_ = true;
    thread_.join();
    close(listen_);
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  void SetLine(std::string_view line) {
    std::lock_guard lock(mutex_);
    line_ = std::string(line);
  }

 private:
  // Serves one connection at a time; a new one is accepted only after the current one closes.
  void Serve() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::string buffer, request;
      while (!stop_) {
        // A failed read is either a timeout or a closed peer, and peeking tells them apart. A
        // readable socket with no whole line buffered, whose peek yields nothing or an error, has
        // closed. Otherwise the loop waits again, so stop_ is checked.
        if (!ReadLine(fd, &buffer, &request, 20ms)) {
          pollfd q{fd, POLLIN, 0};
          if (poll(&q, 1, 0) > 0 && buffer.find('\n') == std::string::npos) {
            char probe;
            if (recv(fd, &probe, 1, MSG_PEEK) <= 0) break;
          }
          continue;
        }
        // Parsing without exceptions turns a malformed request into a discarded value, which
        // Answer rejects, closing the connection.
        if (!Answer(fd, json::parse(request, nullptr, false))) break;
      }
      close(fd);
    }
  }
  bool Answer(int fd, const json& request) {
    if (!request.is_object()) return false;
    json id = request.value("id", json());
    // The handshake always gets an empty result, so the client connects whatever line the input
    // set.
    if (request.value("op", std::string()) == "create") {
      return SendAll(fd, wire::Line({{"id", id}, {"result", json::object()}}));
    }
    std::string line;
    {
      std::lock_guard lock(mutex_);
      // Copied under the mutex because SetLine runs on the fuzzing thread while this runs on the
      // serving thread.
      line = line_;
    }
    // One line: a line end inside would leave the rest for the next call.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::string bytes = line + "\n";
    // The client first meets the raw line. Then, if the line is a JSON object, it gets the same
    // object carrying the request's id as a matching answer; e.g. for id 7 and line {"result":1},
    // both {"result":1} and a copy with "id":7 are sent.
    auto object = wire::ParseLine(line);
    if (object && object->is_object()) {
      (*object)["id"] = id;
      bytes += wire::Line(*object);
    }
    return SendAll(fd, bytes);
  }

  int listen_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  // Atomic because the destructor sets it on a different thread from the one where Serve reads it.
  std::atomic<bool> stop_{false};
  // Guards line_ only.
  std::mutex mutex_;
  std::string line_;
};

struct ClientRig {
  // Declared before the client because the client is built from its address. Members are destroyed
  // in reverse, so the client goes before the controller it talks to.
  ScriptedController controller;
  cZintraComm client{controller.address()};
  ZintraOwner owner;
  int events = 0;
  ClientRig() {
    // Each owner callback only counts into events.
    owner.SetInfoResult = [this](const std::string&) { ++events; };
    owner.RobMessage = [this](int32_t, const std::string&) { ++events; };
    owner.HuxKey = [this](int32_t) { ++events; };
    client.Init(&owner);
    client.ConnectToZintra("Fuzz");
  }
};

// A simulator with its own copy of the demo cell, serving on a thread.
struct SimRig {
  fs::path cell;
  std::unique_ptr<sim::SimController> controller;
  std::unique_ptr<sim::SimServer> server;
  std::thread thread;
  uint16_t port = 0;
  int fd = -1;
  std::string buffer;
  // Id of the next probe request, raised by one per probe; it stays clear of the seed requests'
  // ids 1 to 14.
  int64_t next_id = 1'000'000;
  // Empty on success; once set, every CheckSimRequest call reports it.
  std::string error;

  SimRig() {
    std::string pattern = (fs::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's of `pattern` in place, which is why the same string then serves as
    // the folder path.
    if (!mkdtemp(pattern.data())) {
      error = "no temporary folder";
      return;
    }
    cell = pattern;
    std::error_code ec;
    fs::copy(fs::path(VELMORA_SHARE_DIR) / "demo" / "cell", cell, fs::copy_options::recursive, ec);
    controller = std::make_unique<sim::SimController>(cell);
    // The copy is checked only after the controller exists. A failed copy short-circuits Start, so
    // error is still empty and gets the copy's message.
    if (ec || !controller->Start(&error)) {
      if (error.empty()) error = "cannot copy the demo cell: " + ec.message();
      return;
    }
    server = std::make_unique<sim::SimServer>(*controller);
    if (!server->Listen("127.0.0.1:0", &error)) return;
    port = static_cast<uint16_t>(
        std::stoi(server->address().substr(server->address().rfind(':') + 1)));
    thread = std::thread([this] { server->Run(); });
  }
  ~SimRig() {
    if (fd >= 0) close(fd);
    // The client socket goes first. Then the server stops and its thread is joined before the
    // server and the controller it was built from are destroyed, in that order; the temporary cell
    // is removed last.
    if (server) server->Stop();
    if (thread.joinable()) thread.join();
    server.reset();
    controller.reset();
    std::error_code ec;
    if (!cell.empty()) fs::remove_all(cell, ec);
  }
  bool EnsureConnected() {
    if (fd >= 0) return true;
    // A fresh connection starts with an empty buffer, so bytes left from a dropped one are never
    // read as an answer.
    buffer.clear();
    fd = ConnectLoopback(port);
    return fd >= 0;
  }
  void Drop() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

ClientRig& Client() {
  // Built on first use and kept for the whole run, so one client and scripted controller serve
  // every input.
  static ClientRig rig;
  return rig;
}

SimRig& Sim() {
  // Likewise, one simulator and its connection serve every input; a failed start is not retried,
  // since error stays set.
  static SimRig rig;
  return rig;
}

}  // namespace

std::string JoinPair(std::string_view dat, std::string_view src) {
  std::string joined(dat);
  joined += kPairSeparator;
  joined += src;
  return joined;
}

void SplitPair(std::string_view input, std::string_view* dat, std::string_view* src) {
  // Only the first separator splits; any later one stays in the source. Without a separator, the
  // whole input is the source and the data is empty.
  size_t at = input.find(kPairSeparator);
  if (at == std::string_view::npos) {
    *dat = {};
    *src = input;
    return;
  }
  *dat = input.substr(0, at);
  *src = input.substr(at + kPairSeparator.size());
}

std::string CheckPairLoadSave(std::string_view dat, std::string_view src) {
  try {
    CommandEnv context;
    Program program;
    ViewState view;
    if (!LoadProgramIntoView(program, view, context, dat, src))
      return {};  // refused as too long: nothing lost
    // Source lines must match one for one after trimming and dropping empty lines, so changes in
    // indentation, blank lines or line ends pass.
    auto src_before = TrimmedLines(src), src_after = TrimmedLines(BuildSrcText(program));
    if (src_before != src_after)
      return "source line lost or changed: " + FirstDifference(src_before, src_after);
    auto dat_before = TrimmedLines(dat), dat_after = TrimmedLines(BuildDatText(program));
    // Data lines are compared only by count, so a rewritten declaration that keeps the number of
    // lines passes.
    if (dat_before.size() != dat_after.size()) {
      return "data file had " + std::to_string(dat_before.size()) + " lines, written " +
             std::to_string(dat_after.size());
    }
    return {};
  } catch (const std::exception& e) {
    return std::string("exception: ") + e.what();
  } catch (...) {
    return "exception";
  }
}

std::string CheckAggregate(std::string_view text) {
  try {
    auto parsed = sim::ParseAggregate(text);
    // Text that does not parse is no fault; only a parsed aggregate must survive being written.
    if (!parsed) return {};
    // Both the data-file form and the answer form must parse again with equal components.
    for (const std::string& written : {sim::DataForm(*parsed), sim::AnswerForm(*parsed)}) {
      auto again = sim::ParseAggregate(written);
      if (!again) return "written as \"" + written + "\", which does not parse";
      if (again->components != parsed->components) {
        return "written as \"" + written + "\", which reads back with other components";
      }
    }
    return {};
  } catch (const std::exception& e) {
    return std::string("exception: ") + e.what();
  } catch (...) {
    return "exception";
  }
}

std::string CheckClientLine(std::string_view line) {
  try {
    ClientRig& rig = Client();
    // Every call below meets the line under test. Their results are ignored, as only an exception
    // or a client that no longer works counts as a fault.
    rig.controller.SetLine(line);
    std::string value, listing, path;
    rig.client.ShowVar("$OV_PRO", value, 2000);
    rig.client.GetRobotDirectory(listing, "", 2000);
    rig.client.itfSyncFile().ResolveModuleName("/R1/weld_seam", &path);
    std::string file;
    rig.client.UpLoadFromRobotToMem("weld_seam.src", file, "", 2000, false);
    // Dispatches any event lines the controller sent, which reach the owner callbacks.
    rig.client.ProcessEvents();
    // An ordinary answer again: value "100" must come back from ShowVar as "$OV_PRO=100".
    rig.controller.SetLine(R"({"result": {"value": "100"}})");
    if (!rig.client.ShowVar("$OV_PRO", value, 2000) || value != "$OV_PRO=100") {
      return "the next ordinary call failed: " + rig.client.LastErrorText();
    }
    return {};
  } catch (const std::exception& e) {
    return std::string("exception: ") + e.what();
  } catch (...) {
    return "exception";
  }
}

std::string CheckSimRequest(std::string_view line) {
  SimRig& rig = Sim();
  if (!rig.error.empty()) return "simulator did not start: " + rig.error;
  // The control interface injects faults (delays, dropped connections) on purpose; one line is
  // one request.
  std::string request(line);
  // Line ends become blanks, so the input goes out as exactly one request.
  std::replace(request.begin(), request.end(), '\n', ' ');
  if (auto object = wire::ParseLine(request); object && object->is_object() &&
                                              object->contains("service") &&
                                              (*object)["service"] == "ctl") {
    return {};
  }
  if (!rig.EnsureConnected()) return "cannot connect to the simulator";
  std::string answer;
  // A failed send means the simulator closed the connection, which is allowed; the next input
  // reconnects.
  if (!SendAll(rig.fd, request + "\n")) {
    rig.Drop();
    return {};
  }
  if (!ReadLine(rig.fd, &rig.buffer, &answer, 10s)) return "no answer to the request";
  auto object = wire::ParseLine(answer);
  // The answer must be a JSON object carrying result or error.
  if (!object || !object->is_object() ||
      !(object->contains("result") || object->contains("error"))) {
    return "malformed answer: " + answer;
  }
  const int64_t id = rig.next_id++;
  json probe = {{"id", id}, {"service", "var"}, {"op", "show"}, {"args", {{"name", "$OV_PRO"}}}};
  std::string probe_answer;
  // A probe with a fresh id checks that the simulator still works. An answer with another id means
  // the line read was not the probe's answer, e.g. a second line sent for the fuzzed request.
  if (!SendAll(rig.fd, wire::Line(probe)) || !ReadLine(rig.fd, &rig.buffer, &probe_answer, 10s)) {
    return "no answer to the next ordinary request";
  }
  auto parsed = wire::ParseLine(probe_answer);
  if (!parsed || parsed->value("id", json()) != json(id)) {
    return "wrong answer to the next ordinary request: " + probe_answer;
  }
  return {};
}

std::vector<std::string> SeedPairs(const std::vector<std::string>& roots, size_t max_bytes) {
  std::vector<fs::path> sources;
  for (const auto& root : roots) {
    std::error_code ec;
    // An error ends the walk of that root without a report, so a missing root adds nothing.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      std::string ext = it->path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      // The extension is lower-cased, so .SRC and .Src files count too.
      if (ext == ".src") sources.push_back(it->path());
    }
  }
  // Sorting by path fixes the seed order, so the numbered seed files are the same on every run.
  std::sort(sources.begin(), sources.end());
  std::vector<std::string> pairs;
  for (const auto& src : sources) {
    std::string stem = src.stem().string();
    std::transform(stem.begin(), stem.end(), stem.begin(), ::tolower);
    std::string dat;
    std::error_code ec;
    // If several names match in different letter case, the last one the listing yields wins. With
    // no match, the data part stays empty.
    for (const auto& entry : fs::directory_iterator(src.parent_path(), ec)) {
      std::string name = entry.path().filename().string();
      std::transform(name.begin(), name.end(), name.begin(), ::tolower);
      if (name == stem + ".dat") dat = ReadFile(entry.path());
    }
    std::string text = ReadFile(src);
    // The size limit counts both files but not the separator.
    if (text.size() + dat.size() <= max_bytes) pairs.push_back(JoinPair(dat, text));
  }
  return pairs;
}

std::vector<std::string> SeedAggregates(const std::vector<std::string>& pairs) {
  std::vector<std::string> seeds = {
      "{X 1.0,Y 2.0,Z 3.0,A 0.0,B 90.0,C -180.0,S 2,T 10,E1 0.0}",
      "{E6POS: X 1.5, Y -2.25, Z 300.0, A 0.0, B 0.0, C 0.0, S 6, T 27}",
      "{FRAME: X 0.0, Y 0.0, Z 0.0, A 0.0, B 0.0, C 0.0}",
      "{A1 0.0,A2 -90.0,A3 90.0,A4 0.0,A5 0.0,A6 0.0}",
      "{VEL 2.0,ACC 100.0,APO_DIST 100.0,APO_MODE #CDIS,ORI_TYP #VAR,CIRC_TYP #BASE}",
      "{TQM_TQDAT: T11 1,T12 {X 1},NAME[] \"a, b\"}",
  };
  for (const auto& pair : pairs) {
    std::string_view dat, src;
    SplitPair(pair, &dat, &src);
    // Each aggregate runs from a '{' to the end of its line, and the next search starts at that
    // line end, so each line gives at most one seed. For example, DECL FDAT FP1={TOOL_NO 1,BASE_NO
    // 1,IPO_FRAME #BASE} gives the text from its brace on.
    for (size_t open = dat.find('{'); open != std::string_view::npos;) {
      size_t end = dat.find_first_of("\r\n", open);
      if (end == std::string_view::npos) end = dat.size();
      seeds.emplace_back(dat.substr(open, end - open));
      open = dat.find('{', end);
    }
  }
  return seeds;
}

std::vector<std::string> SeedClientLines() {
  return {
      R"({"result": {"value": "100"}})",
      R"({"result": {"names": ["weld_seam.src", "weld_seam.dat", "glue_station.src"], "data": ""}})",
      R"({"result": {"path": "NOXA:\\R1\\PROGRAM\\weld_seam.src"}})",
      R"({"error": {"nLowTimeStamp": 1, "nHighTimeStamp": 2, "nBiasTimeStamp": 0, "eMessageType": 3, "nMessage": 1422, "nMessageHandle": 7, "bstrDBModule": "ZINTRA", "bstrCause": "VAR_NOT_FOUND", "bDBCause": false, "bstrDBMessage": "variable unknown", "varParams": ["$X"], "varDBParams": []}})",
      R"({"event": "info", "nID": 1, "value": "{X 1.0, Y 2.0}"})",
      R"({"event": "message", "message": {"eMessageType": 1, "nMessage": 3, "bstrCause": "stop", "varParams": ["a", 1]}})",
      R"({"event": "key", "code": 24})",
  };
}

std::vector<std::string> SeedSimRequests() {
  // Request 14 deletes the file that request 7 writes.
  return {
      R"({"id": 1, "service": "var", "op": "create", "args": {"client": "Velmora"}})",
      R"({"id": 2, "service": "var", "op": "show", "args": {"name": "$POS_ACT"}})",
      R"({"id": 3, "service": "var", "op": "set", "args": {"name": "$OV_PRO", "value": "50"}})",
      R"({"id": 4, "service": "file", "op": "list", "args": {"path": "NOXA:\\*", "flags": [0, 5]}})",
      R"({"id": 5, "service": "file", "op": "resolve", "args": {"name": "/R1/weld_seam"}})",
      R"({"id": 6, "service": "file", "op": "read", "args": {"path": "NOXA:\\R1\\PROGRAM\\weld_seam.dat", "flags": 0}})",
      R"({"id": 7, "service": "file", "op": "write", "args": {"path": "NOXA:\\R1\\fuzz.src", "data": "REVGIGZ1enooKQ0KRU5E", "flags": 0}})",
      R"({"id": 8, "service": "select", "op": "select", "args": {"name": "/R1/weld_seam", "param": "", "implicit_cancel": true, "level": 1}})",
      R"({"id": 9, "service": "select", "op": "cancel", "args": {"level": 1}})",
      R"({"id": 10, "service": "io", "op": "restart", "args": {"type": 1, "bus": 2, "arg": 0}})",
      R"({"id": 11, "service": "info", "op": "start", "args": {"nID": 4, "name": "$OV_PRO", "interval": 200}})",
      R"({"id": 12, "service": "info", "op": "stop", "args": {"nID": 4}})",
      R"({"id": 13, "service": "message", "op": "confirm_all", "args": {}})",
      R"({"id": 14, "service": "file", "op": "delete", "args": {"path": "NOXA:\\R1\\fuzz.src"}})",
  };
}

}  // namespace velmora::fuzz
