#include "actions/settings_window.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "json/json_writer.h"
#include "platform/check.h"
#include "platform/page_events.h"
#include "platform/ui_thread.h"
#include "shortcuts/registration.h"

namespace lumbo {

namespace {
constexpr std::string_view settings_label = "settings";

// Held from the look-up to the end of a creation, so that two callers that
// both find no window cannot both ask for one: the second would be refused
// and switch the Dock icon off under the first one's open window. Never
// taken on the UI thread, which creation waits for.
std::mutex opening_mutex;

platform::WindowHost& windows_of(const AppHandle& app)
{
    const auto& windows = app->platform().windows;
    LUMBO_CHECK(windows != nullptr, "the platform has a window host");
    return *windows;
}

std::string settings_page(const std::optional<std::string>& section)
{
    std::string page = "settings.html";
    if (section) {
        page += "?section=";
        page += *section;
    }
    return page;
}

platform::WindowOptions settings_window_options(const AppHandle& app, const std::optional<std::string>& section)
{
    platform::WindowOptions options;
    options.label = std::string(settings_label);
    options.page = settings_page(section);
    options.title = "Lumbo — Configurações";
    options.width = 460;
    options.height = 720;
    options.resizable = false;
    options.centered = true;
    options.focused = true;
    // A weak reference: the window host keeps the listener, and the App
    // keeps the window host.
    options.on_event = [weak_app = std::weak_ptr<App>(app)](platform::WindowEvent event) {
        if (AppHandle listener_app = weak_app.lock()) {
            on_settings_window_event(listener_app, event);
        }
    };
    return options;
}

void bring_forward(const AppHandle& app, platform::Window& window, const std::optional<std::string>& section)
{
    (void)window.show();
    (void)window.unminimize();
    (void)window.focus();
    if (section) {
        std::string payload;
        json::append_string(payload, *section);
        (void)app->platform().page_events->emit("settings:goto", std::move(payload));
    }
}
} // namespace

void open_settings(const AppHandle& app, const std::optional<std::string>& section)
{
    // Creation waits for the UI thread, under the opening lock.
    LUMBO_CHECK(!app->platform().ui_thread->is_ui_thread(), "the settings window is opened off the UI thread");
    std::shared_ptr<platform::Window> window;
    {
        std::lock_guard opening(opening_mutex);
        window = windows_of(app).find(settings_label);
        if (!window) {
            set_dock_visible(app, true);
            auto created = windows_of(app).create(settings_window_options(app, section));
            if (!created) {
                std::fprintf(stderr, "[lumbo] não consegui abrir as configurações: %s\n", created.error().c_str());
                set_dock_visible(app, false);
            }
            return;
        }
    }
    bring_forward(app, *window, section);
}

void set_dock_visible(const AppHandle& app, bool visible)
{
    const auto& ui_thread = app->platform().ui_thread;
    LUMBO_CHECK(ui_thread != nullptr, "the platform has a UI thread");
    (void)ui_thread->post([app, visible] { apply_activation_policy(app, visible); });
}

void apply_activation_policy(const AppHandle& app, bool visible)
{
    (void)windows_of(app).set_activation_policy(visible ? platform::ActivationPolicy::Regular
                                                        : platform::ActivationPolicy::Accessory);
}

void set_shortcuts_paused_for_settings_page(const AppHandle& app, bool paused)
{
    // The window host forgets a window before it reports its destruction,
    // so a pause that comes after the close's resume finds no window.
    set_shortcuts_paused(app, paused, [app] { return windows_of(app).find(settings_label) != nullptr; });
}

void on_settings_window_event(const AppHandle& app, platform::WindowEvent event)
{
    if (event != platform::WindowEvent::Destroyed) {
        return;
    }
    set_shortcuts_paused(app, false);
    set_dock_visible(app, false);
}

} // namespace lumbo
