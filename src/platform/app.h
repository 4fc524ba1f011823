#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "platform/check.h"
#include "platform/platform.h"

namespace lumbo {

class AppState;

// The running application: the platform services and, once the set-up hook
// has made it, the one AppState. Every thread and posted closure holds an
// AppHandle, a second reference to the same App.
class App {
public:
    explicit App(platform::Platform platform) : platform_(std::move(platform)) {}

    const platform::Platform& platform() const { return platform_; }

    // Set once by the set-up hook; never replaced.
    void set_state(std::shared_ptr<AppState> state)
    {
        std::lock_guard lock(mutex_);
        LUMBO_CHECK(!state_, "AppState is registered once");
        state_ = std::move(state);
    }

    // The registered state, or null before the set-up hook registered it.
    std::shared_ptr<AppState> state() const
    {
        std::lock_guard lock(mutex_);
        return state_;
    }

private:
    platform::Platform platform_;
    mutable std::mutex mutex_;
    std::shared_ptr<AppState> state_;
};

using AppHandle = std::shared_ptr<App>;

} // namespace lumbo
