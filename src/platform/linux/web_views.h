#pragma once

#include <string>
#include <vector>

#include "platform/linux/page_bridge.h"
#include "platform/linux/shell_setup.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitWebView WebKitWebView;

namespace lumbo::platform::linux_x11 {

// Makes the web views of every window: one ephemeral web context serving the
// page table, one web process shared by all views, the bridge in every page
// and navigation kept inside the private scheme. A transparent view is
// composited; an opaque one is drawn without compositing. UI thread only.
class WebViews {
public:
    WebViews(PageSource pages, PageBridge& bridge);
    ~WebViews();
    WebViews(const WebViews&) = delete;
    WebViews& operator=(const WebViews&) = delete;

    // A view showing `page` of the table in the window `label`, already
    // loading.
    GtkWidget* create(const std::string& label, const std::string& page, bool transparent);

private:
    static void on_view_destroyed(GtkWidget* view, void* self);

    const PageSource pages_;
    PageBridge& bridge_;
    WebKitWebContext* context_ = nullptr;
    WebKitSettings* composited_settings_ = nullptr;
    WebKitSettings* plain_settings_ = nullptr;
    // Live views; a new one is related to the first, to share its process.
    std::vector<WebKitWebView*> views_;
};

} // namespace lumbo::platform::linux_x11
