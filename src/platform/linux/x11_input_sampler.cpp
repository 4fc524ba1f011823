#include "platform/linux/x11_input_sampler.h"

#include <X11/Xlib.h>

#include <utility>

namespace lumbo::platform::linux_x11 {

X11InputSampler::X11InputSampler(std::string display_name, int device_scale)
    : display_name_(std::move(display_name)), device_scale_(device_scale)
{
}

X11InputSampler::~X11InputSampler()
{
    if (display_) {
        XCloseDisplay(display_);
    }
}

HoldSample X11InputSampler::sample()
{
    std::lock_guard lock(mutex_);
    if (!display_) {
        display_ = XOpenDisplay(display_name_.empty() ? nullptr : display_name_.c_str());
        if (!display_) {
            return {};
        }
    }
    ::Window root = 0;
    ::Window child = 0;
    int root_x = 0;
    int root_y = 0;
    int window_x = 0;
    int window_y = 0;
    unsigned int mask = 0;
    const bool on_screen = XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &root_x, &root_y,
                                         &window_x, &window_y, &mask) == True;
    HoldSample sample;
    sample.control = (mask & ControlMask) != 0;
    sample.left_button = (mask & Button1Mask) != 0;
    if (on_screen) {
        sample.cursor_x = static_cast<float>(root_x) / static_cast<float>(device_scale_);
        sample.cursor_y = static_cast<float>(root_y) / static_cast<float>(device_scale_);
    }
    return sample;
}

} // namespace lumbo::platform::linux_x11
