/*
 * Turns key combinations into passive key grabs on the X root window and reports their presses and
 * releases to one handler. Public calls from any thread hop to the UI thread through
 * run_on_ui_and_wait, where grabs_ and held_ are touched. A GDK event filter, added on the first
 * registration that finds a keycode, passes key events to handle_key_event. held_ records which
 * shortcuts are down, so key repeat reports one press and a release still finds its shortcut after
 * the modifiers are up.
 */
#include "platform/linux/x11_global_shortcuts.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/linux/wait_for_ui.h"
#include "platform/linux/x11_key_names.h"
#include "shortcuts/accelerator.h"

namespace lumbo::platform::linux_x11 {

namespace {

// Only these bits are compared on a press, so lock bits in the state are masked off. Example:
// Ctrl+Shift+K with Caps Lock on arrives as ControlMask|ShiftMask|LockMask and matches a grab of
// ControlMask|ShiftMask.
constexpr unsigned int matched_modifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

Display* gdk_xdisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// Command maps to Mod4 and Alt to Mod1, the same bits that matched_modifiers keeps.
unsigned int x_modifiers_of(const ParsedShortcut& shortcut)
{
    unsigned int mask = 0;
    if (shortcut.has(modifier_shift)) {
        mask |= ShiftMask;
    }
    if (shortcut.has(modifier_control)) {
        mask |= ControlMask;
    }
    if (shortcut.has(modifier_alt)) {
        mask |= Mod1Mask;
    }
    if (shortcut.has(modifier_command)) {
        mask |= Mod4Mask;
    }
    return mask;
}

// The modifier bit Num Lock is mapped to, or 0.
unsigned int num_lock_mask(Display* display)
{
    // A keyboard with no Num Lock key gets 0.
    const KeyCode num_lock = XKeysymToKeycode(display, XK_Num_Lock);
    if (num_lock == 0) {
        return 0;
    }
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned int mask = 0;
    // The map holds max_keypermod keycode slots for each of the eight modifiers in the order
    // Shift, Lock, Control, Mod1 to Mod5, and the row that holds Num Lock gives its bit. Example:
    // row 4 gives 1 << 4, which is Mod2Mask.
    for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
        for (int slot = 0; slot < map->max_keypermod; ++slot) {
            if (map->modifiermap[modifier * map->max_keypermod + slot] == num_lock) {
                mask = 1U << modifier;
                break;
            }
        }
    }
    // The map from XGetModifierMapping belongs to the caller, so it is freed here.
    XFreeModifiermap(map);
    return mask;
}

std::string error_text(Display* display, int code)
{
    char text[256] = {0};
    XGetErrorText(display, code, text, sizeof text);
    return text;
}

// The filter is installed for all GDK windows: only key events go on, and one handled as a
// shortcut is removed so GDK does not deliver it further.
GdkFilterReturn filter_event(GdkXEvent* native, GdkEvent*, gpointer data)
{
    const auto* event = static_cast<XEvent*>(native);
    if (event->type != KeyPress && event->type != KeyRelease) {
        return GDK_FILTER_CONTINUE;
    }
    auto* self = static_cast<X11GlobalShortcuts*>(data);
    return self->handle_key_event(event->type, event->xkey.keycode, event->xkey.state, event->xkey.window)
               ? GDK_FILTER_REMOVE
               : GDK_FILTER_CONTINUE;
}

} // namespace

X11GlobalShortcuts::X11GlobalShortcuts(std::shared_ptr<UiThread> ui) : ui_(std::move(ui)) {}

X11GlobalShortcuts::~X11GlobalShortcuts() { release_all(); }

void X11GlobalShortcuts::ungrab_all()
{
    // Each grab is released with the server before both maps are emptied.
    for (const auto& [id, grab] : grabs_) {
        ungrab(grab);
    }
    grabs_.clear();
    held_.clear();
}

void X11GlobalShortcuts::release_all()
{
    ungrab_all();
    if (filter_installed_) {
        // Removed with the same function and data it was added with, so GDK matches that entry.
        gdk_window_remove_filter(nullptr, filter_event, this);
        filter_installed_ = false;
    }
}

Expected<void, std::string> X11GlobalShortcuts::register_shortcut(const ParsedShortcut& shortcut)
{
    // An empty answer means register_on_ui never ran, because the loop had ended.
    auto answer = run_on_ui_and_wait(*ui_, [this, shortcut] { return register_on_ui(shortcut); });
    if (!answer) {
        return unexpected(std::string("the event loop has ended"));
    }
    return *answer;
}

Expected<void, std::string> X11GlobalShortcuts::unregister_shortcut(const ParsedShortcut& shortcut)
{
    auto answer = run_on_ui_and_wait(*ui_, [this, shortcut]() -> Expected<void, std::string> {
        const auto found = grabs_.find(shortcut.id);
        if (found == grabs_.end()) {
            return unexpected(std::string("the shortcut is not registered"));
        }
        ungrab(found->second);
        // Dropped from held_ as well, so a later release of the key reports nothing.
        held_.erase(shortcut.id);
        grabs_.erase(found);
        return {};
    });
    if (!answer) {
        return unexpected(std::string("the event loop has ended"));
    }
    return *answer;
}

Expected<void, std::string> X11GlobalShortcuts::unregister_all()
{
    auto answer = run_on_ui_and_wait(*ui_, [this] {
        ungrab_all();
        // The closure returns a placeholder because a void result would make the answer
        // std::optional<void>, which does not compile.
        return true;
    });
    if (!answer) {
        return unexpected(std::string("the event loop has ended"));
    }
    return {};
}

void X11GlobalShortcuts::set_handler(std::function<void(std::uint32_t id, ShortcutState state)> handler)
{
    // The handler has its own mutex because set_handler may run on any thread while
    // handle_key_event copies it on the UI thread.
    std::lock_guard lock(handler_mutex_);
    handler_ = std::move(handler);
}

Expected<void, std::string> X11GlobalShortcuts::register_on_ui(const ParsedShortcut& shortcut)
{
    // Ids are unique: a second registration of an id is refused before any X request.
    if (grabs_.count(shortcut.id) != 0) {
        return unexpected(std::string("the shortcut is already registered"));
    }
    // The code name leads to a keysym and then to this keyboard's keycode; either step can fail,
    // and neither leaves state behind.
    const auto keysym = keysym_for_code_name(key_code_name(shortcut.key));
    if (!keysym) {
        return unexpected(std::string("the key has no X keysym"));
    }
    GdkDisplay* gdk_display = gdk_display_get_default();
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
    const KeyCode keycode = XKeysymToKeycode(display, *keysym);
    if (keycode == 0) {
        return unexpected(std::string("the key is not on this keyboard"));
    }
    // The filter goes in before the first grab, so no grabbed press can arrive unseen.
    if (!filter_installed_) {
        gdk_window_add_filter(nullptr, filter_event, this);
        filter_installed_ = true;
    }
    const Grab grab{shortcut.id, keycode, x_modifiers_of(shortcut)};
    const unsigned int num_lock = num_lock_mask(display);
    // X matches a grab's modifiers exactly, so the combination is also grabbed with Caps Lock, Num
    // Lock and both added, and it fires whichever lock is on.
    const unsigned int variants[] = {0, LockMask, num_lock, LockMask | num_lock};
    const ::Window root = DefaultRootWindow(display);
    std::vector<unsigned int> grabbed;
    for (const unsigned int variant : variants) {
        if ((variant & num_lock) != 0 && num_lock == 0) {
            continue;
        }
        const unsigned int modifiers = grab.modifiers | variant;
        // Skips a variant whose bits the shortcut already holds. Example: Num Lock on Mod4 with a
        // Command shortcut gives Mod4|Mod4, the same as the plain grab.
        if (variant != 0 && modifiers == grab.modifiers) {
            continue;
        }
        // The popping call syncs with the server, so a BadAccess from another client's grab
        // surfaces here, tied to this variant.
        gdk_x11_display_error_trap_push(gdk_display);
        XGrabKey(display, keycode, modifiers, root, False, GrabModeAsync, GrabModeAsync);
        const int error = gdk_x11_display_error_trap_pop(gdk_display);
        if (error != 0) {
            gdk_x11_display_error_trap_push(gdk_display);
            // Variants already taken are ungrabbed, so a refused shortcut leaves no partial grab;
            // errors from this cleanup are ignored.
            for (const unsigned int done : grabbed) {
                XUngrabKey(display, keycode, done, root);
            }
            // Waits for the server: the combination is free once we answer.
            XSync(display, False);
            gdk_x11_display_error_trap_pop_ignored(gdk_display);
            return unexpected(error_text(display, error));
        }
        grabbed.push_back(modifiers);
    }
    // Recorded only after every variant has been grabbed.
    grabs_.emplace(shortcut.id, grab);
    return {};
}

void X11GlobalShortcuts::ungrab(const Grab& grab)
{
    GdkDisplay* gdk_display = gdk_display_get_default();
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
    // The Num Lock bit is looked up again because Grab does not store it; all four variants are
    // ungrabbed, and errors for ones never taken are ignored.
    const unsigned int num_lock = num_lock_mask(display);
    const ::Window root = DefaultRootWindow(display);
    gdk_x11_display_error_trap_push(gdk_display);
    for (const unsigned int variant : {0U, static_cast<unsigned int>(LockMask), num_lock, LockMask | num_lock}) {
        XUngrabKey(display, grab.keycode, grab.modifiers | variant, root);
    }
    // Waits for the server (the ignoring pop alone leaves the requests in
    // Xlib's buffer): once we answer, another client may grab the
    // combination and no press of it reaches us.
    XSync(display, False);
    gdk_x11_display_error_trap_pop_ignored(gdk_display);
}

bool X11GlobalShortcuts::handle_key_event(int type, unsigned int keycode, unsigned int state, unsigned long window)
{
    // Only root-window events can come from the grabs; events for this program's own windows go on
    // to GDK.
    if (window != DefaultRootWindow(gdk_xdisplay())) {
        return false;
    }
    std::optional<std::uint32_t> id;
    if (type == KeyPress) {
        const unsigned int modifiers = state & matched_modifiers;
        for (const auto& [grab_id, grab] : grabs_) {
            if (grab.keycode == keycode && grab.modifiers == modifiers) {
                id = grab_id;
            }
        }
        // A held key repeats its press; the facility reports one press.
        if (!id || !held_.insert(*id).second) {
            // An unknown combination is left to GDK, while a repeat of a held shortcut is
            // swallowed: true, with no handler call.
            return id.has_value();
        }
    } else {
        // The modifiers may already be up when the key is released.
        for (const auto held : held_) {
            if (const auto found = grabs_.find(held); found != grabs_.end() && found->second.keycode == keycode) {
                id = held;
            }
        }
        if (!id) {
            return false;
        }
        held_.erase(*id);
    }
    std::function<void(std::uint32_t, ShortcutState)> handler;
    {
        // Copied under the lock and called outside it, so a handler that calls set_handler does
        // not deadlock on the non-recursive mutex.
        std::lock_guard lock(handler_mutex_);
        handler = handler_;
    }
    if (handler) {
        handler(*id, type == KeyPress ? ShortcutState::Pressed : ShortcutState::Released);
    }
    return true;
}

} // namespace lumbo::platform::linux_x11
