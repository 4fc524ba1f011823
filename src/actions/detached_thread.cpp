/*
 * Starts a function on a detached std::thread and aborts the process with a message if the thread
 * cannot be created.
 */
#include "actions/detached_thread.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>

namespace lumbo {

void start_detached_thread(std::function<void()> body)
{
    try {
        std::thread(std::move(body)).detach();
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "[lumbo] não consegui iniciar uma thread: %s\n", error.what());
        std::abort();
    }
}

} // namespace lumbo
