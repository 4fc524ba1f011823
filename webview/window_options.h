#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lumbo {

struct LogicalSize {
    double width = 0;
    double height = 0;
    bool operator==(const LogicalSize&) const = default;
};

struct LogicalPosition {
    double x = 0;
    double y = 0;
    bool operator==(const LogicalPosition&) const = default;
};

struct RgbaColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
    bool operator==(const RgbaColor&) const = default;
};

enum class WindowTheme { FollowSystem, Light, Dark };

// A window the shell creates from the configuration. Every member starts at
// the shell's default; the configuration sets those that differ.
struct WindowOptions {
    std::string label;
    std::string title;
    // The page: a key of the embedded table without its leading "/".
    std::string page = "index.html";
    // Created when the event loop is ready (else only on request).
    bool create = true;
    LogicalSize inner_size{800, 600};
    std::optional<LogicalSize> min_inner_size;
    std::optional<LogicalSize> max_inner_size;
    // None: the shell (here, the simulation) places it.
    std::optional<LogicalPosition> position;
    bool center = false;
    bool visible = true;
    bool decorations = true;
    // Neither the window nor its web view draws a background.
    bool transparent = false;
    bool shadow = true;
    bool always_on_top = false;
    bool always_on_bottom = false;
    bool visible_on_all_workspaces = false;
    bool skip_taskbar = false;
    bool resizable = true;
    bool maximized = false;
    bool fullscreen = false;
    // Focused when created.
    bool focus = true;
    // May become the focused (key) window at all.
    bool focusable = true;
    bool content_protected = false;
    // The first click into an inactive window reaches the page.
    bool accept_first_mouse = false;
    // The shell intercepts files dropped on the window.
    bool drag_drop_enabled = true;
    std::optional<RgbaColor> background_color;
    WindowTheme theme = WindowTheme::FollowSystem;
};

// The duck window: 128 × 128, hidden until the simulation's first usable
// step, frameless, transparent, above other windows on every workspace,
// never focused.
WindowOptions duck_window_options();

} // namespace lumbo
