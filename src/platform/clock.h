#pragma once

#include <chrono>

namespace lumbo::platform {

// The monotonic clock, a role so that loops can be tested without sleeping.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now() = 0;
};

} // namespace lumbo::platform
