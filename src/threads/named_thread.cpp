/*
 * Starts POSIX threads for the program. A heap ThreadTask carries the name and body to the new
 * thread, whose entry point takes ownership, names the thread and runs the body. start_thread ends
 * the process through fatal when creation fails; start_named_thread detaches its thread, while
 * run_on_thread_with_stack joins it, so its caller blocks until the body returns.
 */
#include "threads/named_thread.h"

#include <pthread.h>

#include <cstring>
#include <memory>
#include <utility>

#include "threads/fatal.h"

namespace lumbo {

namespace {
struct ThreadTask {
    const char* name = nullptr;
    std::function<void()> body;
};

void* run_thread_task(void* argument)
{
    // Owning the task here frees it once the body returns.
    std::unique_ptr<ThreadTask> task(static_cast<ThreadTask*>(argument));
    if (task->name != nullptr) {
        // A name too long for the system is only a diagnostic loss.
        (void)pthread_setname_np(pthread_self(), task->name);
    }
    task->body();
    return nullptr;
}

pthread_t start_thread(const pthread_attr_t* attributes, std::unique_ptr<ThreadTask> task,
                       std::string_view failure_message)
{
    pthread_t thread{};
    const int error = pthread_create(&thread, attributes, &run_thread_task, task.get());
    if (error != 0) {
        fatal(failure_message, std::strerror(error));
    }
    // The thread owns the task now.
    (void)task.release();
    return thread;
}
} // namespace

void start_named_thread(const char* name, std::function<void()> body, std::string_view failure_message)
{
    const pthread_t thread =
        start_thread(nullptr, std::make_unique<ThreadTask>(ThreadTask{name, std::move(body)}), failure_message);
    (void)pthread_detach(thread);
}

void run_on_thread_with_stack(std::size_t stack_bytes, std::function<void()> body, std::string_view failure_message)
{
    pthread_attr_t attributes;
    // An error at either attribute step aborts before any thread exists.
    int error = pthread_attr_init(&attributes);
    if (error == 0) {
        error = pthread_attr_setstacksize(&attributes, stack_bytes);
    }
    if (error != 0) {
        fatal(failure_message, std::strerror(error));
    }
    const pthread_t thread =
        start_thread(&attributes, std::make_unique<ThreadTask>(ThreadTask{nullptr, std::move(body)}), failure_message);
    (void)pthread_attr_destroy(&attributes);
    (void)pthread_join(thread, nullptr);
}

} // namespace lumbo
