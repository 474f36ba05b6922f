/*
 * Drives LineConnection against FakeServer, a loopback server whose script answers each request
 * line. The tests show that answers are matched to their requests by id, and that event lines
 * arriving between answers are queued for HasEvents and TakeEvent. They also show how each failure
 * reads: an answer that is not JSON, a connection closed mid-answer, a time-out, a broken batch
 * and a failed connect. After a close the connection is left closed with handle -1, and later
 * calls fail with the same reason.
 */
#include "controller/line_connection.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "base/strings.h"
#include "controller/fake_server.h"
#include "support/test_support.h"

namespace velmora {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;
using test::Answer;
using test::FakeServer;
using test::WriteAll;
using Clock = std::chrono::steady_clock;

class LineConnectionTest : public ::testing::Test {
 protected:
  void Connect(FakeServer& server) {
    std::string reason;
    ASSERT_TRUE(connection_.Connect(server.address(), milliseconds(2000), &reason)) << reason;
  }
  // Each request names the var service and an op; the fake server's Answer copies the request's id
  // into the reply, and that id is what matches answers here.
  std::optional<json> Call(const char* op, milliseconds timeout = milliseconds(2000)) {
    return connection_.Call({{"service", "var"}, {"op", op}}, timeout, &error_);
  }
  LineConnection connection_;
  std::string error_;
};

TEST_F(LineConnectionTest, AnswersAreMatchedAndEventsQueued) {
  FakeServer server([](int fd, const json& request) {
    // Before each real answer come an event and an answer with id 999, which matches no request;
    // the call still gets its own answer, and only the events are kept.
    WriteAll(fd, "{\"event\": \"key\", \"code\": 1}\n{\"id\": 999, \"result\": {}}\n");
    WriteAll(fd, Answer(request, {{"op", request["op"]}}));
    return true;
  });
  Connect(server);
  auto answer = Call("first");
  ASSERT_TRUE(answer.has_value()) << error_;
  EXPECT_EQ((*answer)["result"]["op"], "first");
  answer = Call("second");
  ASSERT_TRUE(answer.has_value()) << error_;
  EXPECT_EQ((*answer)["result"]["op"], "second");
  ASSERT_TRUE(connection_.HasEvents());
  EXPECT_EQ(connection_.TakeEvent()["code"], 1);
  // One event per call and two calls, so exactly two are queued.
  EXPECT_EQ(connection_.TakeEvent()["code"], 1);
  EXPECT_FALSE(connection_.HasEvents());
}

TEST_F(LineConnectionTest, AnswerThatIsNotJsonFailsTheCall) {
  FakeServer server([](int fd, const json&) {
    WriteAll(fd, "<html>not json</html>\n");
    return true;
  });
  Connect(server);
  // A line that is not JSON fails the call with its own reason.
  EXPECT_FALSE(Call("show").has_value());
  EXPECT_EQ(error_, "the controller's answer is not a JSON object");
}

TEST_F(LineConnectionTest, ServerClosingInTheMiddleOfACall) {
  FakeServer server([](int fd, const json&) {
    WriteAll(fd, "{\"id\": ");  // half an answer, then gone
    return false;
  });
  Connect(server);
  EXPECT_FALSE(Call("show").has_value());
  EXPECT_EQ(error_, "the controller closed the connection");
  // A close during a call closes the connection on the client side too.
  EXPECT_FALSE(connection_.is_open());
  EXPECT_EQ(connection_.native_handle(), -1);
  EXPECT_FALSE(Call("show").has_value());
  EXPECT_EQ(error_, "the controller closed the connection");
}

TEST_F(LineConnectionTest, SilentServerTimesOutAndLateAnswersAreDropped) {
  std::atomic<int> calls{0};
  FakeServer server([&calls](int fd, const json& request) {
    // Only the first request is held back, for 1500 ms, far past the 100 ms time-out.
    if (calls++ == 0) std::this_thread::sleep_for(milliseconds(1500));
    WriteAll(fd, Answer(request, {{"op", request["op"]}}));
    return true;
  });
  Connect(server);
  const auto start = Clock::now();
  EXPECT_FALSE(Call("slow", milliseconds(100)).has_value());
  // Back at the time-out, well before the answer: the margin holds on a loaded machine.
  EXPECT_LT(Clock::now() - start, milliseconds(1200));
  EXPECT_EQ(error_, "no answer from the controller within 100 ms");
  // The late answer to slow arrives before this one; it is dropped, and next gets its own answer.
  auto answer = Call("next");
  ASSERT_TRUE(answer.has_value()) << error_;
  EXPECT_EQ((*answer)["result"]["op"], "next");
}

// Requests sent together: every answer lands in its request's place, whatever comes between;
// a connection that breaks before the last answer leaves that one empty and says why.
TEST_F(LineConnectionTest, RequestsSentTogetherGetTheirOwnAnswers) {
  FakeServer server([](int fd, const json& request) {
    if (request["op"] == "last") {
      WriteAll(fd, "{\"id\": ");
      return false;
    }
    // An event comes before every answer, so answers arrive interleaved with events.
    WriteAll(fd, "{\"event\": \"key\", \"code\": 2}\n");
    WriteAll(fd, Answer(request, {{"op", request["op"]}}));
    return true;
  });
  Connect(server);
  const auto answers = connection_.CallAll({{{"service", "var"}, {"op", "one"}},
                                            {{"service", "var"}, {"op", "two"}},
                                            {{"service", "var"}, {"op", "three"}}},
                                           milliseconds(2000), &error_);
  const char* const ops[] = {"one", "two", "three"};
  ASSERT_EQ(answers.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(answers[i].has_value()) << i << " " << error_;
    EXPECT_EQ((*answers[i])["result"]["op"], ops[i]);
  }
  EXPECT_TRUE(connection_.HasEvents());
  // four is answered, while last gets half a line before the server hangs up.
  const auto broken = connection_.CallAll(
      {{{"service", "var"}, {"op", "four"}}, {{"service", "var"}, {"op", "last"}}},
      milliseconds(2000), &error_);
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_TRUE(broken[0].has_value());
  // The answer that came before the break is kept; only the missing one is empty.
  EXPECT_FALSE(broken[1].has_value());
  EXPECT_EQ(error_, "the controller closed the connection");
}

TEST_F(LineConnectionTest, NobodyListening) {
  std::string reason;
  EXPECT_FALSE(connection_.Connect(test::DeadLoopbackAddress(), milliseconds(1000), &reason));
  EXPECT_TRUE(reason.starts_with("cannot connect to 127.0.0.1:")) << reason;
  // An address that does not parse fails before any connect.
  EXPECT_FALSE(connection_.Connect("nonsense", milliseconds(1000), &reason));
  EXPECT_TRUE(Contains(reason, "malformed controller address")) << reason;
  // After the failed connects, a call fails without sending.
  EXPECT_FALSE(Call("show").has_value());
  EXPECT_EQ(error_, "not connected to the controller");
}

}  // namespace
}  // namespace velmora
