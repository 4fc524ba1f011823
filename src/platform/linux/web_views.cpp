#include "platform/linux/web_views.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <utility>

#include "platform/linux/page_address.h"
#include "platform/linux/page_server.h"

namespace lumbo::platform::linux_x11 {

namespace {

// Navigation and new windows stay inside the page table; nothing is
// loaded from elsewhere.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        return FALSE;
    }
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri && is_page_uri(uri)) {
        webkit_policy_decision_use(decision);
    } else {
        webkit_policy_decision_ignore(decision);
    }
    return TRUE;
}

// Super is the Command key here, but WebKit gives the pages only GDK's Meta
// bit as metaKey: translate before WebKit reads the event.
gboolean super_as_meta(GtkWidget*, GdkEventKey* event, gpointer)
{
    if ((event->state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) != 0) {
        event->state = static_cast<GdkModifierType>(event->state | GDK_META_MASK);
    }
    return FALSE;
}

WebKitSettings* new_view_settings(WebKitHardwareAccelerationPolicy policy)
{
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy(settings, policy);
    webkit_settings_set_enable_page_cache(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    return settings;
}

} // namespace

WebViews::WebViews(PageSource pages, PageBridge& bridge) : pages_(std::move(pages)), bridge_(bridge)
{
    context_ = webkit_web_context_new_ephemeral();
    // Pages come from memory: keep WebKit's caches small.
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    webkit_web_context_set_spell_checking_enabled(context_, FALSE);
    serve_pages(context_, pages_);

    // NOTE: WebKitGTK 2.50 draws a transparent view that is not composited
    // wrongly: a pixel that turns transparent keeps its old colour, so the
    // duck's changing sprite leaves trails. An opaque page has no such pixel
    // and is cheaper without a compositor (about 20 MB for the settings
    // window's page).
    composited_settings_ = new_view_settings(WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
    plain_settings_ = new_view_settings(WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

WebViews::~WebViews()
{
    for (auto* view : views_) {
        g_signal_handlers_disconnect_by_data(view, this);
    }
    g_object_unref(composited_settings_);
    g_object_unref(plain_settings_);
    g_object_unref(context_);
}

GtkWidget* WebViews::create(const std::string& label, const std::string& page, bool transparent)
{
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitSettings* settings = transparent ? composited_settings_ : plain_settings_;
    GtkWidget* widget = nullptr;
    if (views_.empty()) {
        widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "settings", settings,
                                         "user-content-manager", content, nullptr));
    } else {
        // A related view shares the first view's web process (and context).
        widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", views_.front(), "settings", settings,
                                         "user-content-manager", content, nullptr));
    }
    g_object_unref(content);
    auto* view = WEBKIT_WEB_VIEW(widget);
    views_.push_back(view);
    g_signal_connect(view, "destroy", G_CALLBACK(on_view_destroyed), this);
    g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
    g_signal_connect(view, "key-press-event", G_CALLBACK(super_as_meta), nullptr);
    g_signal_connect(view, "key-release-event", G_CALLBACK(super_as_meta), nullptr);
    if (transparent) {
        const GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(view, &clear);
    }
    bridge_.attach(view, label);
    webkit_web_view_load_uri(view, page_uri(page).c_str());
    return widget;
}

void WebViews::on_view_destroyed(GtkWidget* view, void* self)
{
    auto& views = static_cast<WebViews*>(self)->views_;
    views.erase(std::remove(views.begin(), views.end(), WEBKIT_WEB_VIEW(view)), views.end());
}

} // namespace lumbo::platform::linux_x11
