#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/ipc.h"
#include "platform/linux/shell_setup.h"
#include "platform/page_events.h"
#include "platform/ui_thread.h"

typedef struct _WebKitWebView WebKitWebView;

namespace lumbo::platform::linux_x11 {

// The native side of the IPC bridge for every web view: delivers page calls
// to the program's handler with a one-shot reply, answers the bridge's own
// "bridge:listen" and "bridge:unlisten", and hands events to each page that
// listens for them. Replies and events both finish on the UI thread through
// its one queue, so an event emitted before a reply reaches the page first.
// attach() and the signal handlers run on the UI thread; emit() on any.
class PageBridge final : public PageEvents {
public:
    struct Handlers {
        // False: the name is not the program's, and the bridge rejects it.
        std::function<bool(IpcCall call)> invoke;
        // The JSON error value an unknown name is rejected with.
        std::function<std::string(std::string_view command)> unknown_command_error;
        // Which calls a window may make; none: only the bridge's own
        // commands carry a colon, and any other name with one is refused.
        std::function<CallRoute(std::string_view window_label, std::string_view command)> route;
    };

    explicit PageBridge(std::shared_ptr<UiThread> ui);
    ~PageBridge() override;
    PageBridge(const PageBridge&) = delete;
    PageBridge& operator=(const PageBridge&) = delete;

    // Before any page loads.
    void set_handlers(Handlers handlers);

    // UI thread, before the view loads its page: injects the page side and
    // takes the calls of the view, which shows the window `label`. The
    // bridge forgets the view when it is destroyed.
    void attach(WebKitWebView* view, const std::string& label);

    bool emit(std::string_view event, std::string payload_json) override;

    struct View;

private:
    friend struct View;
    void deliver(const std::string& event, const std::string& payload_json);
    void forget(View* view);

    std::shared_ptr<UiThread> ui_;
    Handlers handlers_;
    // UI thread only.
    std::list<std::unique_ptr<View>> views_;
};

} // namespace lumbo::platform::linux_x11
