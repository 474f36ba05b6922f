/*
 * Plugs one cZintraComm client into a CommandEnv. The pointers are set before Init and
 * ConnectToZintra, so they stay set even when connecting fails. DetachController clears them in
 * reverse order.
 */
#include "controller/controller_link.h"

#include "controller/zintra_vars.h"

namespace velmora {

bool AttachController(CommandEnv& context, cZintraComm& client, ZintraOwner* owner) {
  context.zintra = &client;
  context.controller_link = std::make_unique<ZintraVars>(&client);
  context.controller = context.controller_link.get();
  if (!client.Init(owner)) return false;
  return client.ConnectToZintra("Velmora", 0);
}

void DetachController(CommandEnv& context) {
  context.controller = nullptr;
  context.controller_link.reset();
  context.zintra = nullptr;
}

}  // namespace velmora
