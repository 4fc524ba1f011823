#include "platform/linux/linux_shell.h"

#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>

#include "platform/linux/appindicator_tray.h"
#include "platform/linux/display_screen.h"
#include "platform/linux/gtk_ui_thread.h"
#include "platform/linux/gtk_windows.h"
#include "platform/linux/page_bridge.h"
#include "platform/linux/web_views.h"
#include "platform/linux/worker_pool.h"
#include "platform/linux/x11_global_shortcuts.h"
#include "platform/linux/x11_input_sampler.h"
#include "platform/linux/xdg_services.h"
#include "platform/linux/xtest_input.h"

namespace lumbo::platform::linux_x11 {

namespace {

constexpr std::size_t command_workers = 4;

void set_default_icon(const RgbaImage& icon)
{
    if (icon.width == 0 || icon.height == 0 || icon.pixels.size() != std::size_t{icon.width} * icon.height * 4) {
        return;
    }
    GBytes* bytes = g_bytes_new(icon.pixels.data(), icon.pixels.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                                  static_cast<int>(icon.height), static_cast<int>(icon.width * 4));
    g_bytes_unref(bytes);
    gtk_window_set_default_icon(pixbuf);
    g_object_unref(pixbuf);
}

// Read by the web engine when it starts, in this process and in the web
// process, which inherits the environment; a value the user set stays. The
// composited duck page is a 128 x 128 sprite: painted on the CPU in the
// compositor's own thread and handed over in shared memory, it needs no GPU
// buffers and no painting threads, and the software GL that blends its one
// small layer is faster in the calling thread than woken rasteriser threads,
// one per core, on every frame. The optimising script compiler costs more
// memory in the web process than the pages' small steady scripts ever win
// back (about 4 MB). The pages' heap is a few megabytes, which one marking
// thread collects at once; helpers, one per core, would only be woken over
// and over through each collection.
void choose_web_engine_defaults()
{
    g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
    g_setenv("WEBKIT_SKIA_CPU_PAINTING_THREADS", "0", FALSE);
    g_setenv("WEBKIT_DMABUF_RENDERER_FORCE_SHM", "1", FALSE);
    g_setenv("LP_NUM_THREADS", "0", FALSE);
    g_setenv("JSC_useDFGJIT", "0", FALSE);
    g_setenv("JSC_numberOfGCMarkers", "1", FALSE);
}

// The backend speaks Xlib from several threads, each on its own connection.
bool open_display()
{
    choose_web_engine_defaults();
    static const bool threads_ready = XInitThreads() != 0;
    if (!threads_ready) {
        return false;
    }
    gdk_set_allowed_backends("x11");
    return gtk_init_check(nullptr, nullptr) == TRUE && gdk_display_get_default() != nullptr;
}

} // namespace

Expected<std::unique_ptr<LinuxShell>, std::string> LinuxShell::create(ShellSetup setup, ShellHooks hooks)
{
    if (!open_display()) {
        const char* name = std::getenv("DISPLAY");
        return unexpected(std::string("cannot open the X display ") + (name ? name : "(DISPLAY is not set)"));
    }
    return std::unique_ptr<LinuxShell>(new LinuxShell(std::move(setup), std::move(hooks)));
}

LinuxShell::LinuxShell(ShellSetup setup, ShellHooks hooks) : setup_(std::move(setup)), hooks_(std::move(hooks))
{
    GdkDisplay* display = gdk_display_get_default();
    const std::string display_name = gdk_display_get_name(display);
    const int device_scale = std::max(1, gdk_window_get_scale_factor(gdk_get_default_root_window()));

    roles_.ui = std::make_shared<GtkUiThread>();
    roles_.bridge = std::make_shared<PageBridge>(roles_.ui);
    views_ = std::make_shared<WebViews>(setup_.pages, *roles_.bridge);
    roles_.windows = std::make_shared<GtkWindowHost>(roles_.ui, *views_);
    roles_.shortcuts = std::make_shared<X11GlobalShortcuts>(roles_.ui);
    roles_.tray = std::make_shared<AppIndicatorTray>();
    auto trust = std::make_shared<XTestAccessibility>(display_name);

    Platform platform;
    platform.config_directory = std::make_shared<XdgConfigDirectory>(setup_.application_id);
    platform.ui_thread = roles_.ui;
    platform.windows = roles_.windows;
    platform.screen = std::make_shared<DisplayScreen>(roles_.ui, display_name);
    platform.page_events = roles_.bridge;
    platform.accessibility = trust;
    platform.pointer_factory = std::make_shared<XTestPointerFactory>(display_name, trust, device_scale);
    platform.input_sampler = std::make_shared<X11InputSampler>(display_name, device_scale);
    platform.global_shortcuts = roles_.shortcuts;
    platform.tray = roles_.tray;
    platform.tasks = std::make_shared<WorkerPool>(command_workers);
    platform.launcher = std::make_shared<XdgOpenLauncher>();
    // The clock and the timers stay empty: the core then uses the system's.
    app_ = std::make_shared<App>(std::move(platform));

    // The roles outlive nothing of the App: they reach it weakly.
    const std::weak_ptr<App> weak_app = app_;
    roles_.bridge->set_handlers(PageBridge::Handlers{
        [weak_app, invoke = hooks_.invoke_handler](IpcCall call) {
            const auto app = weak_app.lock();
            return app && invoke && invoke(app, std::move(call));
        },
        hooks_.unknown_command_error,
        setup_.route_call,
    });
    roles_.shortcuts->set_handler([weak_app, on_shortcut = hooks_.on_shortcut](std::uint32_t id, ShortcutState state) {
        if (const auto app = weak_app.lock(); app && on_shortcut) {
            on_shortcut(app, id, state);
        }
    });
    set_default_icon(setup_.default_icon);
}

LinuxShell::~LinuxShell()
{
    // Threads the program started may still hold the roles; the grabs go now.
    roles_.shortcuts->release_all();
    // Windows (and their views) go before the web context and the bridge.
    roles_.windows.reset();
    gdk_display_flush(gdk_display_get_default());
    app_.reset();
}

void LinuxShell::start()
{
    for (const auto& plan : setup_.configured_windows) {
        if (auto made = roles_.windows->create_on_ui(plan); !made) {
            std::fprintf(stderr, "erro ao preparar o Lumbo: %s\n", made.error().c_str());
            roles_.ui->exit(EXIT_FAILURE);
            return;
        }
    }
    if (hooks_.setup) {
        if (auto ready = hooks_.setup(app_); !ready) {
            std::fprintf(stderr, "erro ao preparar o Lumbo: %s\n", ready.error().c_str());
            roles_.ui->exit(EXIT_FAILURE);
            return;
        }
    }
    if (hooks_.on_run_event) {
        hooks_.on_run_event(app_, RunEvent::Ready);
    }
}

int LinuxShell::run_loop()
{
    start();
    const int status = roles_.ui->run();
    if (hooks_.on_run_event) {
        hooks_.on_run_event(app_, RunEvent::Exit);
    }
    return status;
}

void LinuxShell::run()
{
    const int status = run_loop();
    std::fflush(stdout);
    std::fflush(stderr);
    // Detached threads (the simulation, the watcher, the workers) may still
    // run: end the process without running static destructors under them.
    _exit(status);
}

} // namespace lumbo::platform::linux_x11
