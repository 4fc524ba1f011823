#include "platform/linux/gtk_windows.h"

#include <gtk/gtk.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/linux/wait_for_ui.h"

namespace lumbo::platform::linux_x11 {

namespace {

// The web view answers every configure of its window by looking up the
// window's monitor: four round trips to the X server, on each of the 60 moves
// a second of a running duck. The duck's page depends on nothing a monitor
// gives (a change of scale still reaches the view through the widget's scale
// factor), so the moving window's listeners are muted; GTK's own handling of
// the event is its class handler, which still runs. Nothing of ours listens.
void mute_configure_listeners(GtkWindow* window)
{
    static const guint configure_event = g_signal_lookup("configure-event", GTK_TYPE_WIDGET);
    const auto unblocked = GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED);
    while (const gulong handler = g_signal_handler_find(window, unblocked, configure_event, 0, nullptr, nullptr, nullptr)) {
        g_signal_handler_block(window, handler);
    }
}

} // namespace

// One window. Its operations are posted to the UI thread, where the widget
// lives; once the window is destroyed they do nothing.
class GtkHostedWindow final : public Window, public std::enable_shared_from_this<GtkHostedWindow> {
public:
    GtkHostedWindow(std::shared_ptr<UiThread> ui, WindowPlan plan) : ui_(std::move(ui)), plan_(std::move(plan)) {}

    std::string label() const override { return plan_.label; }

    bool set_position(double x, double y) override
    {
        return on_widget([x, y](GtkWindow* window) {
            const auto left = static_cast<gint>(std::lround(x));
            const auto top = static_cast<gint>(std::lround(y));
            GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
            // A shown unmanaged window moves with one request to the server;
            // GTK's own move would also recheck the size of every widget in
            // it (the web view's too) on each of the duck's steps.
            if (native && gtk_widget_get_mapped(GTK_WIDGET(window)) &&
                gtk_window_get_window_type(window) == GTK_WINDOW_POPUP) {
                mute_configure_listeners(window);
                gdk_window_move(native, left, top);
            } else {
                gtk_window_move(window, left, top);
            }
        });
    }

    bool show() override
    {
        return on_widget([](GtkWindow* window) { gtk_widget_show(GTK_WIDGET(window)); });
    }

    bool unminimize() override
    {
        return on_widget([](GtkWindow* window) { gtk_window_deiconify(window); });
    }

    bool focus() override
    {
        return on_widget([](GtkWindow* window) { gtk_window_present_with_time(window, GDK_CURRENT_TIME); });
    }

    bool set_ignore_mouse_events(bool ignore) override
    {
        return on_widget([ignore](GtkWindow* window) {
            if (ignore) {
                // An empty input shape: every click reaches what lies below.
                cairo_region_t* nothing = cairo_region_create();
                gtk_widget_input_shape_combine_region(GTK_WIDGET(window), nothing);
                cairo_region_destroy(nothing);
            } else {
                gtk_widget_input_shape_combine_region(GTK_WIDGET(window), nullptr);
            }
        });
    }

    bool set_always_on_top(bool on_top) override
    {
        return on_widget([on_top](GtkWindow* window) {
            gtk_window_set_keep_above(window, on_top ? TRUE : FALSE);
            // An unmanaged window has no window manager to keep it above.
            GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
            if (on_top && native && gtk_window_get_window_type(window) == GTK_WINDOW_POPUP) {
                gdk_window_raise(native);
            }
        });
    }

    // UI thread.
    void attach(GtkWindow* window) { window_ = window; }
    void detach() { window_ = nullptr; }
    GtkWindow* widget() const { return window_; }
    const WindowPlan& plan() const { return plan_; }
    void drop_listener() { plan_.on_event = nullptr; }

private:
    bool on_widget(std::function<void(GtkWindow*)> operation)
    {
        return ui_->post([self = shared_from_this(), operation = std::move(operation)] {
            if (self->window_) {
                operation(self->window_);
            }
        });
    }

    std::shared_ptr<UiThread> ui_;
    WindowPlan plan_;
    GtkWindow* window_ = nullptr;
};

namespace {

struct DestroyContext {
    std::function<void()> on_destroyed;
};

gboolean clear_background(GtkWidget*, cairo_t* cairo, gpointer)
{
    cairo_set_source_rgba(cairo, 0, 0, 0, 0);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    return FALSE;
}

} // namespace

GtkWindowHost::GtkWindowHost(std::shared_ptr<UiThread> ui, WebViews& views) : ui_(std::move(ui)), views_(views) {}

GtkWindowHost::~GtkWindowHost()
{
    std::vector<std::shared_ptr<GtkHostedWindow>> open;
    {
        std::lock_guard lock(mutex_);
        for (auto& [label, window] : windows_) {
            open.push_back(window);
        }
    }
    for (auto& window : open) {
        window->drop_listener();
        if (auto* widget = window->widget()) {
            gtk_widget_destroy(GTK_WIDGET(widget));
        }
    }
}

std::shared_ptr<Window> GtkWindowHost::find(std::string_view label)
{
    std::lock_guard lock(mutex_);
    const auto found = windows_.find(label);
    return found == windows_.end() ? nullptr : found->second;
}

Expected<std::shared_ptr<Window>, std::string> GtkWindowHost::create(WindowOptions options)
{
    WindowPlan plan;
    plan.label = std::move(options.label);
    plan.page = std::move(options.page);
    plan.title = std::move(options.title);
    plan.width = static_cast<int>(std::lround(options.width));
    plan.height = static_cast<int>(std::lround(options.height));
    plan.resizable = options.resizable;
    plan.centered = options.centered;
    plan.focus = options.focused;
    plan.taskbar_follows_policy = true;
    plan.on_event = std::move(options.on_event);
    auto made = run_on_ui_and_wait(*ui_, [this, plan = std::move(plan)]() mutable { return create_on_ui(std::move(plan)); });
    if (!made) {
        return unexpected(std::string("the event loop has ended"));
    }
    return std::move(*made);
}

bool GtkWindowHost::set_activation_policy(ActivationPolicy policy)
{
    return ui_->post([this, policy] {
        policy_ = policy;
        std::lock_guard lock(mutex_);
        for (auto& [label, window] : windows_) {
            if (window->plan().taskbar_follows_policy && window->widget()) {
                gtk_window_set_skip_taskbar_hint(window->widget(), policy == ActivationPolicy::Accessory);
            }
        }
    });
}

Expected<std::shared_ptr<Window>, std::string> GtkWindowHost::create_on_ui(WindowPlan plan)
{
    {
        std::lock_guard lock(mutex_);
        if (windows_.count(plan.label) != 0) {
            return unexpected("a window labelled \"" + plan.label + "\" already exists");
        }
    }
    auto hosted = std::make_shared<GtkHostedWindow>(ui_, plan);

    // NOTE: X11 window managers keep a managed window inside a frame window
    // of their own whose input shape they do not take from the client
    // (openbox), so an empty input shape would not let clicks through. A
    // window that has no frame, never takes the focus and stays above every
    // other is therefore left unmanaged (override-redirect): no frame, on
    // every workspace, in no task bar, placed exactly, above managed windows.
    const bool unmanaged = !plan.decorations && !plan.focusable && plan.always_on_top;
    GtkWidget* widget = gtk_window_new(unmanaged ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    auto* window = GTK_WINDOW(widget);
    gtk_window_set_title(window, plan.title.c_str());
    gtk_window_set_decorated(window, plan.decorations ? TRUE : FALSE);
    gtk_window_set_resizable(window, plan.resizable ? TRUE : FALSE);
    gtk_window_set_default_size(window, plan.width, plan.height);
    gtk_window_set_keep_above(window, plan.always_on_top ? TRUE : FALSE);
    const bool skip_taskbar =
        plan.taskbar_follows_policy ? policy_ == ActivationPolicy::Accessory : plan.skip_taskbar;
    gtk_window_set_skip_taskbar_hint(window, skip_taskbar ? TRUE : FALSE);
    gtk_window_set_skip_pager_hint(window, plan.skip_taskbar ? TRUE : FALSE);
    gtk_window_set_accept_focus(window, plan.focusable ? TRUE : FALSE);
    gtk_window_set_focus_on_map(window, plan.focus ? TRUE : FALSE);
    if (plan.all_workspaces) {
        gtk_window_stick(window);
    }
    if (plan.centered) {
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    }
    if (plan.transparent) {
        if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget))) {
            gtk_widget_set_visual(widget, visual);
        }
        gtk_widget_set_app_paintable(widget, TRUE);
        g_signal_connect(widget, "draw", G_CALLBACK(clear_background), nullptr);
    }

    GtkWidget* view = views_.create(plan.label, plan.page, plan.transparent);
    // A fixed-size window ignores its default size: the view asks for it.
    gtk_widget_set_size_request(view, plan.width, plan.height);
    gtk_container_add(GTK_CONTAINER(widget), view);
    gtk_widget_show(view);

    hosted->attach(window);
    {
        std::lock_guard lock(mutex_);
        windows_.emplace(plan.label, hosted);
    }
    auto* context = new DestroyContext{[this, hosted] {
        hosted->detach();
        forget(hosted->label());
        if (const auto& listener = hosted->plan().on_event) {
            listener(WindowEvent::Destroyed);
        }
    }};
    g_signal_connect_data(
        widget, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) { static_cast<DestroyContext*>(data)->on_destroyed(); }),
        context, [](gpointer data, GClosure*) { delete static_cast<DestroyContext*>(data); }, GConnectFlags(0));

    gtk_widget_realize(widget);
    if (plan.visible) {
        if (plan.focus) {
            gtk_window_present_with_time(window, GDK_CURRENT_TIME);
        } else {
            gtk_widget_show(widget);
        }
    }
    return std::shared_ptr<Window>(hosted);
}

void GtkWindowHost::forget(const std::string& label)
{
    std::lock_guard lock(mutex_);
    windows_.erase(label);
}

} // namespace lumbo::platform::linux_x11
