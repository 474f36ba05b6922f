#pragma once
// Setting up the program's one controller link for a front end.
#include "base/command_env.h"
#include "controller/zintra_comm.h"

namespace velmora {

// Init with `owner`, then ConnectToZintra("Velmora"). The context's `zintra` pointer always
// leads to the client (callers test ZintraIsConnected), and its `controller` answers through
// the client while it is connected (ZintraVars). True when connected.
bool AttachController(CommandEnv& context, cZintraComm& client, ZintraOwner* owner);

// Unplugs the client from the context (before the client goes away).
void DetachController(CommandEnv& context);

}  // namespace velmora
