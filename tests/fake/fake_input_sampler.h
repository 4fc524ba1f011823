#pragma once

#include <mutex>

#include "platform/input_sampler.h"

namespace lumbo::fake {

// The Control key, the left button and the cursor as the test sets them.
class FakeInputSampler final : public platform::InputSampler {
public:
    platform::HoldSample sample() override
    {
        std::lock_guard lock(mutex_);
        ++samples_;
        return sample_;
    }

    void set(platform::HoldSample sample)
    {
        std::lock_guard lock(mutex_);
        sample_ = sample;
    }

    void set(bool control, bool left_button, float x, float y) { set({control, left_button, x, y}); }

    int samples() const
    {
        std::lock_guard lock(mutex_);
        return samples_;
    }

private:
    mutable std::mutex mutex_;
    platform::HoldSample sample_;
    int samples_ = 0;
};

} // namespace lumbo::fake
