#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/page_events.h"

namespace lumbo::fake {

struct RecordedEvent {
    std::string name;
    std::string payload;

    friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

// Events to the pages, recorded in order; a test can make some names fail
// (a failed one is not recorded) and can wait, bounded, for a condition on
// what was recorded. record() adds an entry of the test's own, so that
// calls elsewhere can be ordered against the events.
class RecordingPageEvents final : public platform::PageEvents {
public:
    bool emit(std::string_view event, std::string payload_json) override
    {
        {
            std::lock_guard lock(mutex_);
            if (failing_.contains(std::string(event))) {
                ++failed_;
                return false;
            }
        }
        record(std::string(event), std::move(payload_json));
        return true;
    }

    void record(std::string name, std::string payload = {})
    {
        {
            std::lock_guard lock(mutex_);
            events_.push_back({std::move(name), std::move(payload)});
        }
        changed_.notify_all();
    }

    void fail_event(std::string event)
    {
        std::lock_guard lock(mutex_);
        failing_.insert(std::move(event));
    }

    std::vector<RecordedEvent> events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& event : events()) {
            found.push_back(event.name);
        }
        return found;
    }

    // The payloads of one event name, in order.
    std::vector<std::string> payloads(std::string_view name) const
    {
        std::vector<std::string> found;
        for (const auto& event : events()) {
            if (event.name == name) {
                found.push_back(event.payload);
            }
        }
        return found;
    }

    int failed() const
    {
        std::lock_guard lock(mutex_);
        return failed_;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

    // Waits until `done` holds for the events; false after `timeout`.
    bool wait_until(const std::function<bool(const std::vector<RecordedEvent>&)>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(20)) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return done(events_); });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<RecordedEvent> events_;
    std::set<std::string, std::less<>> failing_;
    int failed_ = 0;
};

} // namespace lumbo::fake
