#pragma once
// The environment every command runs in: language texts, the message list, progress, the one
// controller seam and the controller client for files. The window and velmora-cli each build
// one; tests build their own.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/language.h"
#include "base/message_list.h"
#include "base/outcome.h"
#include "base/progress.h"
#include "base/var_access.h"

namespace velmora {

class cZintraComm;

struct CommandEnv {
  CommandEnv() : messages(language) {}
  explicit CommandEnv(Language lang) : language(std::move(lang)), messages(language) {}
  CommandEnv(const CommandEnv&) = delete;
  CommandEnv& operator=(const CommandEnv&) = delete;

  std::string AssistantText(std::string_view key) const { return language.AssistantText(key); }
  std::string MessageText(std::string_view key) const { return language.MessageText(key); }
  std::string AssistantTextWithParam(std::string_view key, std::string_view p) const {
    return language.AssistantTextWithParam(key, p);
  }
  // Sets the list up (mode 1) if nothing did yet, then adds the line.
  void AddMessage(std::string_view text, std::string_view number, std::string_view result) {
    if (!messages.ready()) messages.SetUp(1);
    messages.AddMessage(text, number, result);
  }

  Language language;
  MessageList messages;
  Progress progress;
  // The one way to the controller's variables; null without a controller link. Tests plug in
  // a table of their own.
  VarAccess* controller = nullptr;
  // The controller client for files and program selection; null without a controller link.
  cZintraComm* zintra = nullptr;
  // Keeps the link's VarAccess alive (AttachController).
  std::unique_ptr<VarAccess> controller_link;
};

// Collects the outcome of one command: the message lines added while it ran.
class CommandScope {
 public:
  explicit CommandScope(const CommandEnv& env)
      : messages_(&env.messages), first_(env.messages.lines().size()) {}
  Outcome Finish(Status status) const {
    Outcome outcome;
    outcome.status = status;
    const auto& lines = messages_->lines();
    if (first_ < lines.size()) outcome.messages.assign(lines.begin() + first_, lines.end());
    return outcome;
  }
  Outcome Ok() const { return Finish(Status::kOk); }
  Outcome Refused() const { return Finish(Status::kRefused); }
  Outcome Failed() const { return Finish(Status::kFailed); }
  Outcome Cancelled() const { return Finish(Status::kCancelled); }

 private:
  const MessageList* messages_;
  size_t first_;
};

}  // namespace velmora
