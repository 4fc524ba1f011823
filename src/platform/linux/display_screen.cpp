/*
 * Reports monitors and the cursor in device pixels. Monitor geometry is read from GDK on the UI
 * thread while the caller waits for the result. The cursor is read through a private X connection,
 * opened on first use and guarded by a mutex, so any thread can ask without involving the UI
 * thread.
 */
#include "platform/linux/display_screen.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <utility>

#include "platform/linux/wait_for_ui.h"
#include "platform/linux/x11_pointer_query.h"

namespace lumbo::platform::linux_x11 {

namespace {

// UI thread: the display belongs to it.
std::optional<std::vector<PhysicalMonitor>> monitors_on_ui()
{
    GdkDisplay* display = gdk_display_get_default();
    // With no GDK display there is no monitor list at all, which differs from an empty one.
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

} // namespace

DisplayScreen::DisplayScreen(std::shared_ptr<UiThread> ui, std::string display_name)
    : ui_(std::move(ui)), display_name_(std::move(display_name))
{
}

DisplayScreen::~DisplayScreen()
{
    if (cursor_display_) {
        XCloseDisplay(cursor_display_);
    }
}

std::optional<std::vector<PhysicalMonitor>> DisplayScreen::monitors()
{
    auto answer = run_on_ui_and_wait(*ui_, [] { return monitors_on_ui(); });
    // When run_on_ui_and_wait yields no answer, the result is none, as it is for a missing
    // display.
    return answer ? std::move(*answer) : std::nullopt;
}

std::optional<PhysicalPoint> DisplayScreen::cursor_position()
{
    // The lazily opened connection is shared by every caller, so opening and querying happen under
    // the lock.
    std::lock_guard lock(cursor_mutex_);
    if (!cursor_display_) {
        // An empty name lets Xlib take the display from DISPLAY. A failed open leaves the pointer
        // null, so the next call tries again.
        cursor_display_ = XOpenDisplay(display_name_.empty() ? nullptr : display_name_.c_str());
        if (!cursor_display_) {
            return std::nullopt;
        }
    }
    // X answers in device pixels, which is what the record holds.
    const auto pointer = query_pointer(cursor_display_);
    if (!pointer.at) {
        return std::nullopt;
    }
    return PhysicalPoint{static_cast<double>(pointer.at->x), static_cast<double>(pointer.at->y)};
}

} // namespace lumbo::platform::linux_x11
