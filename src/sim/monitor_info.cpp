/*
 * Converts physical monitor figures to logical points, picks the primary monitor, bounds all
 * monitors, and derives the duck's roam rectangle and default home.
 */
#include "sim/monitor_info.h"

#include <algorithm>
#include <cmath>

namespace lumbo {

MonitorInfo monitor_info_from(const platform::PhysicalMonitor& monitor)
{
    const auto scale = static_cast<float>(monitor.scale);
    // A width of 2880 at scale 2 becomes 1440 points.
    const auto logical = [scale](auto figure) { return static_cast<float>(figure) / scale; };
    return {logical(monitor.x),          logical(monitor.y),      logical(monitor.width),
            logical(monitor.height),     logical(monitor.work_x), logical(monitor.work_y),
            logical(monitor.work_width), logical(monitor.work_height), scale};
}

std::optional<MonitorInfo> primary_monitor(const std::vector<MonitorInfo>& monitors)
{
    if (monitors.empty()) {
        return std::nullopt;
    }
    const auto at_origin = std::find_if(monitors.begin(), monitors.end(), [](const MonitorInfo& monitor) {
        // Within one point of the origin on both axes.
        return std::fabs(monitor.x) < 1.0F && std::fabs(monitor.y) < 1.0F;
    });
    return at_origin != monitors.end() ? *at_origin : monitors.front();
}

Rect monitors_bounds(const std::vector<MonitorInfo>& monitors)
{
    if (monitors.empty()) {
        return {};
    }
    // Seeded from the first monitor rather than zeros, so the bounds need not contain the origin.
    float left = monitors.front().x;
    float top = monitors.front().y;
    float right = monitors.front().x + monitors.front().width;
    float bottom = monitors.front().y + monitors.front().height;
    for (const auto& monitor : monitors) {
        left = std::min(left, monitor.x);
        top = std::min(top, monitor.y);
        right = std::max(right, monitor.x + monitor.width);
        bottom = std::max(bottom, monitor.y + monitor.height);
    }
    return {left, top, right - left, bottom - top};
}

Rect roam_rect_of(const Rect& bounds)
{
    // Bounds 0, 0, 1920, 1080 give 20, 120, 1880, 960; a width under 40 gives a negative width,
    // which clamp_to_rect treats as 0.
    return {bounds.x + 20.0F, bounds.y + 120.0F, bounds.width - 40.0F, bounds.height - 120.0F};
}

Point default_home_of(const MonitorInfo& primary)
{
    // A work area 0, 0, 1920, 1040 gives a home at 1840, 1034.
    return {primary.work_x + primary.work_width - 80.0F, primary.work_y + primary.work_height - 6.0F};
}

} // namespace lumbo
