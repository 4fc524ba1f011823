/*
 * Wires the program's real parts. The simulation body passes a shell notifier to run_simulation,
 * and the hold watcher and the tray icon are set alongside. run_app hands these, the embedded
 * web-view configuration builder and the platform shell builder to run_app_with.
 */
#include <utility>

#include "actions/shell_notifier.h"
#include "hold/hold_watcher.h"
#include "lib/app.h"
#include "sim/simulation_loop.h"
#include "webview/embedded_assets.h"
#include "webview/icons.h"

namespace lumbo {

SetupParts program_setup_parts()
{
    SetupParts parts;
    // The notifier is made each time the body runs, on the thread that runs it.
    parts.simulation = [](AppHandle app, SimReceiver receiver, Mood mood) {
        run_simulation(std::move(app), std::move(receiver), mood, make_shell_notifier());
    };
    parts.hold_watcher = [](AppHandle app) { watch_hold(std::move(app)); };
    parts.tray_icon_png = tray_icon_png();
    return parts;
}

void run_app() { run_app_with(build_embedded_webview_config, platform::build_app_shell, program_setup_parts()); }

} // namespace lumbo
