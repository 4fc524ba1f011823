#pragma once

#include <future>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/ui_thread.h"

namespace lumbo::platform::linux_x11 {

// Runs `work` on the UI thread and waits for its result (at once when called
// there). None when the UI thread will never run it: the loop has ended, or
// ends before the closure's turn comes.
template <typename Work>
auto run_on_ui_and_wait(UiThread& ui, Work work) -> std::optional<std::invoke_result_t<Work&>>
{
    using Result = std::invoke_result_t<Work&>;
    if (ui.is_ui_thread()) {
        return work();
    }
    auto promise = std::make_shared<std::promise<Result>>();
    auto answer = promise->get_future();
    // The closure holds the only reference to the promise: if the queue drops
    // the closure unrun, the promise breaks and the wait below ends.
    const bool posted = ui.post([promise = std::move(promise), work = std::move(work)]() mutable {
        promise->set_value(work());
    });
    if (!posted) {
        return std::nullopt;
    }
    try {
        return answer.get();
    } catch (const std::future_error&) {
        return std::nullopt;
    }
}

} // namespace lumbo::platform::linux_x11
