#pragma once
// The command each menu item starts, with the steps the window takes around it.
#include <string_view>

namespace velmora {

enum MenuMarks : unsigned {
  kMenuPlain = 0,
  kMenuChosen = 1,  // sets MenuCommandChosen
  kMenuSearch = 2,  // closes the search frame first
  kMenuStatus = 4,  // refreshes the mode text of the status bar
};

struct MenuCommand {
  const char* item;
  const char* command;
  unsigned marks;
  int hot_edit_mode = -1;  // the HotEdit mode the item sets
  int point_shift = 0;     // 2 or 6: the reference-shift kind the item sets
};

// The entry of a menu item ("mnuOpen"); nullptr for an item without one (a submenu).
const MenuCommand* FindMenuCommand(std::string_view item);

}  // namespace velmora
