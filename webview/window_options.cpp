#include "webview/window_options.h"

namespace lumbo {

WindowOptions duck_window_options()
{
    WindowOptions duck;
    duck.label = "duck";
    // No title bar shows it; it names the window to the window manager.
    duck.title = "Lumbo";
    // The page's 32 × 32 canvas at four points per sprite pixel.
    duck.inner_size = {128, 128};
    duck.visible = false;
    duck.decorations = false;
    duck.transparent = true;
    duck.shadow = false;
    duck.always_on_top = true;
    duck.visible_on_all_workspaces = true;
    duck.skip_taskbar = true;
    duck.resizable = false;
    duck.focus = false;
    duck.focusable = false;
    return duck;
}

} // namespace lumbo
