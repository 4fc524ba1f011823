#pragma once

#include <atomic>

#include "platform/accessibility.h"

namespace lumbo::fake {

// The trust state the test sets, and how often it was asked.
class FakeAccessibility final : public platform::Accessibility {
public:
    bool is_trusted() override
    {
        ++checks_;
        return trusted_.load();
    }
    bool is_trusted_with_prompt() override
    {
        ++prompts_;
        return trusted_.load();
    }
    void set_trusted(bool trusted) { trusted_.store(trusted); }
    int checks() const { return checks_.load(); }
    int prompts() const { return prompts_.load(); }

private:
    std::atomic<bool> trusted_{false};
    std::atomic<int> checks_{0};
    std::atomic<int> prompts_{0};
};

} // namespace lumbo::fake
