#pragma once
// The checks of the name a new program gets: the copy dialog's (the name as typed) and the
// mirroring utility's destination. Both list why a name is refused.
#include <string>
#include <string_view>

namespace velmora {

struct CommandEnv;

struct CopyNameCheck {
  bool accepted = false;  // `CopyNameAccepted`
  std::string name;       // `CopyZiel`: the accepted name, trimmed; empty when refused
};

// The copy dialog's Start: the name is checked as typed (a blank at either end refuses it; an
// empty name is left to the caller); a refused name lists why, then "InvalidCharacterInName",
// "CopyNoPossible" and "Error".
CopyNameCheck CheckCopyName(CommandEnv& env, std::string_view typed);

// What mirror to file says about the target the dialog handed over (`typed` trimmed) when it
// cannot be used: true when it can.
bool AcceptMirrorTarget(CommandEnv& env, std::string_view typed, bool copy_name_accepted);

// The mirroring utility's destination, trimmed: at most 24 characters, not empty, not beginning
// with a digit, only letters, digits and "_". A refused name lists why and "-name is not
// correct".
bool CheckMirrorDestination(CommandEnv& env, std::string_view destination);

}  // namespace velmora
