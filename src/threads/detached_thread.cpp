/*
 * Starts an unnamed, detached thread through start_named_thread, aborting the same way when it
 * cannot start.
 */
#include "threads/detached_thread.h"

#include <utility>

#include "threads/named_thread.h"

namespace lumbo {

void start_detached_thread(std::function<void()> body)
{
    start_named_thread(nullptr, std::move(body), "[lumbo] não consegui iniciar uma thread");
}

} // namespace lumbo
