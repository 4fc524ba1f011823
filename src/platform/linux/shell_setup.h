#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tray_host.h"
#include "platform/window_host.h"

namespace lumbo::platform::linux_x11 {

// One window as the shell makes it: from the web-view configuration (the
// duck window) or from WindowOptions at run time.
struct WindowPlan {
    std::string label;
    // A page of the table with an optional query: "index.html".
    std::string page;
    std::string title;
    int width = 800;
    int height = 600;
    bool visible = true;
    bool decorations = true;
    bool transparent = false;
    bool always_on_top = false;
    bool all_workspaces = false;
    bool skip_taskbar = false;
    bool resizable = true;
    bool centered = false;
    // Takes the focus when shown.
    bool focus = true;
    // May ever take the keyboard focus.
    bool focusable = true;
    // Its task-bar entry follows the activation policy (windows made at run
    // time); configured windows keep their own.
    bool taskbar_follows_policy = false;
    std::function<void(WindowEvent)> on_event;
};

// The embedded pages, as the web views are served from them.
struct PageSource {
    // The file under exactly `key` ("/index.html"), decompressed, or none.
    std::function<std::optional<std::vector<std::uint8_t>>(std::string_view key)> lookup;
    // The policy a served key carries (with its script-src), or none for a
    // key that is not a page document.
    std::function<std::optional<std::string>(std::string_view key)> document_policy;
    std::function<std::string(std::string_view key)> content_type;
};

// Where the bridge sends a page's call.
enum class CallRoute {
    // The bridge's own commands ("bridge:listen", "bridge:unlisten").
    Bridge,
    // Not granted to the calling window: refused before anything runs.
    Refused,
    // The program's dispatcher.
    Program,
};

// Everything the shell takes from the web-view configuration.
struct ShellSetup {
    // Names the per-user configuration directory.
    std::string application_id;
    std::vector<WindowPlan> configured_windows;
    PageSource pages;
    // By the calling window's label; none sends every name to the program.
    std::function<CallRoute(std::string_view window_label, std::string_view command)> route_call;
    // The default window icon; empty for none.
    RgbaImage default_icon;
};

} // namespace lumbo::platform::linux_x11
