#pragma once

#include <optional>

namespace lumbo::platform {

struct HoldSample {
    bool control = false;
    bool left_button = false;
    // Global logical points; none when it cannot be read.
    std::optional<float> cursor_x;
    std::optional<float> cursor_y;
};

// The Ctrl+drag watcher's samples, read on its own thread (and its own
// display connection), never through the UI thread.
class InputSampler {
public:
    virtual ~InputSampler() = default;
    virtual HoldSample sample() = 0;
};

} // namespace lumbo::platform
