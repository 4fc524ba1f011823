#include "platform/linux/display_screen.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <utility>

#include "platform/linux/wait_for_ui.h"

namespace lumbo::platform::linux_x11 {

DisplayScreen::DisplayScreen(std::shared_ptr<UiThread> ui) : ui_(std::move(ui)) {}

std::optional<std::vector<PhysicalMonitor>> DisplayScreen::monitors()
{
    auto answer = run_on_ui_and_wait(*ui_, [] { return monitors_on_ui(); });
    return answer ? std::move(*answer) : std::nullopt;
}

std::optional<PhysicalPoint> DisplayScreen::cursor_position()
{
    auto answer = run_on_ui_and_wait(*ui_, [] { return cursor_on_ui(); });
    return answer ? *answer : std::nullopt;
}

std::optional<std::vector<PhysicalMonitor>> DisplayScreen::monitors_on_ui()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display) {
        return std::nullopt;
    }
    std::vector<PhysicalMonitor> monitors;
    const int count = gdk_display_get_n_monitors(display);
    for (int index = 0; index < count; ++index) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, index);
        if (!monitor) {
            continue;
        }
        // GDK gives logical pixels; the record is in device pixels.
        const int scale = gdk_monitor_get_scale_factor(monitor);
        GdkRectangle area;
        GdkRectangle work;
        gdk_monitor_get_geometry(monitor, &area);
        gdk_monitor_get_workarea(monitor, &work);
        PhysicalMonitor record;
        record.x = area.x * scale;
        record.y = area.y * scale;
        record.width = static_cast<std::uint32_t>(area.width * scale);
        record.height = static_cast<std::uint32_t>(area.height * scale);
        record.work_x = work.x * scale;
        record.work_y = work.y * scale;
        record.work_width = static_cast<std::uint32_t>(work.width * scale);
        record.work_height = static_cast<std::uint32_t>(work.height * scale);
        record.scale = scale;
        monitors.push_back(record);
    }
    return monitors;
}

std::optional<PhysicalPoint> DisplayScreen::cursor_on_ui()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) {
        return std::nullopt;
    }
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    ::Window root_return = 0;
    ::Window child_return = 0;
    int root_x = 0;
    int root_y = 0;
    int window_x = 0;
    int window_y = 0;
    unsigned int mask = 0;
    // X answers in device pixels, which is what the record holds.
    if (!XQueryPointer(xdisplay, DefaultRootWindow(xdisplay), &root_return, &child_return, &root_x, &root_y, &window_x,
                       &window_y, &mask)) {
        return std::nullopt;
    }
    return PhysicalPoint{static_cast<double>(root_x), static_cast<double>(root_y)};
}

} // namespace lumbo::platform::linux_x11
