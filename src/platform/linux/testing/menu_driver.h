#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumbo::platform::linux_x11::testing {

// Drives a GtkMenu (the tray's) as a user at it does, UI thread only.
struct MenuEntryFacts {
    std::string label;
    bool is_check = false;
    bool checked = false;
    bool is_separator = false;
    std::vector<MenuEntryFacts> submenu;
};

std::vector<MenuEntryFacts> menu_entries(void* gtk_menu);

// Chooses the first item whose label begins with `label` (searching
// submenus too); false when there is none.
bool choose_menu_item(void* gtk_menu, const std::string& label);

} // namespace lumbo::platform::linux_x11::testing
