/*
 * Turns the words of the ctl subcommand into one request to a running simulator. The first word
 * picks a Verb from a fixed table, and that verb's build function checks the remaining words and
 * fills the request's op and args. RunCtlCommand then connects with a LineConnection, sends
 * {"service":"ctl","op":...,"args":...}, and prints either the result or the error record. The
 * outcome becomes exit code 0, 1 or 2. The usage text is built from the same table, so its lines
 * come in the map's order, which is sorted by verb name.
 */
#include "sim/ctl_command.h"

#include <charconv>
#include <functional>
#include <map>
#include <ostream>

#include "controller/line_connection.h"
#include "controller/protocol.h"

namespace velmora::sim {
namespace {

using nlohmann::json;

// Accepts only a whole decimal integer, because from_chars must consume every character. "12x" and
// "" fail, a leading "+" fails, and "-5" passes; a value outside int's range also fails.
bool Integer(const std::string& text, int* value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size();
}

struct Verb {
  // The exact word count the verb needs. 0 means RunCtlCommand does not check the count and build
  // decides instead, as for fault, run, trace, teach and state.
  size_t arguments;  // words after the verb
  std::string usage;
  // Builds the request's op and args; false for malformed arguments.
  std::function<bool(const std::vector<std::string>& a, std::string* op, json* args)> build;
};

// Built once on first use as a function-local static, so Usage and RunCtlCommand read the same
// table.
const std::map<std::string, Verb>& Verbs() {
  static const std::map<std::string, Verb> verbs = {
      {"set",
       {2, "set NAME VALUE",
        [](const auto& a, std::string* op, json* args) {
          *op = "set";
          *args = {{"name", wire::Text(a[0])}, {"value", wire::Text(a[1])}};
          return true;
        }}},
      {"show",
       {1, "show NAME",
        [](const auto& a, std::string* op, json* args) {
          *op = "show";
          *args = {{"name", wire::Text(a[0])}};
          return true;
        }}},
      {"key",
       {1, "key CODE",
        [](const auto& a, std::string* op, json* args) {
          int code = 0;
          *op = "key";
          *args = {{"code", code}};
          // args already holds code 0, but a malformed word returns false, so the caller prints
          // usage and sends nothing.
          if (!Integer(a[0], &code)) return false;
          (*args)["code"] = code;
          return true;
        }}},
      {"message",
       {1, "message TEXT",
        [](const auto& a, std::string* op, json* args) {
          *op = "message";
          *args = {{"text", wire::Text(a[0])}};
          return true;
        }}},
      {"fault",
       {0, "fault delay MS | fault fail N | fault drop | fault clear",
        [](const auto& a, std::string* op, json* args) {
          *op = "fault";
          // "drop" and "clear" take no value, while "delay" and "fail" need exactly one integer.
          // For example, "fault delay 250" gives {"kind":"delay","value":250}, and "fault delay"
          // or "fault drop 3" return false.
          if (a.size() == 1 && (a[0] == "drop" || a[0] == "clear")) {
            *args = {{"kind", a[0]}};
            return true;
          }
          int value = 0;
          if (a.size() != 2 || (a[0] != "delay" && a[0] != "fail") || !Integer(a[1], &value))
            return false;
          *args = {{"kind", a[0]}, {"value", value}};
          return true;
        }}},
      {"run",
       {0, "run",
        [](const auto& a, std::string* op, json* args) {
          *op = "run";
          *args = json::object();
          return a.empty();
        }}},
      {"trace",
       {0, "trace",
        [](const auto& a, std::string* op, json* args) {
          *op = "trace";
          *args = json::object();
          return a.empty();
        }}},
      {"move",
       {1, "move POSE",
        [](const auto& a, std::string* op, json* args) {
          *op = "move";
          *args = {{"pose", wire::Text(a[0])}};
          return true;
        }}},
      {"teach",
       {0, "teach PTP|LIN [POSE] [fold TEXT | line N] [tool N] [base N]",
        [](const auto& a, std::string* op, json* args) {
          *op = "teach";
          if (a.empty()) return false;
          *args = {{"kind", wire::Text(a[0])}};
          size_t i = 1;
          if (i < a.size() && a[i].starts_with("{")) (*args)["pose"] = wire::Text(a[i++]);
          for (; i + 1 < a.size(); i += 2) {
            int number = 0;
            if (a[i] == "fold") {
              (*args)["fold"] = wire::Text(a[i + 1]);
            } else if ((a[i] == "line" || a[i] == "tool" || a[i] == "base") &&
                       Integer(a[i + 1], &number)) {
              (*args)[a[i]] = number;
            } else {
              return false;
            }
          }
          return i == a.size();
        }}},
      {"state",
       {0, "state",
        [](const auto& a, std::string* op, json* args) {
          *op = "state";
          *args = json::object();
          return a.empty();
        }}},
  };
  return verbs;
}

void Usage(std::ostream& err) {
  err << "usage: zevo_hmi_sim ctl ADDR";
  for (const auto& [name, verb] : Verbs()) err << "\n  " << verb.usage;
  err << "\n";
}

}  // namespace

int RunCtlCommand(const std::string& address, const std::vector<std::string>& words,
                  std::ostream& out, std::ostream& err) {
  if (words.empty()) {
    Usage(err);
    return 2;
  }
  auto verb = Verbs().find(words[0]);
  // The verb's own words without the verb, so "set A 1" gives {"A","1"}.
  std::vector<std::string> rest(words.begin() + 1, words.end());
  std::string op;
  json args;
  // The verb must exist, match its count when it declares one, and pass its build check. Any
  // failure prints usage and returns 2 before a connection is tried.
  if (verb == Verbs().end() ||
      (verb->second.arguments > 0 && rest.size() != verb->second.arguments) ||
      !verb->second.build(rest, &op, &args)) {
    Usage(err);
    return 2;
  }
  LineConnection connection;
  std::string reason;
  // The connection may take up to 5 seconds, and the call then gets 10 seconds for its answer.
  if (!connection.Connect(address, std::chrono::seconds(5), &reason)) {
    err << "zevo_hmi_sim ctl: " << reason << "\n";
    return 1;
  }
  auto answer = connection.Call({{"service", "ctl"}, {"op", op}, {"args", args}},
                                std::chrono::seconds(10), &reason);
  if (!answer) {
    err << "zevo_hmi_sim ctl: " << reason << "\n";
    return 1;
  }
  // An answer with an "error" member counts as refused, even when it also has a "result".
  if (auto error = answer->find("error"); error != answer->end()) {
    err << "zevo_hmi_sim ctl: " << ErrorRecordText(wire::ErrorRecordFromJson(*error)) << "\n";
    return 1;
  }
  // A missing result reads as an empty object, so every verb other than show, state and trace
  // prints "ok" whatever comes back.
  const json result = answer->value("result", json::object());
  if (op == "show") {
    out << wire::TextOf(result.value("value", json())) << "\n";
  } else if (op == "state" || op == "trace") {
    out << result.dump(2) << "\n";
  } else {
    out << "ok\n";
  }
  return 0;
}

}  // namespace velmora::sim
