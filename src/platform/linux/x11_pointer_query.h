#pragma once

#include <optional>

typedef struct _XDisplay Display;

namespace lumbo::platform::linux_x11 {

// Which modifier keys and buttons are down (X's state mask) and, while the
// pointer is on the default screen, where it is on the root window, in
// device pixels.
struct PointerState {
    struct RootPoint {
        int x = 0;
        int y = 0;
    };
    unsigned int mask = 0;
    std::optional<RootPoint> at;
};

// One round trip on the caller's connection.
PointerState query_pointer(Display* display);

} // namespace lumbo::platform::linux_x11
