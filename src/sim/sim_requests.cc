/*
 * Turns one parsed request (a service, an operation and a JSON argument object) into a call on the
 * simulated controller, the connection's session state or the server's shared fault state.
 * HandleRequest treats "create" on a known service as opening that service for the connection. For
 * any other operation it looks the (service, op) pair up in a fixed handler table, and it refuses
 * every service but "ctl" that the connection has not created. Handlers read their arguments
 * through Text, Number and Flag, call the controller and fill the result. On failure they return
 * false with the error set, and the caller turns that error into the answer.
 */
#include "sim/sim_requests.h"

#include "controller/base64.h"
#include "controller/protocol.h"

namespace velmora::sim {
namespace {

using nlohmann::json;
using Handler = bool (*)(RequestContext&, const json&, json*, SimError*);

// Every missing or malformed argument gets this one error shape; params carries the argument's
// name so the client can tell which one was wrong.
SimError BadArgument(const char* name) {
  return MakeError(ErrorNo::kBadRequest, "BAD_ARGUMENT", "missing or malformed argument", {name});
}

// Only a JSON string is accepted; it passes through wire::TextOf before the handler sees it.
bool Text(const json& args, const char* name, std::string* out, SimError* error) {
  auto it = args.find(name);
  if (it == args.end() || !it->is_string()) {
    *error = BadArgument(name);
    return false;
  }
  *out = wire::TextOf(*it);
  return true;
}

// Only JSON integers are accepted, and the range is checked as int64 before narrowing, so
// 2147483648 is refused instead of wrapping to a negative int.
bool Number(const json& args, const char* name, int* out, SimError* error) {
  auto it = args.find(name);
  if (it == args.end() || !it->is_number_integer() || it->get<int64_t>() < INT32_MIN ||
      it->get<int64_t>() > INT32_MAX) {
    *error = BadArgument(name);
    return false;
  }
  *out = it->get<int>();
  return true;
}

// Never fails: an absent, non-boolean or false value all give false. It always returns true, which
// is why SelectSelect ignores the result.
bool Flag(const json& args, const char* name, bool* out) {
  auto it = args.find(name);
  *out = it != args.end() && it->is_boolean() && it->get<bool>();
  return true;
}

// Also serves "ctl show" through CtlShow; the shown text is wrapped by wire::Text for the wire.
bool VarShow(RequestContext& c, const json& args, json* result, SimError* error) {
  std::string name, value;
  if (!Text(args, "name", &name, error) || !c.controller.ShowVar(name, &value, error)) return false;
  *result = {{"value", wire::Text(value)}};
  return true;
}

// Unprivileged, so write-protected system variables are refused here; CtlSet is the privileged
// path.
bool VarSet(RequestContext& c, const json& args, json*, SimError* error) {
  std::string name, value;
  return Text(args, "name", &name, error) && Text(args, "value", &value, error) &&
         c.controller.SetVar(name, value, false, error);
}

// The answer always carries an empty "data" array next to the names.
bool FileList(RequestContext& c, const json& args, json* result, SimError* error) {
  std::string path;
  std::vector<std::string> names;
  if (!Text(args, "path", &path, error) || !c.controller.cell().List(path, &names, error))
    return false;
  json list = json::array();
  for (const auto& name : names) list.push_back(wire::Text(name));
  *result = {{"names", list}, {"data", json::array()}};
  return true;
}

bool FileResolve(RequestContext& c, const json& args, json* result, SimError* error) {
  std::string name, path;
  if (!Text(args, "name", &name, error) || !c.controller.cell().Resolve(name, &path, error))
    return false;
  *result = {{"path", wire::Text(path)}};
  return true;
}

// File bytes may be binary, so they travel base64-encoded.
bool FileRead(RequestContext& c, const json& args, json* result, SimError* error) {
  std::string path, bytes;
  if (!Text(args, "path", &path, error) || !c.controller.cell().Read(path, &bytes, error))
    return false;
  *result = {{"data", Base64Encode(bytes)}};
  return true;
}

bool FileWrite(RequestContext& c, const json& args, json*, SimError* error) {
  std::string path, data;
  if (!Text(args, "path", &path, error) || !Text(args, "data", &data, error)) return false;
  // Undecodable data is rejected before any file check, so nothing is written.
  auto bytes = Base64Decode(data);
  if (!bytes) {
    *error = BadArgument("data");
    return false;
  }
  // The selected-program check comes before the write. FilesChanged afterwards makes the
  // controller look its data lists up again instead of trusting locations found earlier.
  if (!c.controller.CheckFileChange(path, error) || !c.controller.cell().Write(path, *bytes, error))
    return false;
  c.controller.FilesChanged();
  return true;
}

bool FileDelete(RequestContext& c, const json& args, json*, SimError* error) {
  std::string path;
  // Same order as FileWrite: refuse files of a selected program, delete, then drop the cached data
  // list locations.
  if (!Text(args, "path", &path, error) || !c.controller.CheckFileChange(path, error) ||
      !c.controller.cell().Delete(path, error))
    return false;
  c.controller.FilesChanged();
  return true;
}

bool SelectStop(RequestContext& c, const json& args, json*, SimError* error) {
  int level = 0;
  // The level is required; whether it names a real interpreter level is left to the controller.
  return Number(args, "level", &level, error) && c.controller.Stop(level, error);
}

bool SelectCancel(RequestContext& c, const json& args, json*, SimError* error) {
  int level = 0;
  return Number(args, "level", &level, error) && c.controller.Cancel(level, error);
}

bool SelectSelect(RequestContext& c, const json& args, json*, SimError* error) {
  std::string name, param;
  int level = 1;
  bool implicit_cancel = false;
  // Although level starts at 1, Number fails when "level" is absent, so the default is never used.
  // "param" is optional, but a present non-string param fails the request.
  if (!Text(args, "name", &name, error) || !Number(args, "level", &level, error)) return false;
  if (args.contains("param") && !Text(args, "param", &param, error)) return false;
  Flag(args, "implicit_cancel", &implicit_cancel);
  return c.controller.Select(name, param, implicit_cancel, level, error);
}

bool IoRestart(RequestContext& c, const json& args, json*, SimError* error) {
  int type = 0, bus = 0, arg = 0;
  return Number(args, "type", &type, error) && Number(args, "bus", &bus, error) &&
         Number(args, "arg", &arg, error) && c.controller.IoRestart(type, bus, arg, error);
}

bool InfoStart(RequestContext& c, const json& args, json*, SimError* error) {
  int id = 0;
  std::string name;
  if (!Number(args, "nID", &id, error) || !Text(args, "name", &name, error)) return false;
  // The current value is read once into watch.last. OnTick then sends an event only when the shown
  // value changes, not for the value at registration.
  InfoWatch watch{name, ""};
  SimError unreadable;
  // A failed read is ignored, which leaves last empty; registering an id already in use replaces
  // the earlier watch.
  c.controller.ShowVar(name, &watch.last, &unreadable);
  c.session.infos[id] = std::move(watch);
  return true;
}

bool InfoStop(RequestContext& c, const json& args, json*, SimError* error) {
  int id = 0;
  if (!Number(args, "nID", &id, error)) return false;
  // Stopping an id that is not registered is an error, not a no-op.
  if (c.session.infos.erase(id) == 0) {
    *error = MakeError(ErrorNo::kBadRequest, "INFO_UNKNOWN", "no such registration",
                       {std::to_string(id)});
    return false;
  }
  return true;
}

bool MessageConfirmAll(RequestContext& c, const json&, json*, SimError*) {
  c.controller.ConfirmAll();
  return true;
}

bool CtlSet(RequestContext& c, const json& args, json*, SimError* error) {
  std::string name, value;
  return Text(args, "name", &name, error) && Text(args, "value", &value, error) &&
         c.controller.SetVar(name, value, true, error);
}

bool CtlKey(RequestContext& c, const json& args, json*, SimError* error) {
  int code = 0;
  if (!Number(args, "code", &code, error)) return false;
  // Sent to every open connection (not only message-service ones); no controller state changes.
  c.broadcast({{"event", "key"}, {"code", code}}, false);
  return true;
}

bool CtlMessage(RequestContext& c, const json& args, json* result, SimError* error) {
  // The message window keeps what is not confirmed; both its size and each text are bounded.
  constexpr size_t kMaxMessageBytes = 4096;
  constexpr size_t kMaxPendingMessages = 256;
  std::string text;
  if (!Text(args, "text", &text, error)) return false;
  // The limit applies to the text after wire::TextOf, measured in bytes: a 4097-byte text is
  // refused.
  if (text.size() > kMaxMessageBytes) {
    *error = MakeError(ErrorNo::kTooLarge, "MESSAGE_TOO_LARGE",
                       "a message holds at most " + std::to_string(kMaxMessageBytes) + " bytes");
    return false;
  }
  if (c.controller.messages().size() >= kMaxPendingMessages) {
    *error = MakeError(ErrorNo::kBusy, "TOO_MANY_MESSAGES",
                       "the message window holds " + std::to_string(kMaxPendingMessages) +
                           " messages; confirm them first");
    return false;
  }
  // The new record goes to connections that created the "message" service, and its handle is
  // returned to the caller.
  ServerErrorRecord record = c.controller.AddMessage(text);
  c.broadcast({{"event", "message"}, {"message", wire::ToJson(record)}}, true);
  *result = {{"handle", record.nMessageHandle}};
  return true;
}

bool CtlFault(RequestContext& c, const json& args, json*, SimError* error) {
  std::string kind;
  if (!Text(args, "kind", &kind, error)) return false;
  int value = 0;
  if (kind == "delay" || kind == "fail") {
    // "delay" (milliseconds added before each answer) and "fail" (number of next calls to fail)
    // both take a value in [0, 600000]; "ctl" requests are never affected by either.
    if (!Number(args, "value", &value, error)) return false;
    if (value < 0 || value > 600000) {
      *error = BadArgument("value");
      return false;
    }
    (kind == "delay" ? c.faults.delay_ms : c.faults.fail) = value;
    return true;
  }
  if (kind == "drop") {
    // Only the next faultable request is affected: its connection is closed without an answer.
    c.faults.drop = true;
    return true;
  }
  if (kind == "clear") {
    c.faults = FaultState{};
    return true;
  }
  *error = BadArgument("kind");
  return false;
}

bool CtlState(RequestContext& c, const json&, json* result, SimError*) {
  *result = c.controller.State();
  (*result)["faults"] = {
      {"delay", c.faults.delay_ms}, {"fail", c.faults.fail}, {"drop", c.faults.drop}};
  return true;
}

bool CtlRun(RequestContext& c, const json&, json*, SimError* error) {
  return c.controller.Run(error);
}

bool CtlTrace(RequestContext& c, const json&, json* result, SimError*) {
  *result = c.controller.Trace();
  return true;
}

bool CtlMove(RequestContext& c, const json& args, json*, SimError* error) {
  std::string pose;
  return Text(args, "pose", &pose, error) && c.controller.Move(pose, error);
}

// teach: kind, and optionally pose, fold, line, tool (default 1) and base (default 0).
bool CtlTeach(RequestContext& c, const json& args, json*, SimError* error) {
  TaughtMotion motion;
  TeachPlace place;
  std::string pose;
  if (!Text(args, "kind", &motion.kind, error)) return false;
  // Optional arguments are read only when present, but a present one of the wrong type fails the
  // whole request; absent ones keep the defaults of TaughtMotion and TeachPlace.
  if (args.contains("pose") && !Text(args, "pose", &pose, error)) return false;
  if (args.contains("fold") && !Text(args, "fold", &place.fold, error)) return false;
  if (args.contains("line") && !Number(args, "line", &place.line, error)) return false;
  if (args.contains("tool") && !Number(args, "tool", &motion.tool, error)) return false;
  if (args.contains("base") && !Number(args, "base", &motion.base, error)) return false;
  return c.controller.Teach(motion, pose, place, error);
}

bool CtlShow(RequestContext& c, const json& args, json* result, SimError* error) {
  return VarShow(c, args, result, error);
}

// Built once, on first use; keyed by (service, op), so the same op name can mean different
// handlers for different services.
const std::map<std::pair<std::string, std::string>, Handler>& Handlers() {
  static const std::map<std::pair<std::string, std::string>, Handler> table = {
      {{"var", "show"}, VarShow},
      {{"var", "set"}, VarSet},
      {{"file", "list"}, FileList},
      {{"file", "resolve"}, FileResolve},
      {{"file", "read"}, FileRead},
      {{"file", "write"}, FileWrite},
      {{"file", "delete"}, FileDelete},
      {{"select", "stop"}, SelectStop},
      {{"select", "cancel"}, SelectCancel},
      {{"select", "select"}, SelectSelect},
      {{"io", "restart"}, IoRestart},
      {{"info", "start"}, InfoStart},
      {{"info", "stop"}, InfoStop},
      {{"message", "confirm_all"}, MessageConfirmAll},
      {{"ctl", "set"}, CtlSet},
      {{"ctl", "show"}, CtlShow},
      {{"ctl", "key"}, CtlKey},
      {{"ctl", "message"}, CtlMessage},
      {{"ctl", "fault"}, CtlFault},
      {{"ctl", "state"}, CtlState},
      {{"ctl", "run"}, CtlRun},
      {{"ctl", "trace"}, CtlTrace},
      {{"ctl", "move"}, CtlMove},
      {{"ctl", "teach"}, CtlTeach},
  };
  return table;
}

// The services a connection may create; "ctl" is not among them because it needs no creation.
bool IsService(const std::string& service) {
  static const std::set<std::string> services = {"var", "file", "edit",   "select",
                                                 "io",  "info", "message"};
  return services.contains(service);
}

}  // namespace

bool HandleRequest(RequestContext& context, const std::string& service, const std::string& op,
                   const json& args, json* result, SimError* error) {
  *result = json::object();
  // Checked before the table: creating is accepted for any listed service and repeating it is
  // harmless, since services is a set.
  if (op == "create" && IsService(service)) {
    context.session.services.insert(service);
    return true;
  }
  auto handler = Handlers().find({service, op});
  if (handler == Handlers().end()) {
    *error = MakeError(ErrorNo::kBadRequest, "UNKNOWN_OPERATION", "unknown service or operation",
                       {service, op});
    return false;
  }
  // The lookup comes first, so an unknown pair is reported as UNKNOWN_OPERATION even on a
  // connection that created nothing.
  if (service != "ctl" && !context.session.services.contains(service)) {
    *error = MakeError(ErrorNo::kBadRequest, "SERVICE_NOT_CREATED",
                       "the service was not created on this connection", {service});
    return false;
  }
  return handler->second(context, args, result, error);
}

}  // namespace velmora::sim
