// A controller that is slow, fails, drops the connection or is not there: every call ends in
// time with false and an error text, and the link recovers.
#include <netinet/in.h>
#include <sys/socket.h>

#include "base/command_env.h"
#include "base/strings.h"
#include "controller/controller_link.h"
#include "it/client_fixture.h"
#include "support/test_support.h"

namespace velmora::it {
namespace {

using std::chrono::milliseconds;

TEST_F(ClientTest, DelayBeyondTheTimeOutFailsThatCallOnly) {
  // Every answer is held back 600 ms, while the call below waits only 150 ms.
  ASSERT_EQ(sim_.Ctl({"fault", "delay", "600"}).exit_code, 0);
  std::string text = "unchanged";
  const auto start = Clock::now();
  EXPECT_FALSE(client_.ShowVar("$PRO_STATE1", text, 150));
  // Returning in under 550 ms shows the call gave up at its own limit instead of waiting for the
  // delayed answer.
  EXPECT_LT(Clock::now() - start, milliseconds(550));
  // A timed-out call leaves its output string untouched.
  EXPECT_EQ(text, "unchanged");
  EXPECT_TRUE(Contains(client_.LastErrorText(), "no answer from the controller within 150 ms"))
      << client_.LastErrorText();
  // The answer to the timed-out ShowVar may still arrive after this point. The next call must
  // match answers to its own request.
  ASSERT_EQ(sim_.Ctl({"fault", "delay", "0"}).exit_code, 0);
  // The late answer to the first call is not taken for the answer to the next.
  EXPECT_EQ(Value("$NUMSTATE"), "FALSE");
  // A delay within the time-out only slows the call down.
  ASSERT_EQ(sim_.Ctl({"fault", "delay", "100"}).exit_code, 0);
  EXPECT_EQ(Value("$PRO_STATE1"), "#P_FREE");
}

TEST_F(ClientTest, InjectedFailuresHitTheNextCalls) {
  // "fail 2" fails exactly the next two calls: GetRobotDirectory and SetVar.
  ASSERT_EQ(sim_.Ctl({"fault", "fail", "2"}).exit_code, 0);
  std::string dir;
  EXPECT_FALSE(client_.GetRobotDirectory(dir));
  EXPECT_TRUE(Contains(client_.LastErrorText(), "bstrCause=INJECTED_FAULT"));
  EXPECT_TRUE(Contains(client_.LastErrorText(), "nMessage=13"));
  EXPECT_FALSE(client_.SetVar("$NUMSTATE", "TRUE"));
  // This third call succeeds and shows that the failed SetVar changed nothing.
  EXPECT_EQ(Value("$NUMSTATE"), "FALSE");
}

TEST_F(ClientTest, DroppedConnectionFailsTheCallAndTheNextOneReconnects) {
  std::string result;
  // Registers cyclic information for $AXIS_ACT; the check after the drop shows it was registered
  // again.
  ASSERT_TRUE(client_.SetInfoOn("$AXIS_ACT", result));
  const int descriptor = client_.EventDescriptor();
  // The simulator closes the client's connection.
  ASSERT_EQ(sim_.Ctl({"fault", "drop"}).exit_code, 0);
  EXPECT_FALSE(client_.SetVar("$NUMSTATE", "TRUE"));
  EXPECT_TRUE(Contains(client_.LastErrorText(), "closed the connection"))
      << client_.LastErrorText();
  // The client still counts itself connected after the failed call; the next call opens a new
  // connection.
  EXPECT_TRUE(client_.ZintraIsConnected());
  EXPECT_EQ(Value("$NUMSTATE"), "FALSE");  // the dropped write never happened
  EXPECT_GE(client_.EventDescriptor(), 0);
  (void)descriptor;
  // The cyclic information was registered again on the new connection.
  ASSERT_EQ(sim_.Ctl({"set", "$AXIS_ACT", "{A1 5.0}"}).exit_code, 0);
  // Waits until an info event for the changed value has been delivered.
  ASSERT_TRUE(EventsUntil([&] { return !infos_.empty(); }));
  EXPECT_TRUE(infos_[0].starts_with("$AXIS_ACT={E6AXIS: A1 5.0"));
}

TEST_F(ClientTest, StoppedControllerFailsEveryCallPromptly) {
  // The simulator process is stopped while the client is still set up.
  sim_.Stop();
  std::string text;
  const auto start = Clock::now();
  EXPECT_FALSE(client_.ShowVar("$PRO_STATE1", text));
  EXPECT_FALSE(client_.GetVorraxFile("PROG1.SRC", text));
  // Both failed calls together take under 2.5 s.
  EXPECT_LT(Clock::now() - start, milliseconds(2500));
  EXPECT_FALSE(client_.LastErrorText().empty());
}

TEST_F(ClientTest, ServerOffReleasesTheLinkForGood) {
  // ServerOff returns false here.
  EXPECT_FALSE(client_.ServerOff());
  EXPECT_TRUE(client_.ZintraIsConnected());  // the flag is left as it was
  std::string text;
  EXPECT_FALSE(client_.ShowVar("$PRO_STATE1", text));
  EXPECT_TRUE(Contains(client_.LastErrorText(), "released"));
  // After the release, calls fail with "released" and no event descriptor is left.
  EXPECT_EQ(client_.EventDescriptor(), -1);
}

TEST(ZintraWithoutController, NothingListeningMeansDisk) {
  ZintraOwner owner;
  cZintraComm client(test::DeadLoopbackAddress());
  // Init succeeds and the client counts itself connected before any connection is tried.
  ASSERT_TRUE(client.Init(&owner));
  EXPECT_TRUE(client.ZintraIsConnected());
  const auto start = Clock::now();
  // With nothing listening, the connect attempt fails within 2.5 s and clears the connected flag.
  EXPECT_FALSE(client.ConnectToZintra("Velmora"));
  EXPECT_LT(Clock::now() - start, milliseconds(2500));
  EXPECT_FALSE(client.ZintraIsConnected());
  std::string text;
  EXPECT_FALSE(client.ShowVar("$PRO_STATE1", text));

  CommandEnv context;
  cZintraComm other(test::DeadLoopbackAddress());
  // AttachController returns false, yet it still stores the client and a controller object whose
  // calls fail.
  EXPECT_FALSE(AttachController(context, other, &owner));
  EXPECT_EQ(context.zintra, &other);
  ASSERT_NE(context.controller, nullptr);
  EXPECT_FALSE(context.controller->ShowVar("$PRO_STATE1", text));

  cZintraComm malformed("no-port");
  // An address without a port fails Init and leaves the client unconnected.
  EXPECT_FALSE(malformed.Init(&owner));
  EXPECT_FALSE(malformed.ZintraIsConnected());
}

TEST_F(ClientTest, AttachedContextReadsUndeclaredPointsFromTheController) {
  CommandEnv context;
  cZintraComm client(sim_.address());
  ASSERT_TRUE(AttachController(context, client, &owner_));
  std::string value;
  ASSERT_NE(context.controller, nullptr);
  ASSERT_TRUE(context.controller->ShowVar("$PRO_STATE1", value));
  // The controller answers in the form "name=value", with the name included.
  EXPECT_EQ(value, "$PRO_STATE1=#P_FREE");
  EXPECT_FALSE(context.controller->ShowVar("NO_SUCH_POINT", value));
  // Detaching clears both pointers in the context.
  DetachController(context);
  EXPECT_EQ(context.zintra, nullptr);
  EXPECT_EQ(context.controller, nullptr);
}

}  // namespace
}  // namespace velmora::it
