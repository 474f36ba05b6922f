#pragma once
// The controller client as the commands' VarAccess.
#include <cstdint>
#include <string>

#include "base/var_access.h"

namespace velmora {

class cZintraComm;

class ZintraVars : public VarAccess {
 public:
  // `client` may be null; a client that is not connected answers nothing (and that is no link
  // failure: without a controller the callers work as far as they can). `timeout_ms` 0 or less:
  // the client's default.
  explicit ZintraVars(cZintraComm* client, int32_t timeout_ms = 0)
      : client_(client), timeout_ms_(timeout_ms) {}

  bool ShowVar(std::string_view name, std::string& answer) override;
  bool SetVar(std::string_view name, const std::string& value) override;
  std::vector<bool> SetVars(const std::vector<VarWrite>& writes) override;
  std::string LinkFailure() const override { return link_failure_; }
  void ClearLinkFailure() override { link_failure_.clear(); }

 private:
  bool Usable() const;
  // Keeps the cause of the client's last error when the link itself failed.
  void NoteFailure();

  cZintraComm* client_;
  int32_t timeout_ms_ = 0;
  std::string link_failure_;
};

}  // namespace velmora
