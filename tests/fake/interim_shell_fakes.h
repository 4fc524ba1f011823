/*
 * Records window operations as text lines so tests can check which window calls were made and in
 * what order. FakeWindowHost keeps live windows by label in a map and runs create and close on the
 * FakeUiThread through run_and_wait. It hands one shared WindowOps log to every FakeWindow it
 * creates, so host entries (create, policy, destroyed) and per-window entries interleave in a
 * single list. Each entry is the operation name followed by the window label. FakeAccessibility
 * answers both trust queries from one flag and counts checks and prompts separately.
 */
#pragma once

// NOTE: stand-ins for the window host and the accessibility check until the
// duck core's fakes of them land; the shell tests then switch over.

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_ui_thread.h"
#include "platform/accessibility.h"
#include "platform/window_host.h"

namespace lumbo::fake::interim {

// Append-only log guarded by a mutex, shared by the host and its windows; ops() returns a copy, so
// a reader never holds the lock while other threads record.
class WindowOps {
public:
    void record(std::string op)
    {
        std::lock_guard lock(mutex_);
        ops_.push_back(std::move(op));
    }
    std::vector<std::string> ops() const
    {
        std::lock_guard lock(mutex_);
        return ops_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> ops_;
};

class FakeWindow final : public platform::Window {
public:
    FakeWindow(platform::WindowOptions options, std::shared_ptr<WindowOps> ops)
        : options_(std::move(options)), ops_(std::move(ops))
    {
    }
    std::string label() const override { return options_.label; }
    // Every operation ignores its arguments, records only its name and the label, and reports
    // success; for example, show on the window labelled duck logs "show duck".
    bool set_position(double, double) override { return op("position"); }
    bool show() override { return op("show"); }
    bool unminimize() override { return op("unminimize"); }
    bool focus() override { return op("focus"); }
    bool set_ignore_mouse_events(bool) override { return op("ignore_mouse"); }
    bool set_always_on_top(bool) override { return op("on_top"); }

    const platform::WindowOptions& options() const { return options_; }

private:
    bool op(const char* name)
    {
        ops_->record(std::string(name) + " " + options_.label);
        return true;
    }

    // Kept whole so close can still reach on_event after the window has left the host's map.
    const platform::WindowOptions options_;
    std::shared_ptr<WindowOps> ops_;
};

// Windows by label. Creation and destruction happen on the UI thread, as
// the shell's do; the activation policy notes whether it was set there.
class FakeWindowHost final : public platform::WindowHost {
public:
    explicit FakeWindowHost(std::shared_ptr<FakeUiThread> ui_thread) : ui_thread_(std::move(ui_thread)) {}

    // Finds only live windows: after close the label is gone and this returns null, although
    // created() still holds that window.
    std::shared_ptr<platform::Window> find(std::string_view label) override
    {
        std::lock_guard lock(mutex_);
        const auto found = windows_.find(std::string(label));
        return found == windows_.end() ? nullptr : found->second;
    }

    Expected<std::shared_ptr<platform::Window>, std::string> create(platform::WindowOptions options) override
    {
        // Starts as an error, which is what the caller gets if the task body never runs.
        Expected<std::shared_ptr<platform::Window>, std::string> result = unexpected(std::string("no UI thread"));
        ui_thread_->run_and_wait([&] {
            // Logged before the refusal and duplicate checks, so a create that fails still appears
            // in ops().
            ops_->record("create " + options.label);
            std::lock_guard lock(mutex_);
            // A non-empty refusal text wins over everything else: every create fails with it until
            // refuse_creation sets it back to empty.
            if (!refusal_.empty()) {
                result = unexpected(refusal_);
            } else if (windows_.contains(options.label)) {
                result = unexpected("a window labelled " + options.label + " already exists");
            } else {
                auto window = std::make_shared<FakeWindow>(std::move(options), ops_);
                // Keyed by the label the window reports, since options was moved into the window
                // and is no longer usable here.
                windows_[window->label()] = window;
                // created_ keeps every window ever created, including closed ones, in creation
                // order.
                created_.push_back(window);
                result = std::shared_ptr<platform::Window>(window);
            }
        });
        return result;
    }

    bool set_activation_policy(platform::ActivationPolicy policy) override
    {
        const bool regular = policy == platform::ActivationPolicy::Regular;
        // The tag lets tests see where the policy was set; for example, Accessory set from a test
        // thread logs "policy Accessory (off the UI thread)".
        ops_->record(std::string(regular ? "policy Regular" : "policy Accessory") +
                     (ui_thread_->is_ui_thread() ? "" : " (off the UI thread)"));
        return true;
    }

    // The user closes the window: on the UI thread, the label is free and
    // then the listener hears of the destruction.
    void close(const std::string& label)
    {
        ui_thread_->run_and_wait([&] {
            // The window is erased under the lock, but the listener runs after the lock is
            // released, so an on_event handler that calls find or create does not block on the
            // non-recursive mutex_.
            std::shared_ptr<FakeWindow> window;
            {
                std::lock_guard lock(mutex_);
                const auto found = windows_.find(label);
                if (found == windows_.end()) {
                    // An unknown or already closed label does nothing and logs nothing.
                    return;
                }
                window = found->second;
                windows_.erase(found);
            }
            ops_->record("destroyed " + label);
            // on_event is optional; Destroyed is sent only when one was given at creation.
            if (window->options().on_event) {
                window->options().on_event(platform::WindowEvent::Destroyed);
            }
        });
    }

    void refuse_creation(std::string text)
    {
        std::lock_guard lock(mutex_);
        refusal_ = std::move(text);
    }

    std::vector<std::shared_ptr<FakeWindow>> created() const
    {
        std::lock_guard lock(mutex_);
        return created_;
    }

    std::vector<std::string> ops() const { return ops_->ops(); }

private:
    std::shared_ptr<FakeUiThread> ui_thread_;
    // One log per host, passed to every window it creates.
    std::shared_ptr<WindowOps> ops_ = std::make_shared<WindowOps>();
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<FakeWindow>> windows_;
    std::vector<std::shared_ptr<FakeWindow>> created_;
    std::string refusal_;
};

class FakeAccessibility final : public platform::Accessibility {
public:
    // Each query bumps its own counter, so a test can tell a silent check from a prompting one;
    // both return the same flag.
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
    // Untrusted until set_trusted(true); atomics let the test flip trust while another thread
    // queries.
    std::atomic<bool> trusted_{false};
    std::atomic<int> checks_{0};
    std::atomic<int> prompts_{0};
};

} // namespace lumbo::fake::interim
