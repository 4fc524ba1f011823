#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/ui_thread.h"

typedef struct _GSource GSource;

namespace lumbo::platform::linux_x11 {

// The GTK main loop as the UI thread. Posted closures wait in one
// mutex-protected FIFO queue that a single GSource drains, so they run in the
// order they were posted whichever thread posted them. The thread that builds
// it is the UI thread; it must have initialised GTK.
class GtkUiThread final : public UiThread {
public:
    GtkUiThread();
    ~GtkUiThread() override;
    GtkUiThread(const GtkUiThread&) = delete;
    GtkUiThread& operator=(const GtkUiThread&) = delete;

    bool post(std::function<void()> task) override;
    bool is_ui_thread() const override;
    void exit(int status) override;

    // UI thread: iterates the main loop until exit() has been asked, then
    // closes the queue (later posts fail, closures still queued are dropped)
    // and returns the status.
    int run();

    // Whether run() has returned.
    bool closed() const;

private:
    struct QueueSource;
    static int prepare(GSource* source, int* timeout);
    static int check(GSource* source);
    static int dispatch(GSource* source, int (*callback)(void*), void* data);
    bool has_tasks() const;
    void drain();

    const std::thread::id owner_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    bool closed_ = false;
    // Touched on the UI thread only.
    bool exit_requested_ = false;
    int exit_status_ = 0;
    GSource* source_ = nullptr;
};

} // namespace lumbo::platform::linux_x11
