#pragma once

#include <atomic>
#include <optional>
#include <utility>

#include "model/config.h"
#include "model/duck_view.h"
#include "model/settings_view.h"
#include "shortcuts/parsed_shortcut.h"
#include "sim/sim_channel.h"
#include "threads/guarded.h"
#include "threads/serial_jobs.h"
#include "tray/tray_handles.h"

namespace lumbo {

// The registered pair: toggleChase, then cycleMood.
struct RegisteredShortcuts {
    std::optional<ParsedShortcut> toggle_chase;
    std::optional<ParsedShortcut> cycle_mood;
};

// The state every thread shares, created once by the set-up hook and alive
// until the process ends. Each field has its own lock, except the sender,
// the paused flag and the queue of shortcut changes. The one sanctioned
// nesting: registered_shortcuts, then shortcut_status, when a new pair is
// stored.
class AppState {
public:
    AppState(SimSender sender, Config config)
        : sim_sender(std::move(sender)),
          duck_view(initial_duck_view(config.mood)),
          app_config(std::move(config))
    {
    }

    const SimSender sim_sender;
    Guarded<DuckView> duck_view;
    // Held across every save of the settings file.
    Guarded<Config> app_config;
    Guarded<RegisteredShortcuts> registered_shortcuts;
    Guarded<ShortcutStatus> shortcut_status;
    Guarded<std::optional<TrayHandles>> tray_handles;
    Guarded<DuckPosition> duck_position;
    std::atomic<bool> shortcuts_paused{false};
    // Pausing, resuming and storing a pair take effect here one at a time,
    // so that what is registered always matches the flag and the stored pair.
    SerialJobs shortcut_changes;
};

// Process-wide, outside AppState: set by duck_ready or the ready timer
// (release), read by the simulation (acquire), never cleared.
extern std::atomic<bool> frontend_ready;

} // namespace lumbo
