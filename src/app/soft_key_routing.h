#pragma once
// Which command a soft key starts: the running command's row of that key, in table order (a
// row may also ask for a sub-state such as the hot-edit calculation or the reference-shift
// step). A few rows apply in every mode. A key without a matching row does nothing.
#include "app/app_state.h"
#include "app/command_registry.h"

namespace velmora {

struct SoftKeyContext {
  ModeState& mode;
  const CommandRegistry& commands;
  bool file_dialog_visible = false;
  bool soft_key3_enabled = false;
  bool soft_key4_enabled = false;
};

// Runs the routed command of soft key 0..6; false when no row applies.
bool RouteSoftKey(int key, SoftKeyContext& context);

}  // namespace velmora
