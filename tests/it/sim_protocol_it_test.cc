// The simulator's side of the wire: malformed and oversized requests, services that were not
// created, and paths that try to leave the cell.
#include "base/strings.h"
#include "controller/base64.h"
#include "controller/line_connection.h"
#include "controller/protocol.h"
#include "it/sim_fixture.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace velmora::it {
namespace {

using nlohmann::json;
using std::chrono::seconds;
using test::ReadBytes;

// Fixture that starts a simulator on a fresh cell and opens one line connection to it. The var and
// file services are created up front, because calls to a service that was not created are refused
// with SERVICE_NOT_CREATED.
class SimProtocolTest : public ::testing::Test {
 protected:
  // dir_ is declared before cell_ and sim_, so the cell is built before the simulator starts on
  // it.
  SimProtocolTest() : cell_(BuildCell(dir_)), sim_(cell_) {}
  void SetUp() override {
    // An empty address means the simulator did not come up.
    ASSERT_FALSE(sim_.address().empty());
    std::string reason;
    ASSERT_TRUE(link_.Connect(sim_.address(), seconds(5), &reason)) << reason;
    // Only var and file are created; the tests call ctl without creating it.
    for (const char* service : {"var", "file"}) Call(service, "create", {{"client", "test"}});
  }

  // Sends one request on the fixture's connection. A transport failure is recorded as a test
  // failure, and an empty object is returned so that Cause yields "".
  json Call(const std::string& service, const std::string& op, json args) {
    std::string reason;
    auto answer =
        link_.Call({{"service", service}, {"op", op}, {"args", args}}, seconds(5), &reason);
    EXPECT_TRUE(answer.has_value()) << reason;
    return answer.value_or(json::object());
  }
  // Gives the error's bstrCause, or "" when the answer has no error or the error has no cause.
  static std::string Cause(const json& answer) {
    return answer.contains("error") ? answer["error"].value("bstrCause", std::string()) : "";
  }

  // Sends raw bytes on a connection of its own and returns the first answer line.
  std::string Raw(const std::string& bytes) {
    std::string host;
    uint16_t port = 0;
    // Only the port is used; the socket always connects to the loopback address.
    wire::SplitAddress(sim_.address(), &host, &port);
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Five-second send and receive limits, so a server that never answers ends the read instead of
    // hanging the test.
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // A failed connect yields an empty line and leaves the descriptor open.
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return "";
    for (size_t sent = 0; sent < bytes.size();) {
      // Loops over partial sends. MSG_NOSIGNAL turns a write to a closed connection into an error
      // return instead of SIGPIPE, and the loop stops at the first failed send.
      ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    std::string line;
    char c;
    while (recv(fd, &c, 1, 0) == 1 && c != '\n') line += c;
    close(fd);
    return line;
  }

  test::TempDir dir_;
  fs::path cell_;
  SimProcess sim_;
  LineConnection link_;
};

TEST_F(SimProtocolTest, MalformedRequestsAreAnsweredWithAnError) {
  struct Case {
    const char* line;
    const char* cause;
  } cases[] = {
      {"this is not json\n", "MALFORMED_REQUEST"},
      {"[1, 2, 3]\n", "MALFORMED_REQUEST"},
      {"{\"service\": \"var\", \"op\": \"show\"}\n", "MALFORMED_REQUEST"},  // no id
      {"{\"id\": 1, \"op\": \"show\"}\n", "MALFORMED_REQUEST"},
      {"{\"id\": 1, \"service\": \"var\", \"op\": \"show\", \"args\": {}}\n",
       "SERVICE_NOT_CREATED"},
      {"{\"id\": 1, \"service\": \"nosuch\", \"op\": \"create\"}\n", "UNKNOWN_OPERATION"},
  };
  // Every case is sent on a fresh raw connection, and each answer must still be a parseable JSON
  // line carrying the expected cause.
  for (const Case& c : cases) {
    auto answer = wire::ParseLine(Raw(c.line));
    ASSERT_TRUE(answer.has_value()) << c.line;
    EXPECT_EQ(Cause(*answer), c.cause) << c.line;
  }
  // Arguments nested far deeper than the protocol uses are refused before they are parsed.
  const std::string deep =
      "{\"id\": 1, \"service\": \"ctl\", \"op\": \"state\", \"args\": {\"a\": " +
      std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}}\n";
  auto answer = wire::ParseLine(Raw(deep));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(Cause(*answer), "MALFORMED_REQUEST");
  EXPECT_EQ((*answer)["error"]["bstrDBMessage"], "request nested deeper than 8 levels");
  // The connection that sent garbage still serves.
  EXPECT_EQ(
      Cause(wire::ParseLine(Raw("junk\n{\"id\": 2, \"service\": \"ctl\", \"op\": \"state\"}\n"))
                .value_or(json::object())),
      "MALFORMED_REQUEST");
  // The fixture's own connection still gets a result after the raw connections.
  EXPECT_TRUE(Call("ctl", "state", json::object()).contains("result"));
}

TEST_F(SimProtocolTest, MissingArgumentsAndUnknownOperations) {
  EXPECT_EQ(Cause(Call("var", "show", json::object())), "BAD_ARGUMENT");
  // A name that is a number is refused like a missing one.
  EXPECT_EQ(Cause(Call("var", "show", {{"name", 5}})), "BAD_ARGUMENT");
  EXPECT_EQ(Cause(Call("var", "explode", json::object())), "UNKNOWN_OPERATION");
  // "@@@" is not valid base64, so the write fails on its data, not on its path.
  EXPECT_EQ(Cause(Call("file", "write", {{"path", "NOXA:\\R1\\X.SRC"}, {"data", "@@@"}})),
            "BAD_ARGUMENT");
  // A negative delay is refused as a bad argument.
  EXPECT_EQ(Cause(Call("ctl", "fault", {{"kind", "delay"}, {"value", -5}})), "BAD_ARGUMENT");
}

TEST_F(SimProtocolTest, OversizedRequestIsRefusedAndTheServerGoesOn) {
  // The name alone is 16 bytes longer than wire::kMaxLineBytes, so the whole line is over the
  // limit.
  std::string huge = "{\"id\": 1, \"service\": \"var\", \"op\": \"show\", \"args\": {\"name\": \"" +
                     std::string(wire::kMaxLineBytes + 16, 'A') + "\"}}\n";
  auto answer = wire::ParseLine(Raw(huge));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(Cause(*answer), "REQUEST_TOO_LARGE");
  EXPECT_TRUE(Call("ctl", "state", json::object()).contains("result"));
}

TEST_F(SimProtocolTest, PathsStayInsideTheCell) {
  dir_.Write("outside/secret.txt", "secret\r\n");
  // One link to a folder outside the cell and one to a file outside it, both placed inside the
  // program folder.
  fs::create_directory_symlink(dir_.path() / "outside", cell_ / "NOXA/R1/PROGRAM/OUT");
  fs::create_symlink(dir_.path() / "outside/secret.txt", cell_ / "NOXA/R1/PROGRAM/LINK.SRC");
  // A link that stays inside the cell would still name a file a second time.
  fs::create_directory_symlink(cell_ / "NOXA/R1/PROGRAM", cell_ / "NOXA/R1/ALIAS");
  // Every entry is tried with read, write, delete and list. The entries cover a second name
  // through a link, ".." steps, links leading out, foreign absolute paths, a drive without a
  // backslash, and a short path climbing above R1.
  const char* refused[] = {
      "NOXA:\\R1\\ALIAS\\PROG1.SRC",
      "NOXA:\\R1\\ALIAS\\",
      "NOXA:\\R1\\..\\..\\..\\outside\\secret.txt",
      "NOXA:\\R1\\PROGRAM\\OUT\\secret.txt",
      "NOXA:\\R1\\PROGRAM\\LINK.SRC",
      "/etc/passwd",
      "C:\\Windows\\win.ini",
      "NOXA:relative.src",
      "/R1/..",
  };
  // The data is valid base64, so a refused write fails on the path alone.
  const std::string data = Base64Encode("overwritten\r\n");
  for (const char* path : refused) {
    for (const auto& [op, args] :
         std::vector<std::pair<std::string, json>>{{"read", {{"path", path}}},
                                                   {"write", {{"path", path}, {"data", data}}},
                                                   {"delete", {{"path", path}}},
                                                   {"list", {{"path", path}}}}) {
      json answer = Call("file", op, args);
      ASSERT_TRUE(answer.contains("error")) << op << " " << path;
      // Every refused path gives the same nMessage, 10, whatever the operation.
      EXPECT_EQ(answer["error"]["nMessage"], 10) << op << " " << path << " " << answer.dump();
    }
  }
  // No write or delete went through the links: the outside file is unchanged and the link itself
  // is still a link.
  EXPECT_EQ(ReadBytes(dir_.path() / "outside/secret.txt"), "secret\r\n");
  EXPECT_TRUE(fs::is_symlink(cell_ / "NOXA/R1/PROGRAM/LINK.SRC"));
  // Short names do not follow links, and listings do not show them.
  EXPECT_EQ(Cause(Call("file", "read", {{"path", "/R1/LINK.SRC"}})), "MODULE_NOT_FOUND");
  json list = Call("file", "list", {{"path", "NOXA:\\R1\\PROGRAM\\"}});
  for (const auto& name : list["result"]["names"]) {
    EXPECT_FALSE(Contains(name.get<std::string>(), "LINK")) << name;
    EXPECT_FALSE(Contains(name.get<std::string>(), "secret")) << name;
  }
}

TEST_F(SimProtocolTest, WritesReplaceFilesWhole) {
  const fs::path file = cell_ / "NOXA/R1/PROGRAM/PROG1.SRC";
  json answer =
      Call("file", "write",
           {{"path", "NOXA:\\R1\\PROGRAM\\PROG1.SRC"}, {"data", Base64Encode("new\r\n")}});
  EXPECT_TRUE(answer.contains("result")) << answer.dump();
  EXPECT_EQ(ReadBytes(file), "new\r\n");
  // No working copies are left beside it.
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  // A folder that does not exist is an error, not a new folder.
  EXPECT_EQ(Cause(Call("file", "write",
                       {{"path", "NOXA:\\R1\\NEWDIR\\X.SRC"}, {"data", Base64Encode("x")}})),
            "FILE_NOT_FOUND");
  // The failed write created no folder.
  EXPECT_FALSE(fs::exists(cell_ / "NOXA/R1/NEWDIR"));
}

// What a killed write left in the cell is removed when the simulator starts, and never listed.
TEST_F(SimProtocolTest, StartRemovesCopiesOfKilledWrites) {
  const fs::path leftover = dir_.Write("cell/NOXA/R1/PROGRAM/.PROG1.DAT.new-12345", "half");
  const fs::path young = dir_.Write("cell/NOXA/R1/USER/.USERPROG.SRC.new-7", "half");
  // Only the first copy is aged two hours; the second keeps its fresh write time.
  fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(2));
  // The running simulator already hides both copies from a listing of the whole R1 folder.
  json list = Call("file", "list", {{"path", "NOXA:\\R1\\"}, {"flags", {0, 5}}});
  for (const auto& name : list["result"]["names"])
    EXPECT_FALSE(Contains(name.get<std::string>(), ".new-")) << name;
  // A second simulator on the same cell removes the aged copy when it starts.
  SimProcess second(cell_);
  ASSERT_FALSE(second.address().empty());
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(young));  // may belong to a write in progress
}

// Clients that connect and never send a byte do not lock the others out.
TEST_F(SimProtocolTest, SilentConnectionsDoNotLockOutAClient) {
  std::string host;
  uint16_t port = 0;
  wire::SplitAddress(sim_.address(), &host, &port);
  std::vector<int> silent;
  // Seventy connections are opened and kept open without sending anything while the other clients
  // are served.
  for (int i = 0; i < 70; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) silent.push_back(fd);
  }
  LineConnection late;
  std::string reason;
  // A client connecting after them must connect and be answered within the five-second limits.
  ASSERT_TRUE(late.Connect(sim_.address(), seconds(5), &reason)) << reason;
  auto answer = late.Call({{"service", "ctl"}, {"op", "state"}}, seconds(5), &reason);
  EXPECT_TRUE(answer.has_value() && answer->contains("result")) << reason;
  EXPECT_TRUE(Call("ctl", "state", json::object()).contains("result"));
  // The silent sockets are closed only after both checks, so they are held open throughout.
  for (int fd : silent) close(fd);
}

// Both refusals exit with 1: a listen address that is not loopback, and a cell folder without
// NOXA/R1.
TEST(SimProcessTest, ListensOnLoopbackOnly) {
  test::TempDir dir;
  const fs::path cell = BuildCell(dir);
  ProgramRun run = RunProgram(
      {kSimBinary.string(), "--cell", cell.string(), "--listen", "0.0.0.0:0"}, "", seconds(10));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, "loopback")) << run.err;
  run = RunProgram({kSimBinary.string(), "--cell", (dir.path() / "nocell").string()}, "",
                   seconds(10));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, "NOXA/R1")) << run.err;
}

TEST(SimProcessTest, ControlInterfaceUsageAndUnreachableSimulator) {
  // An unknown ctl command exits with 2 and prints a usage text that includes the fault commands.
  ProgramRun run = RunProgram({kSimBinary.string(), "ctl", "127.0.0.1:1", "explode"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(Contains(run.err, "fault delay MS")) << run.err;
  // Nothing listens on port 1, so a valid command exits with 1 and reports the failed connection.
  run = RunProgram({kSimBinary.string(), "ctl", "127.0.0.1:1", "state"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, "cannot connect")) << run.err;
}

}  // namespace
}  // namespace velmora::it
