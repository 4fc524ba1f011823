#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "platform/input_sampler.h"

typedef struct _XDisplay Display;

namespace lumbo::platform::linux_x11 {

// The Ctrl+drag watcher's samples on a connection of its own: one
// XQueryPointer gives the Control key, the left button and the cursor at
// once. The watcher polls 40 times a second; the server's raw input events
// (XInput 2) tell when anything can have changed, so a poll while nothing
// moves answers from the last query without a round trip to the server. A
// pointer warped by another client sends no such event: a query older than a
// quarter of a second is made again all the same.
class X11InputSampler final : public InputSampler {
public:
    X11InputSampler(std::string display_name, int device_scale);
    ~X11InputSampler() override;
    X11InputSampler(const X11InputSampler&) = delete;
    X11InputSampler& operator=(const X11InputSampler&) = delete;

    HoldSample sample() override;

private:
    bool open();
    bool input_arrived();

    const std::string display_name_;
    const int device_scale_;
    std::mutex mutex_;
    Display* display_ = nullptr;
    bool raw_events_ = false;
    std::optional<HoldSample> last_;
    std::chrono::steady_clock::time_point last_query_;
};

} // namespace lumbo::platform::linux_x11
