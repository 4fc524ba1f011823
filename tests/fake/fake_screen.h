#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "fake/fake_ui_thread.h"
#include "platform/screen.h"

namespace lumbo::fake {

// Monitors and cursor the test sets; none makes the query fail. Given the
// UI thread, each query waits for it as the shell's do.
class FakeScreen final : public platform::Screen {
public:
    explicit FakeScreen(std::shared_ptr<FakeUiThread> ui_thread = nullptr) : ui_thread_(std::move(ui_thread)) {}

    std::optional<std::vector<platform::PhysicalMonitor>> monitors() override
    {
        std::optional<std::vector<platform::PhysicalMonitor>> answer;
        on_ui_thread([&] {
            std::lock_guard lock(mutex_);
            ++monitor_queries_;
            answer = monitors_;
        });
        return answer;
    }

    std::optional<platform::PhysicalPoint> cursor_position() override
    {
        std::optional<platform::PhysicalPoint> answer;
        on_ui_thread([&] {
            std::lock_guard lock(mutex_);
            ++cursor_queries_;
            answer = cursor_;
        });
        return answer;
    }

    void set_monitors(std::optional<std::vector<platform::PhysicalMonitor>> monitors)
    {
        std::lock_guard lock(mutex_);
        monitors_ = std::move(monitors);
    }

    void set_cursor(std::optional<platform::PhysicalPoint> cursor)
    {
        std::lock_guard lock(mutex_);
        cursor_ = cursor;
    }

    int monitor_queries() const
    {
        std::lock_guard lock(mutex_);
        return monitor_queries_;
    }

    int cursor_queries() const
    {
        std::lock_guard lock(mutex_);
        return cursor_queries_;
    }

    // One monitor of physical pixels at `scale`, its work area `inset`
    // pixels in from the top (a menu bar) and the bottom (a dock).
    static platform::PhysicalMonitor monitor(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height,
                                             double scale = 1.0, std::uint32_t top_inset = 0,
                                             std::uint32_t bottom_inset = 0)
    {
        return {x, y, width, height, x, y + static_cast<std::int32_t>(top_inset), width,
                height - top_inset - bottom_inset, scale};
    }

private:
    template <typename F>
    void on_ui_thread(F&& query)
    {
        if (ui_thread_) {
            ui_thread_->run_and_wait(query);
        } else {
            query();
        }
    }

    std::shared_ptr<FakeUiThread> ui_thread_;
    mutable std::mutex mutex_;
    std::optional<std::vector<platform::PhysicalMonitor>> monitors_;
    std::optional<platform::PhysicalPoint> cursor_;
    int monitor_queries_ = 0;
    int cursor_queries_ = 0;
};

} // namespace lumbo::fake
