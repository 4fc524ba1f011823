/*
 * Stands in for the pointer facility. The factory hands out controllers that all share one log, so
 * a test can count creations and live controllers and read every move in order. It can also make
 * creation or moves fail with a given text until it passes none again.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/pointer.h"

namespace lumbo::fake {

// What the pointer facility was asked, shared by the factory and the
// controllers it made.
struct PointerLog {
    // This one mutex guards every field here, whether it is reached from the factory or from any
    // of its controllers.
    std::mutex mutex;
    int creations = 0;
    // Raised only by a successful create() and lowered by each controller's destructor: three
    // created and one destroyed leaves 2.
    int live_controllers = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> moves;
    std::optional<std::string> creation_error;
    std::optional<std::string> move_error;
};

class FakePointerController final : public platform::PointerController {
public:
    // Each controller holds the shared log, so the log outlives the factory for as long as any
    // controller lives.
    explicit FakePointerController(std::shared_ptr<PointerLog> log) : log_(std::move(log)) {}
    ~FakePointerController() override
    {
        std::lock_guard lock(log_->mutex);
        --log_->live_controllers;
    }
    FakePointerController(const FakePointerController&) = delete;
    FakePointerController& operator=(const FakePointerController&) = delete;

    Expected<void, std::string> move_to(std::int32_t x, std::int32_t y) override
    {
        std::lock_guard lock(log_->mutex);
        // A failed move is not added to moves.
        if (log_->move_error) {
            return unexpected(*log_->move_error);
        }
        log_->moves.emplace_back(x, y);
        return {};
    }

private:
    std::shared_ptr<PointerLog> log_;
};

// Makes controllers that record every move; the test can make creation or
// moves fail with a text.
class FakePointerFactory final : public platform::PointerFactory {
public:
    Expected<std::unique_ptr<platform::PointerController>, std::string> create() override
    {
        std::lock_guard lock(log_->mutex);
        // Counted before the failure check, so a refused creation raises creations but not
        // live_controllers.
        ++log_->creations;
        if (log_->creation_error) {
            return unexpected(*log_->creation_error);
        }
        ++log_->live_controllers;
        return std::unique_ptr<platform::PointerController>(std::make_unique<FakePointerController>(log_));
    }

    // Passing nullopt makes creation work again; fail_moves works the same way for moves.
    void fail_creation(std::optional<std::string> text)
    {
        std::lock_guard lock(log_->mutex);
        log_->creation_error = std::move(text);
    }
    void fail_moves(std::optional<std::string> text)
    {
        std::lock_guard lock(log_->mutex);
        log_->move_error = std::move(text);
    }
    int creations() const
    {
        std::lock_guard lock(log_->mutex);
        return log_->creations;
    }
    int live_controllers() const
    {
        std::lock_guard lock(log_->mutex);
        return log_->live_controllers;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> moves() const
    {
        std::lock_guard lock(log_->mutex);
        return log_->moves;
    }

private:
    const std::shared_ptr<PointerLog> log_ = std::make_shared<PointerLog>();
};

} // namespace lumbo::fake
