#pragma once
// The prompt of each command: the status-bar text shown while its menu item or toolbar
// button is highlighted, and the toolbar tooltip.

#include <string>

namespace hm {

// The status-bar prompt of a command (empty when it has none).
std::string CommandPrompt(int id);
// The toolbar tooltip of a command (empty when it has none).
std::string CommandTooltip(int id);

}  // namespace hm
