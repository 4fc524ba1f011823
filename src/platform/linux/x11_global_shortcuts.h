#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/global_shortcuts.h"
#include "platform/ui_thread.h"

namespace lumbo::platform::linux_x11 {

// System-wide hot keys on X11: a passive grab of the key on the root window
// for the modifiers, plus the variants with Caps Lock and Num Lock, on GDK's
// display (UI thread). A grab another client holds is refused by the server
// with BadAccess, whose text is the refusal. Presses are delivered on the UI
// thread. Command is the Super key (Mod4), Alt is Mod1.
class X11GlobalShortcuts final : public GlobalShortcuts {
public:
    explicit X11GlobalShortcuts(std::shared_ptr<UiThread> ui);
    ~X11GlobalShortcuts() override;
    X11GlobalShortcuts(const X11GlobalShortcuts&) = delete;
    X11GlobalShortcuts& operator=(const X11GlobalShortcuts&) = delete;

    Expected<void, std::string> register_shortcut(const ParsedShortcut& shortcut) override;
    Expected<void, std::string> unregister_shortcut(const ParsedShortcut& shortcut) override;
    Expected<void, std::string> unregister_all() override;
    void set_handler(std::function<void(std::uint32_t id, ShortcutState state)> handler) override;

    struct Grab {
        std::uint32_t id;
        unsigned int keycode;
        unsigned int modifiers;
    };

    // UI thread: lets go of every grab and of GDK's events, for a shell that
    // ends while other threads still hold this object.
    void release_all();

    // UI thread: an X event seen by GDK; true when it was one of ours.
    bool handle_key_event(int type, unsigned int keycode, unsigned int state, unsigned long window);

private:
    Expected<void, std::string> register_on_ui(const ParsedShortcut& shortcut);
    void ungrab(const Grab& grab);
    // Every grab and press state goes; the event filter stays.
    void ungrab_all();

    std::shared_ptr<UiThread> ui_;
    // UI thread only.
    std::map<std::uint32_t, Grab> grabs_;
    std::set<std::uint32_t> held_;
    bool filter_installed_ = false;
    std::mutex handler_mutex_;
    std::function<void(std::uint32_t, ShortcutState)> handler_;
};

} // namespace lumbo::platform::linux_x11
