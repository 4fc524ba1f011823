#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/linux/shell_setup.h"
#include "platform/linux/web_views.h"
#include "platform/ui_thread.h"
#include "platform/window_host.h"

namespace lumbo::platform::linux_x11 {

class GtkHostedWindow;

// The windows by label: GtkWindows holding one web view each. The registry
// may be read from any thread; windows are made and destroyed on the UI
// thread. The activation policy is kept here and shown as the task-bar entry
// of the windows made at run time.
class GtkWindowHost final : public WindowHost {
public:
    GtkWindowHost(std::shared_ptr<UiThread> ui, WebViews& views);
    ~GtkWindowHost() override;
    GtkWindowHost(const GtkWindowHost&) = delete;
    GtkWindowHost& operator=(const GtkWindowHost&) = delete;

    std::shared_ptr<Window> find(std::string_view label) override;
    Expected<std::shared_ptr<Window>, std::string> create(WindowOptions options) override;
    bool set_activation_policy(ActivationPolicy policy) override;

    // UI thread: makes a window; refuses a label in use.
    Expected<std::shared_ptr<Window>, std::string> create_on_ui(WindowPlan plan);

private:
    void forget(const std::string& label);

    std::shared_ptr<UiThread> ui_;
    WebViews& views_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<GtkHostedWindow>, std::less<>> windows_;
    // UI thread only.
    ActivationPolicy policy_ = ActivationPolicy::Regular;
};

} // namespace lumbo::platform::linux_x11
