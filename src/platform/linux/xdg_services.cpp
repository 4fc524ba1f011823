#include "platform/linux/xdg_services.h"

#include <glib.h>

#include <utility>

namespace lumbo::platform::linux_x11 {

XdgConfigDirectory::XdgConfigDirectory(std::string application_id) : application_id_(std::move(application_id)) {}

std::optional<std::filesystem::path> XdgConfigDirectory::config_dir() const
{
    const char* base = g_get_user_config_dir();
    if (!base || !*base || application_id_.empty()) {
        return std::nullopt;
    }
    return std::filesystem::path(base) / application_id_;
}

bool XdgOpenLauncher::open(const std::string& argument)
{
    // The macOS settings panes have no counterpart here: nothing to open
    // (xdg-open would hand the address to a web browser).
    if (argument.rfind("x-apple.systempreferences:", 0) == 0) {
        return false;
    }
    gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(argument.c_str()), nullptr};
    GError* error = nullptr;
    const gboolean started =
        g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
    g_clear_error(&error);
    return started == TRUE;
}

} // namespace lumbo::platform::linux_x11
