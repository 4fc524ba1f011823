#pragma once

#include <functional>

namespace lumbo::platform {

// A worker pool: one detached task per IPC call, never the UI thread.
class TaskRunner {
public:
    virtual ~TaskRunner() = default;
    virtual void spawn(std::function<void()> task) = 0;
};

} // namespace lumbo::platform
