#pragma once
// Tests change the variables the program heeds: the process environment (for the simulator and
// other child processes) and the environment the program installed from it.
#include <cstdlib>

#include "base/environment.h"

namespace velmora::test {

// Sets `name` to `value` (unsets it for nullptr) and installs the environment afresh.
inline void SetEnv(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
  InstallEnvironment(ReadProcessEnvironment());
}

}  // namespace velmora::test
