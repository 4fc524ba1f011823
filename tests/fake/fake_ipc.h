#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ipc.h"
#include "platform/page_events.h"

namespace lumbo::fake {

// What crossed the IPC bridge towards the pages, in one order: events and
// replies alike, as the backend's one UI-thread queue delivers them.
struct BridgeEntry {
    enum class Kind { Event, Resolve, Reject };
    Kind kind = Kind::Event;
    // The event's name, or the replied command's.
    std::string name;
    std::string json;

    friend bool operator==(const BridgeEntry&, const BridgeEntry&) = default;
};

class BridgeLog {
public:
    void record(BridgeEntry entry)
    {
        {
            std::lock_guard lock(mutex_);
            entries_.push_back(std::move(entry));
        }
        changed_.notify_all();
    }

    std::vector<BridgeEntry> entries() const
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }

    // The entries of one kind, in order.
    std::vector<BridgeEntry> of_kind(BridgeEntry::Kind kind) const
    {
        std::vector<BridgeEntry> found;
        for (auto& entry : entries()) {
            if (entry.kind == kind) {
                found.push_back(std::move(entry));
            }
        }
        return found;
    }

    // The names of all entries, replies as "reply:<command>".
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : entries()) {
            found.push_back(entry.kind == BridgeEntry::Kind::Event ? entry.name : "reply:" + entry.name);
        }
        return found;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

    // Waits until `done` holds for the entries; false after `timeout`.
    bool wait_until(const std::function<bool(const std::vector<BridgeEntry>&)>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(20)) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return done(entries_); });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<BridgeEntry> entries_;
};

// Events to every page, recorded into the bridge log; a test can make the
// delivery of some event names fail.
class FakePageEvents final : public platform::PageEvents {
public:
    explicit FakePageEvents(std::shared_ptr<BridgeLog> log) : log_(std::move(log)) {}

    bool emit(std::string_view event, std::string payload_json) override
    {
        {
            std::lock_guard lock(mutex_);
            if (failing_.contains(std::string(event))) {
                return false;
            }
        }
        log_->record({BridgeEntry::Kind::Event, std::string(event), std::move(payload_json)});
        return true;
    }

    void fail_event(std::string event)
    {
        std::lock_guard lock(mutex_);
        failing_.insert(std::move(event));
    }

private:
    std::shared_ptr<BridgeLog> log_;
    std::mutex mutex_;
    std::set<std::string> failing_;
};

// One call's reply, recorded into the bridge log. Counts every reply, so a
// test can see a second one.
class FakeIpcReply final : public platform::IpcReply {
public:
    FakeIpcReply(std::shared_ptr<BridgeLog> log, std::string command)
        : log_(std::move(log)), command_(std::move(command))
    {
    }

    void resolve(std::string answer_json) override { record(BridgeEntry::Kind::Resolve, std::move(answer_json)); }
    void reject(std::string error_json) override { record(BridgeEntry::Kind::Reject, std::move(error_json)); }

    int reply_count() const
    {
        std::lock_guard lock(mutex_);
        return replies_;
    }

private:
    void record(BridgeEntry::Kind kind, std::string json)
    {
        {
            std::lock_guard lock(mutex_);
            ++replies_;
        }
        log_->record({kind, command_, std::move(json)});
    }

    std::shared_ptr<BridgeLog> log_;
    std::string command_;
    mutable std::mutex mutex_;
    int replies_ = 0;
};

struct FakeCall {
    platform::IpcCall call;
    std::shared_ptr<FakeIpcReply> reply;
};

inline FakeCall make_call(const std::shared_ptr<BridgeLog>& log, std::string command, std::string args_json = "{}")
{
    auto reply = std::make_shared<FakeIpcReply>(log, command);
    return {platform::IpcCall{std::move(command), std::move(args_json), reply}, reply};
}

} // namespace lumbo::fake
