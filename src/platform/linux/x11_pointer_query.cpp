#include "platform/linux/x11_pointer_query.h"

#include <X11/Xlib.h>

namespace lumbo::platform::linux_x11 {

PointerState query_pointer(Display* display)
{
    ::Window root = 0;
    ::Window child = 0;
    int root_x = 0;
    int root_y = 0;
    int window_x = 0;
    int window_y = 0;
    PointerState state;
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y, &window_x, &window_y,
                      &state.mask)) {
        state.at = PointerState::RootPoint{root_x, root_y};
    }
    return state;
}

} // namespace lumbo::platform::linux_x11
