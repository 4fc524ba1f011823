#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/global_shortcuts.h"

namespace lumbo::fake {

// The hot-key facility: keeps the registered combinations and a log of every
// call. Like the system it refuses a combination that is already registered;
// a test can make it refuse others (held by "another program") with a text
// of its choice. It answers at once instead of waiting for a UI thread; a
// test can hold one call on its way, to interleave callers.
class FakeGlobalShortcuts final : public platform::GlobalShortcuts {
public:
    static constexpr const char* already_registered_text = "combinação já registrada";

    Expected<void, std::string> register_shortcut(const ParsedShortcut& shortcut) override
    {
        hold_if_due("register");
        std::lock_guard lock(mutex_);
        log_.push_back("register " + std::to_string(shortcut.id));
        if (const auto held = held_elsewhere_.find(shortcut.id); held != held_elsewhere_.end()) {
            return unexpected(held->second);
        }
        if (!registered_.insert(shortcut.id).second) {
            return unexpected(std::string(already_registered_text));
        }
        return {};
    }

    Expected<void, std::string> unregister_shortcut(const ParsedShortcut& shortcut) override
    {
        hold_if_due("unregister");
        std::lock_guard lock(mutex_);
        log_.push_back("unregister " + std::to_string(shortcut.id));
        if (registered_.erase(shortcut.id) == 0) {
            return unexpected(std::string("combinação não registrada"));
        }
        return {};
    }

    Expected<void, std::string> unregister_all() override
    {
        hold_if_due("unregister all");
        std::lock_guard lock(mutex_);
        log_.emplace_back("unregister all");
        registered_.clear();
        return {};
    }

    void set_handler(std::function<void(std::uint32_t id, platform::ShortcutState state)> handler) override
    {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

    // Another program holds this combination from now on.
    void hold_elsewhere(std::uint32_t id, std::string error_text)
    {
        std::lock_guard lock(mutex_);
        held_elsewhere_[id] = std::move(error_text);
    }

    // Delivers a press or release as the system would (on the caller's thread).
    void deliver(std::uint32_t id, platform::ShortcutState state)
    {
        std::function<void(std::uint32_t, platform::ShortcutState)> handler;
        {
            std::lock_guard lock(mutex_);
            handler = handler_;
        }
        if (handler) {
            handler(id, state);
        }
    }

    // The next call of that kind ("register", "unregister" or "unregister
    // all") stops before it takes effect until release_held(), or for 10 s
    // at most.
    void hold_next(std::string kind)
    {
        std::lock_guard lock(hold_mutex_);
        hold_kind_ = std::move(kind);
        holding_ = false;
        released_ = false;
    }

    // Whether the held call has stopped, waiting up to `limit`.
    bool wait_until_held(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(hold_mutex_);
        return hold_changed_.wait_for(lock, limit, [&] { return holding_; });
    }

    void release_held()
    {
        {
            std::lock_guard lock(hold_mutex_);
            released_ = true;
        }
        hold_changed_.notify_all();
    }

    std::set<std::uint32_t> registered() const
    {
        std::lock_guard lock(mutex_);
        return registered_;
    }

    // "register <id>", "unregister <id>", "unregister all", in call order.
    std::vector<std::string> log() const
    {
        std::lock_guard lock(mutex_);
        return log_;
    }

    void clear_log()
    {
        std::lock_guard lock(mutex_);
        log_.clear();
    }

private:
    void hold_if_due(const std::string& kind)
    {
        std::unique_lock lock(hold_mutex_);
        if (hold_kind_ != kind) {
            return;
        }
        hold_kind_.clear();
        holding_ = true;
        hold_changed_.notify_all();
        (void)hold_changed_.wait_for(lock, std::chrono::seconds(10), [&] { return released_; });
    }

    std::mutex hold_mutex_;
    std::condition_variable hold_changed_;
    std::string hold_kind_;
    bool holding_ = false;
    bool released_ = false;

    mutable std::mutex mutex_;
    std::set<std::uint32_t> registered_;
    std::map<std::uint32_t, std::string> held_elsewhere_;
    std::vector<std::string> log_;
    std::function<void(std::uint32_t, platform::ShortcutState)> handler_;
};

} // namespace lumbo::fake
