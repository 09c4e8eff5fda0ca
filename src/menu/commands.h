// The command of every menu item that has one, indexed by item number (nullptr: the item only
// changes its state, which the parts reading it act on).
#pragma once

#include <array>

#include "menu/dispatch.h"

using MenuCommand = void (*)(Workbench& wb, const DispatchSnapshot& before);

// Filled in commands.cpp; entries of commands whose operations are not part of the program yet
// stay empty.
extern const std::array<MenuCommand, kMenuItemCount + 1> kMenuCommands;
