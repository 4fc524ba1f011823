#pragma once

#include <functional>

namespace lumbo::platform {

// The UI thread and its event loop. Closures run in the order they were
// posted (one FIFO queue); a post from the UI thread itself runs at once.
class UiThread {
public:
    virtual ~UiThread() = default;
    // False when the closure could not be handed over (the loop has ended).
    virtual bool post(std::function<void()> task) = 0;
    virtual bool is_ui_thread() const = 0;
    // Asks the event loop to end; the process then exits with `status`.
    virtual void exit(int status) = 0;
};

} // namespace lumbo::platform
