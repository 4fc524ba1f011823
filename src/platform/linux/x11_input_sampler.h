#pragma once

#include <mutex>
#include <string>

#include "platform/input_sampler.h"

typedef struct _XDisplay Display;

namespace lumbo::platform::linux_x11 {

// The Ctrl+drag watcher's samples: one XQueryPointer on a connection of its
// own gives the Control key, the left button and the cursor at once.
class X11InputSampler final : public InputSampler {
public:
    X11InputSampler(std::string display_name, int device_scale);
    ~X11InputSampler() override;
    X11InputSampler(const X11InputSampler&) = delete;
    X11InputSampler& operator=(const X11InputSampler&) = delete;

    HoldSample sample() override;

private:
    const std::string display_name_;
    const int device_scale_;
    std::mutex mutex_;
    Display* display_ = nullptr;
};

} // namespace lumbo::platform::linux_x11
