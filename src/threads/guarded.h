#pragma once

#include <mutex>
#include <utility>

namespace lumbo {

// A value reachable only under its own lock. The program's discipline: take
// one lock, copy out or update, release, then work on the copy; no event is
// emitted while a lock is held.
template <typename T>
class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    template <typename F>
    decltype(auto) with_locked(F&& function)
    {
        std::lock_guard lock(mutex_);
        return std::forward<F>(function)(value_);
    }

    T copy() const
    {
        std::lock_guard lock(mutex_);
        return value_;
    }

    void store(T value)
    {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

} // namespace lumbo
