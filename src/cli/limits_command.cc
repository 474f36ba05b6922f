// velmora-cli limits record|set|reset [--seconds S] [--axes LIST] --controller [ADDR]: the
// software limit adaptation from a script. record watches the actual axis positions for S
// seconds and prints each axis's range; set does the same and then sets the chosen axes'
// switches to that range widened by 5 degrees; reset writes the saved limits back. Every verb
// first saves the present limits in softend.ini when it does not hold them yet.
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "base/paths.h"
#include "cli/cli_controller.h"
#include "cli/cli_session.h"
#include "cli/subcommands.h"
#include "commands/softlimits/axis_watch.h"
#include "commands/softlimits/limit_adaptation.h"
#include "controller/zintra_comm.h"
#include "geometry/position_text.h"

namespace velmora::cli {

SubcommandRun SetUpLimits(CLI::App& app) {
  struct Options {
    std::string verb;
    double seconds = 10;
    std::vector<int> axes;
  };
  auto options = std::make_shared<Options>();
  app.add_option("VERB", options->verb, "record, set or reset")
      ->required()
      ->check(CLI::IsMember({"record", "set", "reset"}));
  app.add_option("--seconds", options->seconds,
                 "how long record and set watch the axes (default 10)")
      ->check(CLI::Range(0.0, 3600.0));
  app.add_option("--axes", options->axes, "the axes set changes, 1 to 6 (default: all)")
      ->delimiter(',')
      ->check(CLI::Range(1, 6));
  return [options](CliSession& session) {
    cZintraComm* client = session.context.zintra;
    if (!ControllerConnected(session.context) || session.owner == nullptr) {
      session.err << "limits: needs --controller\n";
      return kExitUsage;
    }
    LimitAdaptationState state;
    LimitPanel panel;
    ZintraAxisWatch watch(client);
    session.owner->SetInfoResult = [&](const std::string& text) {
      if (text.starts_with("$AXIS_ACT=")) AxisPositionUpdate(state, text, &panel);
    };
    StartLimitAdaptation(state, &watch, ProgramFile("softend.ini"), session.context, &panel);
    velmora::Outcome outcome;
    if (options->verb == "reset") {
      outcome = ResetSoftLimits(state, session.context, &panel);
    } else {
      const auto end = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<int64_t>(options->seconds * 1000));
      while (std::chrono::steady_clock::now() < end) {
        client->ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      client->ProcessEvents();
      for (size_t i = 0; i < 6; ++i) {
        session.out << "A" << i + 1 << ' ' << FormatNumber(state.minimum[i]) << ' '
                    << FormatNumber(state.maximum[i]) << '\n';
      }
      if (options->verb == "set") {
        if (!options->axes.empty()) {
          const std::set<int> chosen(options->axes.begin(), options->axes.end());
          for (size_t i = 0; i < 6; ++i)
            state.checked[i] = chosen.contains(static_cast<int>(i) + 1);
        }
        outcome = SetSoftLimits(state, session.context, &panel);
      }
    }
    EndLimitAdaptation(state, &watch, session.context);
    session.owner->SetInfoResult = nullptr;
    return outcome.ok() ? kExitOk : kExitRefused;
  };
}

}  // namespace velmora::cli
