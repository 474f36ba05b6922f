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
  std::optional<json> Call(const char* op, milliseconds timeout = milliseconds(2000)) {
    return connection_.Call({{"service", "var"}, {"op", op}}, timeout, &error_);
  }
  LineConnection connection_;
  std::string error_;
};

TEST_F(LineConnectionTest, AnswersAreMatchedAndEventsQueued) {
  FakeServer server([](int fd, const json& request) {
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
  EXPECT_EQ(connection_.TakeEvent()["code"], 1);
  EXPECT_FALSE(connection_.HasEvents());
}

TEST_F(LineConnectionTest, AnswerThatIsNotJsonFailsTheCall) {
  FakeServer server([](int fd, const json&) {
    WriteAll(fd, "<html>not json</html>\n");
    return true;
  });
  Connect(server);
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
  EXPECT_FALSE(connection_.is_open());
  EXPECT_EQ(connection_.native_handle(), -1);
  EXPECT_FALSE(Call("show").has_value());
  EXPECT_EQ(error_, "the controller closed the connection");
}

TEST_F(LineConnectionTest, SilentServerTimesOutAndLateAnswersAreDropped) {
  std::atomic<int> calls{0};
  FakeServer server([&calls](int fd, const json& request) {
    if (calls++ == 0) std::this_thread::sleep_for(milliseconds(300));
    WriteAll(fd, Answer(request, {{"op", request["op"]}}));
    return true;
  });
  Connect(server);
  const auto start = Clock::now();
  EXPECT_FALSE(Call("slow", milliseconds(100)).has_value());
  EXPECT_LT(Clock::now() - start, milliseconds(280));
  EXPECT_EQ(error_, "no answer from the controller within 100 ms");
  auto answer = Call("next");
  ASSERT_TRUE(answer.has_value()) << error_;
  EXPECT_EQ((*answer)["result"]["op"], "next");
}

TEST_F(LineConnectionTest, NobodyListening) {
  std::string reason;
  EXPECT_FALSE(connection_.Connect(test::DeadLoopbackAddress(), milliseconds(1000), &reason));
  EXPECT_TRUE(reason.starts_with("cannot connect to 127.0.0.1:")) << reason;
  EXPECT_FALSE(connection_.Connect("nonsense", milliseconds(1000), &reason));
  EXPECT_TRUE(Contains(reason, "malformed controller address")) << reason;
  EXPECT_FALSE(Call("show").has_value());
  EXPECT_EQ(error_, "not connected to the controller");
}

}  // namespace
}  // namespace velmora
