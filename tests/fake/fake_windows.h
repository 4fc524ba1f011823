#pragma once

#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fake/fake_ui_thread.h"
#include "platform/window_host.h"

namespace lumbo::fake {

// Every window operation of every window, one text each, in the order they
// were handed over: "show duck", "position duck -54 -121",
// "ignore_mouse duck true", "on_top duck true", "create settings",
// "destroyed settings", "policy Regular".
class WindowOps {
public:
    void record(std::string op)
    {
        std::function<void(const std::string&)> observer;
        {
            std::lock_guard lock(mutex_);
            ops_.push_back(op);
            observer = observer_;
        }
        if (observer) {
            observer(op);
        }
    }
    // Called with each operation as it is handed over, on the caller's
    // thread, so that a test can see what else had happened by then.
    void observe(std::function<void(const std::string&)> observer)
    {
        std::lock_guard lock(mutex_);
        observer_ = std::move(observer);
    }
    std::vector<std::string> ops() const
    {
        std::lock_guard lock(mutex_);
        return ops_;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        ops_.clear();
    }
    // Operations that are refused (handed over as false) are still recorded.
    void refuse(bool refuse)
    {
        std::lock_guard lock(mutex_);
        refuse_ = refuse;
    }
    bool refusing() const
    {
        std::lock_guard lock(mutex_);
        return refuse_;
    }

    static std::string number(double value)
    {
        std::ostringstream text;
        text << std::setprecision(10) << value;
        return text.str();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> ops_;
    std::function<void(const std::string&)> observer_;
    bool refuse_ = false;
};

class FakeWindow final : public platform::Window {
public:
    FakeWindow(platform::WindowOptions options, std::shared_ptr<WindowOps> ops)
        : options_(std::move(options)), ops_(std::move(ops))
    {
    }
    std::string label() const override { return options_.label; }
    bool set_position(double x, double y) override
    {
        return op("position", WindowOps::number(x) + " " + WindowOps::number(y));
    }
    bool show() override { return op("show"); }
    bool unminimize() override { return op("unminimize"); }
    bool focus() override { return op("focus"); }
    bool set_ignore_mouse_events(bool ignore) override { return op("ignore_mouse", ignore ? "true" : "false"); }
    bool set_always_on_top(bool on_top) override { return op("on_top", on_top ? "true" : "false"); }

    const platform::WindowOptions& options() const { return options_; }

private:
    bool op(const char* name, const std::string& args = {})
    {
        ops_->record(std::string(name) + " " + options_.label + (args.empty() ? "" : " " + args));
        return !ops_->refusing();
    }

    const platform::WindowOptions options_;
    const std::shared_ptr<WindowOps> ops_;
};

// Windows by label. Run-time creation and destruction happen on the UI
// thread, as the shell's do; windows of the configuration are added by the
// test. The activation policy notes whether it was set on the UI thread.
class FakeWindowHost final : public platform::WindowHost {
public:
    explicit FakeWindowHost(std::shared_ptr<FakeUiThread> ui_thread) : ui_thread_(std::move(ui_thread)) {}

    std::shared_ptr<platform::Window> find(std::string_view label) override
    {
        std::lock_guard lock(mutex_);
        ++finds_;
        const auto found = windows_.find(std::string(label));
        return found == windows_.end() ? nullptr : found->second;
    }

    Expected<std::shared_ptr<platform::Window>, std::string> create(platform::WindowOptions options) override
    {
        Expected<std::shared_ptr<platform::Window>, std::string> result = unexpected(std::string("no UI thread"));
        ui_thread_->run_and_wait([&] {
            ops_->record("create " + options.label);
            std::lock_guard lock(mutex_);
            if (!refusal_.empty()) {
                result = unexpected(refusal_);
            } else if (windows_.contains(options.label)) {
                result = unexpected("a window labelled " + options.label + " already exists");
            } else {
                auto window = std::make_shared<FakeWindow>(std::move(options), ops_);
                windows_[window->label()] = window;
                created_.push_back(window);
                result = std::shared_ptr<platform::Window>(window);
            }
        });
        return result;
    }

    bool set_activation_policy(platform::ActivationPolicy policy) override
    {
        const bool regular = policy == platform::ActivationPolicy::Regular;
        ops_->record(std::string(regular ? "policy Regular" : "policy Accessory") +
                     (ui_thread_->is_ui_thread() ? "" : " (off the UI thread)"));
        return true;
    }

    // A window of the configuration (the "duck" window), there without
    // create(); recorded as nothing.
    std::shared_ptr<FakeWindow> add_window(const std::string& label)
    {
        platform::WindowOptions options;
        options.label = label;
        auto window = std::make_shared<FakeWindow>(std::move(options), ops_);
        std::lock_guard lock(mutex_);
        windows_[label] = window;
        return window;
    }

    // The user closes the window: on the UI thread, the label is free and
    // then the window's listener hears of the destruction.
    void close(const std::string& label) { fire_destroyed(label); }

    void fire_destroyed(const std::string& label) { fire(label, platform::WindowEvent::Destroyed); }

    // An event of a window, heard by its listener on the UI thread. A
    // destroyed window gives up its label first.
    void fire_event(const std::string& label, platform::WindowEvent event) { fire(label, event); }

    // Every later create() fails with `text` (empty: creation works again).
    void refuse_creation(std::string text)
    {
        std::lock_guard lock(mutex_);
        refusal_ = std::move(text);
    }

    // Every later window operation is handed over as failed (and recorded).
    void refuse_operations(bool refuse) { ops_->refuse(refuse); }

    // The windows made by create(), in order, with their options.
    std::vector<std::shared_ptr<FakeWindow>> created() const
    {
        std::lock_guard lock(mutex_);
        return created_;
    }

    int finds() const
    {
        std::lock_guard lock(mutex_);
        return finds_;
    }

    std::vector<std::string> ops() const { return ops_->ops(); }
    void clear_ops() { ops_->clear(); }
    void observe_ops(std::function<void(const std::string&)> observer) { ops_->observe(std::move(observer)); }

private:
    void fire(const std::string& label, platform::WindowEvent event)
    {
        ui_thread_->run_and_wait([&] {
            std::shared_ptr<FakeWindow> window;
            {
                std::lock_guard lock(mutex_);
                const auto found = windows_.find(label);
                if (found == windows_.end()) {
                    return;
                }
                window = found->second;
                if (event == platform::WindowEvent::Destroyed) {
                    windows_.erase(found);
                }
            }
            if (event == platform::WindowEvent::Destroyed) {
                ops_->record("destroyed " + label);
            }
            if (window->options().on_event) {
                window->options().on_event(event);
            }
        });
    }

    const std::shared_ptr<FakeUiThread> ui_thread_;
    const std::shared_ptr<WindowOps> ops_ = std::make_shared<WindowOps>();
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<FakeWindow>, std::less<>> windows_;
    std::vector<std::shared_ptr<FakeWindow>> created_;
    std::string refusal_;
    int finds_ = 0;
};

} // namespace lumbo::fake
