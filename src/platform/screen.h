#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace lumbo::platform {

// One monitor as the shell reports it, in physical pixels.
struct PhysicalMonitor {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t work_x = 0;
    std::int32_t work_y = 0;
    std::uint32_t work_width = 0;
    std::uint32_t work_height = 0;
    double scale = 1.0;
};

struct PhysicalPoint {
    double x = 0;
    double y = 0;
};

// Monitors and the cursor. Both queries wait for the UI thread's answer.
class Screen {
public:
    virtual ~Screen() = default;
    // None when the query fails.
    virtual std::optional<std::vector<PhysicalMonitor>> monitors() = 0;
    virtual std::optional<PhysicalPoint> cursor_position() = 0;
};

} // namespace lumbo::platform
