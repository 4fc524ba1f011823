/*
 * Decides whether a page's call goes to the shell, to the program, or nowhere. route_page_call
 * sends names without a colon to the program, maps shell command names to a facility through a
 * fixed table, and lets the call through only when some grant lists both the calling window's
 * label and that facility.
 */
#include "webview/permissions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace lumbo {

namespace {

// The shell's commands a page can reach, with the facility that holds them.
constexpr std::array<std::pair<std::string_view, CoreFacility>, 2> shell_commands = {{
    {"bridge:listen", CoreFacility::Events},
    {"bridge:unlisten", CoreFacility::Events},
}};

std::optional<CoreFacility> facility_of(std::string_view command)
{
    // Only the two event commands are known; any other name with a colon has no facility and is
    // refused.
    for (const auto& [name, facility] : shell_commands) {
        if (name == command) {
            return facility;
        }
    }
    return std::nullopt;
}

template <typename T, typename U>
bool contains(const std::vector<T>& values, const U& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

PermissionGrant default_permission_grant()
{
    return PermissionGrant{
        .window_labels = {"duck", "settings"},
        .facilities = {CoreFacility::Paths, CoreFacility::Events, CoreFacility::Windows, CoreFacility::Webviews,
                       CoreFacility::App, CoreFacility::Images, CoreFacility::Resources, CoreFacility::Menus,
                       CoreFacility::Tray},
    };
}

PageCallRoute route_page_call(const std::vector<PermissionGrant>& grants, std::string_view window_label,
                              std::string_view command)
{
    // A colon anywhere counts: "x:y" goes to the shell's table and, being unknown there, is
    // refused.
    if (command.find(':') == std::string_view::npos) {
        return PageCallRoute::Program;
    }
    const auto facility = facility_of(command);
    if (!facility) {
        return PageCallRoute::Refused;
    }
    // Label and facility must meet in one grant: a grant naming the window and another naming the
    // facility do not combine.
    const bool granted = std::any_of(grants.begin(), grants.end(), [&](const PermissionGrant& grant) {
        return contains(grant.window_labels, window_label) && contains(grant.facilities, *facility);
    });
    return granted ? PageCallRoute::Shell : PageCallRoute::Refused;
}

} // namespace lumbo
