#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumbo {

// The shell's own facilities a page may be granted.
enum class CoreFacility { Paths, Events, Windows, Webviews, App, Images, Resources, Menus, Tray, GlobalShortcuts };

// Windows, by exact label, and the facilities whose default command sets
// they hold.
struct PermissionGrant {
    std::vector<std::string> window_labels;
    std::vector<CoreFacility> facilities;
};

// "duck" and "settings" hold the default sets of every core facility but
// the global shortcuts: pages change shortcuts only through the program's
// own commands.
PermissionGrant default_permission_grant();

// Where the shell sends one page call.
enum class PageCallRoute {
    // One of the shell's own commands, granted to the calling window.
    Shell,
    // A shell command the window is not granted, or one no page may call:
    // the bridge refuses it without running anything.
    Refused,
    // A program command: outside the permission system, for the
    // dispatcher (which rejects names it does not know).
    Program,
};

// The shell's commands carry a colon ("bridge:listen"), which no program
// command name ever does. The shell's commands that pages use are
// "bridge:listen" and "bridge:unlisten" (events).
PageCallRoute route_page_call(const std::vector<PermissionGrant>& grants, std::string_view window_label,
                              std::string_view command);

} // namespace lumbo
