/*
 * Runs posted closures on the GTK main loop through a custom GSource attached to the default
 * context. Other threads append to a locked queue and wake the context. The source's prepare and
 * check report whether work is waiting, and dispatch runs the whole batch. Calls made on the UI
 * thread run at once instead, ahead of anything still queued. After run() or the destructor closes
 * the queue, posts fail.
 */
#include "platform/linux/gtk_ui_thread.h"

#include <glib.h>

#include <utility>

namespace lumbo::platform::linux_x11 {

struct GtkUiThread::QueueSource {
    GSource base;
    GtkUiThread* owner;
};

GtkUiThread::GtkUiThread() : owner_(std::this_thread::get_id())
{
    // Only prepare, check and dispatch are set, each forwarding to a static member; there is no
    // finalize step.
    static GSourceFuncs queue_source_funcs = {
        [](GSource* source, gint* timeout) -> gboolean { return prepare(source, timeout); },
        [](GSource* source) -> gboolean { return check(source); },
        [](GSource* source, GSourceFunc callback, gpointer data) -> gboolean {
            return dispatch(source, callback, data);
        },
        nullptr,
        nullptr,
        nullptr,
    };
    source_ = g_source_new(&queue_source_funcs, sizeof(QueueSource));
    // The owner pointer stored in the source's extra space is how those static callbacks reach
    // this object.
    reinterpret_cast<QueueSource*>(source_)->owner = this;
    g_source_set_name(source_, "lumbo-ui-queue");
    g_source_attach(source_, g_main_context_default());
}

GtkUiThread::~GtkUiThread()
{
    // The source is detached before the queue is cleared, so no dispatch can reach this object
    // afterwards. The dropped closures are destroyed outside the lock, when the function ends.
    g_source_destroy(source_);
    g_source_unref(source_);
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(queue_);
    }
}

bool GtkUiThread::post(std::function<void()> task)
{
    if (is_ui_thread()) {
        if (closed()) {
            return false;
        }
        task();
        return true;
    }
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return false;
        }
        queue_.push_back(std::move(task));
    }
    // Wakes a g_main_context_iteration that is blocked, so prepare runs again and sees the new
    // task.
    g_main_context_wakeup(g_main_context_default());
    return true;
}

bool GtkUiThread::is_ui_thread() const { return std::this_thread::get_id() == owner_; }

void GtkUiThread::exit(int status)
{
    // Posted so that the flag is touched only on the UI thread; the first status requested wins.
    post([this, status] {
        if (!exit_requested_) {
            exit_requested_ = true;
            exit_status_ = status;
        }
    });
}

int GtkUiThread::run()
{
    while (!exit_requested_) {
        // Each blocking iteration returns after dispatching something, so the flag is checked
        // again after every batch.
        g_main_context_iteration(g_main_context_default(), TRUE);
    }
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(queue_);
    }
    // Dropping them here, unlocked, lets a waiting caller see its answer will
    // never come.
    dropped.clear();
    return exit_status_;
}

bool GtkUiThread::closed() const
{
    std::lock_guard lock(mutex_);
    return closed_;
}

bool GtkUiThread::has_tasks() const
{
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

void GtkUiThread::drain()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue and running it unlocked lets a task post more; those new tasks
        // wait for the next dispatch.
        batch.swap(queue_);
    }
    for (auto& task : batch) {
        task();
    }
}

int GtkUiThread::prepare(GSource* source, int* timeout)
{
    *timeout = -1;
    return reinterpret_cast<QueueSource*>(source)->owner->has_tasks() ? TRUE : FALSE;
}

int GtkUiThread::check(GSource* source)
{
    return reinterpret_cast<QueueSource*>(source)->owner->has_tasks() ? TRUE : FALSE;
}

int GtkUiThread::dispatch(GSource* source, int (*)(void*), void*)
{
    reinterpret_cast<QueueSource*>(source)->owner->drain();
    // The source stays attached for later posts.
    return G_SOURCE_CONTINUE;
}

} // namespace lumbo::platform::linux_x11
