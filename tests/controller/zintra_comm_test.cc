// cZintraComm against a controller that answers with fields of the wrong type, nests its
// answers deeply or refuses the connection: every call ends with false and a reason, and the
// client stays up.
#include "controller/zintra_comm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/strings.h"
#include "controller/fake_server.h"
#include "support/test_support.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::FakeServer;
using test::WriteAll;

// Gives `depth` opening brackets followed by as many closing ones, e.g. Nested(3) is "[[[]]]":
// valid JSON made only of nesting, so the depth alone decides whether the client accepts it.
std::string Nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') +
         std::string(static_cast<size_t>(depth), ']');
}

// A controller that creates every service and answers each other request with `answer`
// (given the request's id).
FakeServer::Script Answering(
    std::function<std::string(const json& id, const json& request)> answer) {
  return [answer](int fd, const json& request) {
    // Service creation is always answered with an empty object result under the request's own id,
    // so ConnectToZintra can succeed and only the call under test meets the bad answer.
    if (request.value("op", "") == "create") {
      WriteAll(fd, json{{"id", request["id"]}, {"result", json::object()}}.dump() + "\n");
    } else {
      // The answer text is written as it stands, so it must end each line with its own newline
      // (Result does) and may hold several lines, as the event test uses.
      WriteAll(fd, answer(request["id"], request));
    }
    return true;
  };
}

// The result is spliced in raw, not escaped, so a case can send any JSON of any type; e.g. id 3
// with "{}" gives {"id": 3, "result": {}} and a newline.
std::string Result(const json& id, const std::string& result) {
  return "{\"id\": " + id.dump() + ", \"result\": " + result + "}\n";
}

// Each case gets a new server and client, must connect without error, and then its one call must
// return false, with LastErrorReason equal to the case's reason and LastErrorText containing it.
TEST(ZintraCommTest, MistypedAndDeeplyNestedAnswersFailTheCall) {
  using Call = std::function<bool(cZintraComm&)>;
  // The calls fill a local text that nobody reads; only the returned bool and the error reason are
  // checked.
  const Call show = [](cZintraComm& c) {
    std::string text;
    return c.ShowVar("$OV_PRO", text);
  };
  const Call upload = [](cZintraComm& c) {
    std::string text;
    return c.UpLoadFromRobotToMem("PROG.SRC", text);
  };
  const Call dir = [](cZintraComm& c) {
    std::string text;
    return c.GetRobotDirectory(text);
  };
  struct Case {
    const char* name;
    Call call;
    std::function<std::string(const json&, const json&)> answer;
    const char* reason;
  } cases[] = {
      {"value not a text", show,
       [](const json& id, const json&) { return Result(id, "{\"value\": 5}"); },
       "the controller's answer has no text \"value\""},
      {"result not an object", show,
       [](const json& id, const json&) { return Result(id, "\"100\""); },
       "the controller's result is not an object"},
      {"data not a text", upload,
       [](const json& id, const json& request) {
         // Only "resolve" gets a valid path, so the upload fails on the later "data" field; the
         // "path not a text" case below fails already at resolving.
         return request["op"] == "resolve" ? Result(id, "{\"path\": \"NOXA:\\\\R1\\\\PROG.SRC\"}")
                                           : Result(id, "{\"data\": 17}");
       },
       "the controller's answer has no text \"data\""},
      {"path not a text", upload,
       [](const json& id, const json&) { return Result(id, "{\"path\": [1]}"); },
       "the controller's answer has no text \"path\""},
      {"names not texts", dir,
       [](const json& id, const json&) { return Result(id, "{\"names\": [1, 2]}"); },
       "the controller's listing is not a list of names"},
      {"deeply nested", show,
       [](const json& id, const json&) {
         // A million levels against a limit of 8: the client has to reject this before building
         // anything of that depth.
         return Result(id, "{\"value\": " + Nested(1'000'000) + "}");
       },
       "the controller's answer is nested deeper than 8 levels"},
  };
  for (const Case& c : cases) {
    FakeServer server(Answering(c.answer));
    cZintraComm client(server.address());
    ZintraOwner owner;
    // Init with an owner comes before ConnectToZintra in every test here.
    ASSERT_TRUE(client.Init(&owner)) << c.name;
    ASSERT_TRUE(client.ConnectToZintra("Velmora")) << c.name << ": " << client.LastErrorText();
    EXPECT_FALSE(c.call(client)) << c.name;
    EXPECT_EQ(client.LastErrorReason(), c.reason) << c.name;
    EXPECT_TRUE(Contains(client.LastErrorText(), c.reason)) << c.name;
  }
}

// Of the six event lines only the last is well-formed: a non-text event name, an info with a text
// nID, a key with a text code, a message that is a list, and a key code of 2^32, which no int32_t
// holds.
TEST(ZintraCommTest, MistypedEventsAreDropped) {
  FakeServer server(Answering([](const json& id, const json&) {
    return "{\"event\": 5}\n"
           "{\"event\": \"info\", \"nID\": \"1\", \"value\": 3}\n"
           "{\"event\": \"key\", \"code\": \"F1\"}\n"
           "{\"event\": \"message\", \"message\": [1]}\n"
           "{\"event\": \"key\", \"code\": 4294967296}\n"
           "{\"event\": \"key\", \"code\": 7}\n" +
           Result(id, "{\"value\": \"1\"}");
  }));
  cZintraComm client(server.address());
  std::vector<int32_t> keys;
  int messages = 0;
  ZintraOwner owner;
  owner.HuxKey = [&keys](int32_t key) { keys.push_back(key); };
  owner.RobMessage = [&messages](int32_t, const std::string&) { ++messages; };
  ASSERT_TRUE(client.Init(&owner));
  ASSERT_TRUE(client.ConnectToZintra("Velmora"));
  std::string text;
  // ShowVar must still get its result, which comes after all six event lines.
  ASSERT_TRUE(client.ShowVar("$OV_PRO", text)) << client.LastErrorText();
  // The callbacks are checked only after ProcessEvents, so the events that came with the answer
  // count only if it hands them to the owner.
  client.ProcessEvents();
  EXPECT_EQ(keys, std::vector<int32_t>{7});
  EXPECT_EQ(messages, 0);
}

TEST(ZintraCommTest, ConnectFailuresSayWhatHappened) {
  struct Case {
    const char* name;
    std::string address;
    const char* reason_start;
  } cases[] = {
      {"nothing listening", test::DeadLoopbackAddress(), "cannot connect to 127.0.0.1:"},
      {"malformed address", "controller.local", "malformed controller address"},
  };
  for (const Case& c : cases) {
    cZintraComm client(c.address);
    ZintraOwner owner;
    // With && a failing Init skips ConnectToZintra; the case passes if either step fails.
    EXPECT_FALSE(client.Init(&owner) && client.ConnectToZintra("Velmora")) << c.name;
    EXPECT_FALSE(client.ZintraIsConnected()) << c.name;
    // Only the start of the reason is fixed, since the dead address carries a port chosen at run
    // time.
    EXPECT_TRUE(client.LastErrorReason().starts_with(c.reason_start))
        << c.name << ": " << client.LastErrorReason();
  }
  // A controller that refuses the connection (no room for it) says why.
  FakeServer full([](int fd, const json&) {
    // The refusal has a null id, so it answers no request; the expected reason reads "refused the
    // connection: " followed by bstrDBMessage and then bstrCause in parentheses.
    WriteAll(fd,
             "{\"id\": null, \"error\": {\"bstrCause\": \"TOO_MANY_CONNECTIONS\", "
             "\"bstrDBMessage\": \"the controller serves at most 64 connections\"}}\n");
    return false;
  });
  cZintraComm client(full.address());
  ZintraOwner owner;
  ASSERT_TRUE(client.Init(&owner));
  EXPECT_FALSE(client.ConnectToZintra("Velmora"));
  EXPECT_EQ(client.LastErrorReason(),
            "the controller refused the connection: the controller serves at most 64 "
            "connections (TOO_MANY_CONNECTIONS)");
}

}  // namespace
}  // namespace velmora
