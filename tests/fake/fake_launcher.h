#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/process_launcher.h"

namespace lumbo::fake {

// Records every "open" it was asked for; can be told to fail to start.
class FakeLauncher final : public platform::ProcessLauncher {
public:
    bool open(const std::string& argument) override
    {
        std::lock_guard lock(mutex_);
        opened_.push_back(argument);
        return starts_;
    }

    void fail_to_start()
    {
        std::lock_guard lock(mutex_);
        starts_ = false;
    }

    std::vector<std::string> opened() const
    {
        std::lock_guard lock(mutex_);
        return opened_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
    bool starts_ = true;
};

} // namespace lumbo::fake
