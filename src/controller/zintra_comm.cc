/*
 * Implements the controller client over a LineConnection. Init only checks the address, and
 * ConnectToZintra opens the socket and runs a handshake that creates each service. Every operation
 * then goes through Request: EnsureLink reconnects if the socket has closed, one call is made, and
 * Result turns the answer into a result object or a stored error. Failures never throw; they land
 * in last_error_, last_reason_ and last_cause_ for the caller to read after a false return. Info
 * registrations are kept so a reconnect can restart them, and ProcessEvents polls the socket and
 * hands queued events to the owner's callbacks.
 */
#include "controller/zintra_comm.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "base/environment.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "controller/base64.h"
#include "controller/protocol.h"
#include "controller/zintra_names.h"

namespace velmora {
namespace {

using std::chrono::milliseconds;

// Handshake sends "create" to each of these in order and stops at the first refusal.
constexpr const char* kServices[] = {"var", "file", "edit", "select", "io", "info", "message"};
constexpr int kControlLevel = 0;
constexpr int kRobotLevel = 1;
// Sent unchanged as the flags of every file read and write.
constexpr int kCopyFlags = 4160;
constexpr milliseconds kConnectTimeout{2000};
constexpr milliseconds kDefaultTimeout{3000};

// A value of zero or below selects the fallback, so -1 gives 3000 ms.
milliseconds Timeout(int64_t value, milliseconds fallback = kDefaultTimeout) {
  return value > 0 ? milliseconds(value) : fallback;
}

// The short reason of an error record: the controller's text and cause, and what it concerned.
std::string ErrorReason(const ServerErrorRecord& record) {
  // With bstrDBMessage "not found", cause "E1" and params {"", "a.src"}, the result is "not found
  // (E1): a.src". Empty params are skipped. Without a message, only the cause is returned.
  if (record.bstrDBMessage.empty()) return record.bstrCause;
  std::string reason = record.bstrDBMessage;
  if (!record.bstrCause.empty()) reason += " (" + record.bstrCause + ")";
  std::string params;
  for (const auto& param : record.varParams) {
    if (param.empty()) continue;
    params += (params.empty() ? ": " : ", ") + param;
  }
  return reason + params;
}

// Works on a copy and returns whatever ExtractFileName leaves in it; its return value is not
// checked.
std::string BareName(const std::string& name) {
  std::string bare = name;
  ExtractFileName(bare);
  return bare;
}

}  // namespace

// A controller address from the environment overrides the default.
std::string ControllerAddress() {
  const std::string address = CurrentEnvironment().controller;
  return address.empty() ? std::string(wire::kDefaultAddress) : address;
}

// Goes through the owning client with the default 3-second time-out.
bool ZintraFileService::ResolveModuleName(std::string_view short_name, std::string* full_path) {
  return client_->Resolve(short_name, full_path, kDefaultTimeout);
}

cZintraComm::cZintraComm(std::string address) : address_(std::move(address)) {}

cZintraComm::~cZintraComm() {
  ServerOff();
}

// Sends no network traffic; it only checks that the address splits into host and port. connected_
// mirrors that check until ConnectToZintra runs.
bool cZintraComm::Init(ZintraOwner* oParent) {
  if (oParent == nullptr) return false;
  owner_ = oParent;
  registrations_.clear();
  std::string host;
  uint16_t port = 0;
  initialised_ = wire::SplitAddress(address_, &host, &port);
  connected_ = initialised_;
  if (!initialised_)
    StoreLocalError("malformed controller address \"" + address_ + "\" (expected host:port)",
                    address_);
  return initialised_;
}

// released_ is cleared so that EnsureLink may reconnect later. linked_ records a successful
// connection, which EnsureLink requires before it reconnects by itself. The handshake runs only if
// the socket opened.
bool cZintraComm::ConnectToZintra(std::string_view sConnectName, int16_t /*nC_Mode*/) {
  connect_name_ = std::string(sConnectName);
  released_ = false;
  std::string reason;
  connected_ = connection_.Connect(address_, kConnectTimeout, &reason) &&
               Handshake(kConnectTimeout, &reason);
  linked_ = connected_;
  if (!connected_) {
    connection_.Close();
    StoreLocalError(reason, address_);
  }
  return connected_;
}

bool cZintraComm::Handshake(milliseconds timeout, std::string* reason) {
  for (const char* service : kServices) {
    // Call adds the id. On a time-out or broken link it writes its reason directly into *reason.
    auto answer = connection_.Call(
        {{"service", service}, {"op", "create"}, {"args", {{"client", wire::Text(connect_name_)}}}},
        timeout, reason);
    // An answer without "result" counts as a refusal, whether it carries an error record or
    // nothing.
    if (!answer || !answer->contains("result")) {
      if (!answer) return false;
      const auto error = answer->find("error");
      const std::string why =
          error == answer->end() ? "" : ": " + ErrorReason(wire::ErrorRecordFromJson(*error));
      // An answer without id: the controller refused the connection itself.
      *reason = answer->value("id", json()).is_null()
                    ? "the controller refused the connection" + why
                    : "the controller refused the service " + std::string(service) + why;
      return false;
    }
  }
  return true;
}

// released_ stops EnsureLink from reconnecting until ConnectToZintra is called again. The return
// value is always false.
bool cZintraComm::ServerOff() {
  released_ = true;
  connection_.Close();
  return false;
}

// Reconnects only when a link existed before and was not released. The wait is capped by the
// connect time-out, so a 70000 ms request allows 2000 ms to reconnect.
bool cZintraComm::EnsureLink(milliseconds timeout, std::string* reason) {
  if (connection_.is_open()) return true;
  if (!linked_ || released_) {
    *reason = released_ ? "the controller link was released" : "not connected to the controller";
    return false;
  }
  auto wait = std::min(timeout, kConnectTimeout);
  std::string broken;
  if (!connection_.Connect(address_, wait, &broken) || !Handshake(wait, &broken)) {
    connection_.Close();
    *reason = broken;
    return false;
  }
  // Restarts every registered info under its existing number. Answers to these calls are not
  // checked, and their failures do not change the returned true.
  for (const auto& [name, reg] : registrations_) {
    connection_.Call(
        {{"service", "info"},
         {"op", "start"},
         {"args", {{"nID", std::stoi(reg.m_nID)}, {"name", wire::Text(name)}, {"interval", 200}}}},
        wait, &broken);
  }
  return true;
}

// When the link cannot be restored, answer stays empty and the link's reason reaches Result.
std::optional<nlohmann::json> cZintraComm::Request(std::string_view service, std::string_view op,
                                                   json args, milliseconds timeout,
                                                   bool store_error) {
  std::string reason;
  std::optional<json> answer;
  if (EnsureLink(timeout, &reason)) {
    answer = connection_.Call({{"service", service}, {"op", op}, {"args", std::move(args)}},
                              timeout, &reason);
  }
  return Result(std::move(answer), std::move(reason), service, op, store_error);
}

// There are three outcomes. A "result" object is returned. An "error" record is stored as sent.
// Anything else, including no answer at all, stores a local record whose params are the service
// and op. With store_error false, the previous error stays in place.
std::optional<nlohmann::json> cZintraComm::Result(std::optional<json> answer, std::string reason,
                                                  std::string_view service, std::string_view op,
                                                  bool store_error) {
  if (answer) {
    if (auto result = answer->find("result"); result != answer->end()) {
      if (result->is_object()) return *result;
      reason = "the controller's result is not an object";
    } else if (auto error = answer->find("error"); error != answer->end()) {
      if (store_error) StoreLastError(wire::ErrorRecordFromJson(*error));
      return std::nullopt;
    } else {
      reason = "the controller's answer has neither result nor error";
    }
  }
  if (store_error) {
    ServerErrorRecord record;
    record.eMessageType = MELD_Q;
    record.bstrDBModule = "ZintraLink";
    record.bstrCause = reason;
    record.varParams = {std::string(service), std::string(op)};
    StoreLastError(record);
  }
  return std::nullopt;
}

void cZintraComm::StoreLastError(const ServerErrorRecord& record) {
  // ZintraError later reads its number from this text.
  last_error_ = ErrorRecordText(record);
  last_reason_ = ErrorReason(record);
  last_cause_ = record.bstrCause;
}

bool cZintraComm::ResultText(const json& result, const char* key, std::string* text) {
  if (wire::TextField(result, key, text)) return true;
  StoreLocalError("the controller's answer has no text \"" + std::string(key) + "\"", key);
  return false;
}

void cZintraComm::StoreLocalError(std::string cause, std::string path) {
  ServerErrorRecord record;
  record.eMessageType = MELD_Q;
  record.bstrDBModule = "ZintraLink";
  record.bstrCause = std::move(cause);
  record.varParams = {std::move(path)};
  StoreLastError(record);
}

// Returns the number read from the stored error text of the last failure.
int32_t cZintraComm::ZintraError() const {
  return static_cast<int32_t>(ReadNumber(last_error_));
}

bool cZintraComm::SetVar(std::string_view strVarName, const std::string& strNewValue) {
  return Request("var", "set",
                 {{"name", wire::Text(strVarName)}, {"value", wire::Text(strNewValue)}},
                 kDefaultTimeout)
      .has_value();
}

// All writes share one round trip through CallAll. If the link cannot be restored, every answer
// stays nullopt and each write is judged with the same reason. Because Result stores on every
// failure, the error left behind is that of the last failed write.
std::vector<bool> cZintraComm::SetVars(const std::vector<VarWrite>& writes) {
  std::vector<bool> taken(writes.size(), false);
  std::string reason;
  std::vector<std::optional<json>> answers(writes.size());
  if (EnsureLink(kDefaultTimeout, &reason)) {
    std::vector<json> requests;
    requests.reserve(writes.size());
    for (const VarWrite& write : writes) {
      requests.push_back(
          {{"service", "var"},
           {"op", "set"},
           {"args", {{"name", wire::Text(write.name)}, {"value", wire::Text(write.value)}}}});
    }
    answers = connection_.CallAll(std::move(requests), kDefaultTimeout, &reason);
  }
  for (size_t i = 0; i < writes.size(); ++i)
    taken[i] = Result(std::move(answers[i]), reason, "var", "set", true).has_value();
  return taken;
}

bool cZintraComm::ShowVar(std::string_view strVarName, std::string& strVarValue, int32_t vTimeOut) {
  auto result = Request("var", "show", {{"name", wire::Text(strVarName)}}, Timeout(vTimeOut));
  std::string value;
  if (!result || !ResultText(*result, "value", &value)) return false;
  // The result has the form name=value, for example "$OV_PRO=100".
  strVarValue = std::string(strVarName) + "=" + value;
  return true;
}

// A name that is already registered returns true at once and leaves sResult unchanged. Otherwise a
// new number is allocated and recorded before "info start" is sent, then the current value is read
// with "var show".
bool cZintraComm::SetInfoOn(const std::string& sVariableName, std::string& sResult,
                            int32_t vTimeOut) {
  if (registrations_.contains(sVariableName)) return true;
  const int32_t number = ++registration_counter_;
  registrations_[sVariableName] = {sVariableName, std::to_string(number)};
  auto timeout = Timeout(vTimeOut);
  auto started =
      Request("info", "start",
              {{"nID", number}, {"name", wire::Text(sVariableName)}, {"interval", 200}}, timeout);
  if (!started) {
    // Without the registration a second call tries again (the number stays used).
    registrations_.erase(sVariableName);
    return false;
  }
  auto value = Request("var", "show", {{"name", wire::Text(sVariableName)}}, timeout);
  return value && ResultText(*value, "value", &sResult);
}

// The local registration is dropped before the request is sent. With store_error false, a failed
// stop leaves the last error untouched, and the name can still be registered again.
bool cZintraComm::SetInfoOff(const std::string& sVariableName, int32_t vTimeOut) {
  auto found = registrations_.find(sVariableName);
  if (found == registrations_.end()) return false;
  const int number = std::stoi(found->second.m_nID);
  registrations_.erase(found);
  return Request("info", "stop", {{"nID", number}}, Timeout(vTimeOut), false).has_value();
}

// Lists "NOXA:\" followed by the mask, with a 10-second default. If any entry is not a string, the
// whole listing is refused.
bool cZintraComm::GetRobotDirectory(std::string& sDir, std::string_view vMask, int32_t vTimeOut) {
  auto result = Request(
      "file", "list",
      {{"path", wire::Text("NOXA:\\" + std::string(vMask))}, {"flags", json::array({0, 5})}},
      Timeout(vTimeOut, milliseconds(10000)));
  if (!result) return false;
  std::vector<std::string> names;
  auto list = result->find("names");
  if (list == result->end() || !list->is_array() ||
      !std::all_of(list->begin(), list->end(), [](const json& name) { return name.is_string(); })) {
    StoreLocalError("the controller's listing is not a list of names", "names");
    return false;
  }
  for (const auto& name : *list) names.push_back(wire::TextOf(name));
  sDir = FilterRobotDirectory(names);
  return true;
}

// An empty path counts as failure, without a stored error.
bool cZintraComm::Resolve(std::string_view short_name, std::string* full_path,
                          milliseconds timeout) {
  auto result = Request("file", "resolve", {{"name", wire::Text(short_name)}}, timeout);
  return result && ResultText(*result, "path", full_path) && !full_path->empty();
}

// SplitDownloadArgument derives both paths from the one argument.
bool cZintraComm::DownLoadDiskToRobot(const std::string& sFileName, int32_t vTimeOut) {
  std::string disk_path, controller_path;
  SplitDownloadArgument(sFileName, &disk_path, &controller_path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(disk_path, ec)) {
    StoreLocalError("the disk file does not exist", disk_path);
    return false;
  }
  // With an error_code, file_size returns the largest uintmax_t on failure, so a file whose size
  // cannot be read is refused as too large.
  if (std::filesystem::file_size(disk_path, ec) > wire::kMaxFileBytes) {
    StoreLocalError("the disk file is larger than the controller accepts", disk_path);
    return false;
  }
  std::string bytes = ReadTextFile(disk_path);
  return Request("file", "write",
                 {{"path", wire::Text(controller_path)},
                  {"data", Base64Encode(bytes)},
                  {"flags", kCopyFlags}},
                 Timeout(vTimeOut, milliseconds(70000)))
      .has_value();
}

// A name missing from the root listing is written as new under "NOXA:\R1\". A name already listed
// is resolved first, so it overwrites the file where it currently lives. The size check comes only
// after these round trips.
bool cZintraComm::DownLoadMemToRobot(const std::string& sFileName, const std::string& sFile,
                                     int32_t vTimeOut, bool /*bKonvert*/) {
  auto timeout = Timeout(vTimeOut, milliseconds(70000));
  const std::string bare = BareName(sFileName);
  std::string listing;
  if (!GetRobotDirectory(listing, "", vTimeOut)) return false;
  std::string destination;
  if (!Contains(listing, bare)) {
    destination = "NOXA:\\R1\\" + sFileName;
  } else if (!Resolve("/R1/" + bare, &destination, timeout)) {
    return false;
  }
  if (sFile.size() > wire::kMaxFileBytes) {
    StoreLocalError("the text is larger than the controller accepts", destination);
    return false;
  }
  return Request("file", "write",
                 {{"path", wire::Text(destination)},
                  {"data", Base64Encode(sFile)},
                  {"flags", kCopyFlags}},
                 timeout)
      .has_value();
}

bool cZintraComm::UpLoadFromRobotToDisk(const std::string& sFileName, const std::string& sPath,
                                        std::string_view /*sOptions*/, int32_t vTimeOut) {
  // The name goes under "/R1/" as given, without BareName. The base64 "data" is decoded and
  // written atomically to sPath.
  auto result =
      Request("file", "read", {{"path", wire::Text("/R1/" + sFileName)}, {"flags", kCopyFlags}},
              Timeout(vTimeOut, milliseconds(70000)));
  std::string data;
  if (!result || !ResultText(*result, "data", &data)) return false;
  auto bytes = Base64Decode(data);
  if (!bytes) {
    StoreLocalError("the controller sent file contents that are not base64", sFileName);
    return false;
  }
  if (!WriteBytesAtomically(sPath, *bytes)) {
    StoreLocalError("the disk file cannot be written", sPath);
    return false;
  }
  return true;
}

bool cZintraComm::UpLoadFromRobotToMem(const std::string& sFileName, std::string& sFile,
                                       std::string_view /*sOptions*/, int32_t vTimeOut,
                                       bool /*bKonvert*/) {
  auto timeout = Timeout(vTimeOut, milliseconds(70000));
  std::string full_path;
  if (!Resolve("/R1/" + BareName(sFileName), &full_path, timeout)) return false;
  auto result =
      Request("file", "read", {{"path", wire::Text(full_path)}, {"flags", kCopyFlags}}, timeout);
  std::string data;
  if (!result || !ResultText(*result, "data", &data)) return false;
  auto bytes = Base64Decode(data);
  if (!bytes) {
    StoreLocalError("the controller sent file contents that are not base64", full_path);
    return false;
  }
  // Appends to sFile rather than replacing it.
  sFile += *bytes;
  return true;
}

bool cZintraComm::DeleteRobotProgram(std::string& sPrgName, int32_t vTimeOut) {
  std::string bare = sPrgName;
  if (!ExtractFileName(bare)) return false;
  auto timeout = Timeout(vTimeOut, milliseconds(10000));
  std::string full_path;
  if (!Resolve("/R1/" + bare, &full_path, timeout)) return false;
  // sPrgName is replaced by the resolved path even if the delete then fails.
  sPrgName = full_path;
  return Request("file", "delete", {{"path", wire::Text(full_path)}, {"flag", true}}, timeout)
      .has_value();
}

bool cZintraComm::LevelRequest(std::string_view op, int level, milliseconds timeout) {
  return Request("select", op, {{"level", level}}, timeout).has_value();
}

bool cZintraComm::RobotLevelStop(int32_t vTimeOut) {
  return LevelRequest("stop", kRobotLevel, Timeout(vTimeOut));
}

bool cZintraComm::ControlLevelStop(int32_t vTimeOut) {
  return LevelRequest("stop", kControlLevel, Timeout(vTimeOut));
}

bool cZintraComm::SelectOnLevel(const std::string& name, std::string_view param,
                                bool implicit_cancel, int level, milliseconds timeout) {
  return Request("select", "select",
                 {{"name", wire::Text(name)},
                  {"param", wire::Text(param)},
                  {"implicit_cancel", implicit_cancel},
                  {"level", level}},
                 timeout)
      .has_value();
}

bool cZintraComm::RunControlLevel(std::string_view vPrgName, int32_t vTimeOut) {
  auto timeout = Timeout(vTimeOut);
  std::string text(vPrgName);
  // An empty name falls back to $PRO_I_O[]. ShowVar returns it as "$PRO_I_O[]=value", and that
  // whole text goes to ControlLevelProgramName.
  if (text.empty() && !ShowVar("$PRO_I_O[]", text, vTimeOut)) return false;
  return SelectOnLevel(ControlLevelProgramName(text), "", false, kControlLevel, timeout);
}

bool cZintraComm::SelectModul(std::string& strFile, std::string_view strParam, bool bImplizitCancel,
                              int32_t vTimeOut) {
  std::string bare = strFile;
  if (!ExtractFileName(bare)) return false;
  auto timeout = Timeout(vTimeOut);
  std::string full_path;
  if (!Resolve("/R1/" + bare, &full_path, timeout)) return false;
  // strFile takes the resolved path before the select, whatever its outcome.
  strFile = full_path;
  return SelectOnLevel(full_path, strParam, bImplizitCancel, kRobotLevel, timeout);
}

bool cZintraComm::CancelModul(int32_t vTimeOut) {
  // -1 selects the control level: stop it, ignoring the result, then cancel it, allowing 3000 ms
  // for each.
  if (vTimeOut == -1) {
    ControlLevelStop(3000);
    return LevelRequest("cancel", kControlLevel, kDefaultTimeout);
  }
  return LevelRequest("cancel", kRobotLevel, Timeout(vTimeOut));
}

bool cZintraComm::ConfirmAll(int32_t vTimeOut) {
  return Request("message", "confirm_all", json::object(), Timeout(vTimeOut)).has_value();
}

// Succeeds without contacting the controller.
bool cZintraComm::NoxaOk(int32_t /*vTimeOut*/) {
  return true;
}

bool cZintraComm::IO_Restart(IO_TYPE& nBus, int32_t vTimeOut) {
  return Request("io", "restart", {{"type", 12}, {"bus", static_cast<int32_t>(nBus)}, {"arg", 0}},
                 Timeout(vTimeOut))
      .has_value();
}

void cZintraComm::GetFileList(std::vector<std::string>& colFiles, std::string_view strPattern) {
  colFiles.clear();
  std::string listing;
  // On failure the list is left empty.
  if (!GetRobotDirectory(listing, "\\R1\\")) return;
  colFiles = FileListFromDirectory(listing, strPattern, false);
}

void cZintraComm::GetFileListPath_Name(std::vector<std::string>& colFiles_gu,
                                       std::string_view strPattern_gu) {
  colFiles_gu.clear();
  std::string listing;
  if (!GetRobotDirectory(listing, "\\R1\\")) return;
  colFiles_gu = FileListFromDirectory(listing, strPattern_gu, true);
}

bool cZintraComm::GetFileName_gu(std::string& sName, std::string_view Mask) {
  return ExtractFileName(sName, Mask);
}

bool cZintraComm::GetVorraxFile(const std::string& strFileName, std::string& strFileInhalt) {
  // Only the part after the first backslash names the local copy, so "R1\a.dat" becomes "a.dat".
  auto slash = strFileName.find('\\');
  std::string local_name = slash == std::string::npos ? strFileName : strFileName.substr(slash + 1);
  std::filesystem::path folder = temp_folder_.empty() ? TempFolder() : temp_folder_;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto local_path = folder / local_name;
  if (!UpLoadFromRobotToDisk(strFileName, local_path.string(), "", 15000)) return false;
  strFileInhalt = ReadTextFile(local_path);
  // Reached only after a successful upload; after a failed one, no removal is attempted.
  std::filesystem::remove(local_path, ec);  // the copy has served
  return true;
}

bool cZintraComm::PutVorraxFile(const std::string& strFileName, const std::string& strFileInhalt) {
  std::filesystem::path folder = temp_folder_.empty() ? TempFolder() : temp_folder_;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto local_path = folder / strFileName;
  if (!WriteTextFileByLines(local_path, strFileInhalt)) {
    StoreLocalError("the temporary copy cannot be written", local_path.string());
    return false;
  }
  // The temporary path is the whole argument that DownLoadDiskToRobot splits.
  const bool written = DownLoadDiskToRobot(local_path.string(), 15000);
  std::filesystem::remove(local_path, ec);  // the copy has served, whatever the outcome
  return written;
}

bool cZintraComm::IsFileSelected(std::string_view strFileName) {
  std::string answer;
  // The value is checked in its "$PRO_IP=..." form as returned by ShowVar.
  return ShowVar("$PRO_IP", answer) && ProgramIpNamesFile(answer, strFileName);
}

// Finds the registration by comparing decimal strings; an unknown number is ignored. Both
// callbacks, when set, receive "name=value".
void cZintraComm::OnSetInfo(int32_t nID, const std::string& bstrVal) {
  const std::string number = std::to_string(nID);
  for (const auto& [name, reg] : registrations_) {
    if (reg.m_nID != number) continue;
    const std::string text = reg.sVariableName + "=" + bstrVal;
    if (owner_ && owner_->SetInfoResult) owner_->SetInfoResult(text);
    if (owner_ && owner_->Zintra1_CmdMessage) owner_->Zintra1_CmdMessage(text, 0);
    return;
  }
}

void cZintraComm::OnAddMessage(const ServerErrorRecord& pMessage) {
  const std::string text = MessageRecordText(pMessage);
  if (owner_ && owner_->RobMessage) owner_->RobMessage(pMessage.eMessageType, text);
  if (owner_ && owner_->Zintra1_Message) owner_->Zintra1_Message(pMessage.eMessageType, text);
}

// Events of any other kind are ignored.
void cZintraComm::Dispatch(const json& event) {
  // An event with a field of the wrong type is dropped.
  std::string kind, value;
  int32_t number = 0;
  if (!wire::TextField(event, "event", &kind)) return;
  if (kind == "info") {
    if (wire::IntField(event, "nID", &number) && wire::TextField(event, "value", &value))
      OnSetInfo(number, value);
  } else if (kind == "message") {
    if (auto message = event.find("message"); message != event.end() && message->is_object())
      OnAddMessage(wire::ErrorRecordFromJson(*message));
  } else if (kind == "key") {
    if (owner_ && owner_->HuxKey && wire::IntField(event, "code", &number)) owner_->HuxKey(number);
  }
}

void cZintraComm::ProcessEvents() {
  // Poll does not wait; it only takes what has already arrived.
  connection_.Poll();
  // Only what is queued now: a handler that calls the client may queue more.
  std::vector<json> events;
  while (connection_.HasEvents()) events.push_back(connection_.TakeEvent());
  for (const auto& event : events) Dispatch(event);
}

}  // namespace velmora
