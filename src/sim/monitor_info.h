#pragma once

#include <optional>
#include <vector>

#include "platform/screen.h"
#include "sim/geometry.h"

namespace lumbo {

// One monitor in logical points.
struct MonitorInfo {
    float x = 0.0F;
    float y = 0.0F;
    float width = 0.0F;
    float height = 0.0F;
    float work_x = 0.0F;
    float work_y = 0.0F;
    float work_width = 0.0F;
    float work_height = 0.0F;
    float scale = 1.0F;

    friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

// Each figure as a 32-bit float divided by the scale factor as one.
MonitorInfo monitor_info_from(const platform::PhysicalMonitor& monitor);

// The monitor at the origin (within a point), else the first; none for an
// empty list.
std::optional<MonitorInfo> primary_monitor(const std::vector<MonitorInfo>& monitors);

// The bounding box of the monitors' full rectangles.
Rect monitors_bounds(const std::vector<MonitorInfo>& monitors);

// The area the duck stays in: 20 points in from the sides and 120 down from
// the top of the bounds.
Rect roam_rect_of(const Rect& bounds);

// 80 points left of the primary work area's right edge, 6 above its bottom.
Point default_home_of(const MonitorInfo& primary);

} // namespace lumbo
