/*
 * Answers pointer polls from a private X connection, opened lazily under a mutex. Each sample
 * drains the pending raw XInput 2 events. It reuses the last sample when none arrived and that
 * query is under 250 ms old; otherwise it queries the pointer again. Cursor coordinates are
 * divided by the device scale.
 */
#include "platform/linux/x11_input_sampler.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <utility>

#include "platform/linux/x11_pointer_query.h"

namespace lumbo::platform::linux_x11 {

namespace {

// Example: at 40 polls a second, at most about ten polls in a row answer from one query.
constexpr auto longest_reuse = std::chrono::milliseconds(250);

// Raw events reach a root window listener whatever grabs are active.
bool select_raw_input(Display* display)
{
    int opcode = 0;
    int event_base = 0;
    int error_base = 0;
    // Without XInput 2, raw_events_ stays false and every sample queries the server.
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event_base, &error_base)) {
        return false;
    }
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success) {
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {0};
    // Raw events from all master devices, selected on the root window; they are only drained as a
    // sign of change, never read.
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    // Sends the selection now rather than with the next request.
    XFlush(display);
    return true;
}

} // namespace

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

bool X11InputSampler::open()
{
    if (!display_) {
        // An empty name opens the display named by the environment; a failed open is tried again
        // on the next sample.
        display_ = XOpenDisplay(display_name_.empty() ? nullptr : display_name_.c_str());
        if (display_) {
            raw_events_ = select_raw_input(display_);
        }
    }
    return display_ != nullptr;
}

bool X11InputSampler::input_arrived()
{
    bool arrived = false;
    // Drains every queued event and frees any XInput 2 cookie data; only whether something came
    // matters.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (XGetEventData(display_, &event.xcookie)) {
            XFreeEventData(display_, &event.xcookie);
        }
        arrived = true;
    }
    return arrived;
}

HoldSample X11InputSampler::sample()
{
    std::lock_guard lock(mutex_);
    if (!open()) {
        return {};
    }
    const auto now = std::chrono::steady_clock::now();
    const bool arrived = input_arrived();
    // Example: raw events selected, no events drained and the last query 100 ms old: the last
    // sample returns with no round trip.
    if (raw_events_ && last_ && !arrived && now - last_query_ < longest_reuse) {
        return *last_;
    }
    const auto pointer = query_pointer(display_);
    HoldSample sample;
    sample.control = (pointer.mask & ControlMask) != 0;
    sample.left_button = (pointer.mask & Button1Mask) != 0;
    if (pointer.at) {
        // Positions are in device pixels, and dividing gives logical ones: 300 at scale 2 is 150.
        sample.cursor_x = static_cast<float>(pointer.at->x) / static_cast<float>(device_scale_);
        sample.cursor_y = static_cast<float>(pointer.at->y) / static_cast<float>(device_scale_);
    }
    last_ = sample;
    last_query_ = now;
    return sample;
}

} // namespace lumbo::platform::linux_x11
