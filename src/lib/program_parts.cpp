/*
 * Builds the program's SetupParts without naming the desktop backend or the embedded pages.
 */
#include <utility>

#include "actions/shell_notifier.h"
#include "hold/hold_watcher.h"
#include "lib/app.h"
#include "sim/simulation_loop.h"
#include "webview/icons.h"

namespace lumbo {

SetupParts program_setup_parts()
{
    SetupParts parts;
    parts.simulation = [](AppHandle app, SimReceiver receiver, Mood mood) {
        run_simulation(std::move(app), std::move(receiver), mood, make_shell_notifier());
    };
    // watch_hold takes an AppHandle, so it is stored as the function itself.
    parts.hold_watcher = watch_hold;
    parts.tray_icon_png = tray_icon_png();
    return parts;
}

} // namespace lumbo
