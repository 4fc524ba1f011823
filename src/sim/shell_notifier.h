#pragma once

#include "platform/app.h"

namespace lumbo {

// The shell's three operations the simulation calls, behind an interface of
// the duck core's own so that the core builds and runs without the shell.
// Called on the simulation thread with no lock held; results are not used.
class ShellNotifier {
public:
    virtual ~ShellNotifier() = default;
    // "settings:changed" with the whole SettingsView.
    virtual void emit_settings_changed(const AppHandle& app) = 0;
    // "accessibility:changed" with the trust state.
    virtual void emit_accessibility_changed(const AppHandle& app, bool trusted) = 0;
    // The tray's check marks brought up to date.
    virtual void refresh_tray(const AppHandle& app) = 0;
};

} // namespace lumbo
