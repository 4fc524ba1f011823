#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/expected.h"

namespace lumbo::platform {

enum class WindowEvent { Destroyed, Other };

// A window by label. Every operation is handed to the UI thread and not
// awaited; false when it could not be handed over. Failures on the UI thread
// are the backend's to swallow.
class Window {
public:
    virtual ~Window() = default;
    virtual std::string label() const = 0;
    // Moves the top-left corner to a logical point of the global space.
    virtual bool set_position(double x, double y) = 0;
    virtual bool show() = 0;
    virtual bool unminimize() = 0;
    virtual bool focus() = 0;
    // True: clicks pass through to what lies below.
    virtual bool set_ignore_mouse_events(bool ignore) = 0;
    virtual bool set_always_on_top(bool on_top) = 0;
};

// A window created at run time (the "duck" window comes from the web-view
// configuration instead).
struct WindowOptions {
    std::string label;
    // A page of the embedded table with an optional query, e.g.
    // "settings.html?section=accessibility".
    std::string page;
    std::string title;
    double width = 0;
    double height = 0;
    bool resizable = true;
    bool centered = false;
    bool focused = false;
    // Called on the UI thread for each event of the window.
    std::function<void(WindowEvent)> on_event;
};

enum class ActivationPolicy { Regular, Accessory };

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Null while no window has that label.
    virtual std::shared_ptr<Window> find(std::string_view label) = 0;
    // Waits for the UI thread. Refuses a label already in use.
    virtual Expected<std::shared_ptr<Window>, std::string> create(WindowOptions options) = 0;
    // On the UI thread: Regular shows the program in the task bar and with
    // its application menu, Accessory hides both. False on failure.
    virtual bool set_activation_policy(ActivationPolicy policy) = 0;
};

} // namespace lumbo::platform
