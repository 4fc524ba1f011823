#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace lumbo {

// Starts a detached thread named `name` (as the system shows it). One that
// cannot be started ends the program with `failure_message` and the
// system's description.
void start_named_thread(const char* name, std::function<void()> body, std::string_view failure_message);

// Runs `body` on a thread of its own with a stack of `stack_bytes` and waits
// for it. One that cannot be started ends the program with
// `failure_message` and the system's description.
void run_on_thread_with_stack(std::size_t stack_bytes, std::function<void()> body, std::string_view failure_message);

} // namespace lumbo
