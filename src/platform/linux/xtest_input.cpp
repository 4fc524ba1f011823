#include "platform/linux/xtest_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <utility>

namespace lumbo::platform::linux_x11 {

namespace {

Display* open_display(const std::string& name) { return XOpenDisplay(name.empty() ? nullptr : name.c_str()); }

class XTestPointer final : public PointerController {
public:
    XTestPointer(Display* display, int device_scale) : display_(display), device_scale_(device_scale) {}
    ~XTestPointer() override { XCloseDisplay(display_); }
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    Expected<void, std::string> move_to(std::int32_t x, std::int32_t y) override
    {
        if (!XTestFakeMotionEvent(display_, -1, x * device_scale_, y * device_scale_, CurrentTime)) {
            return unexpected(std::string("simulating input failed: (failed creating event to move the mouse)"));
        }
        XFlush(display_);
        return {};
    }

private:
    Display* display_;
    const int device_scale_;
};

} // namespace

XTestAccessibility::XTestAccessibility(std::string display_name) : display_name_(std::move(display_name)) {}

XTestAccessibility::~XTestAccessibility()
{
    if (display_) {
        XCloseDisplay(display_);
    }
}

bool XTestAccessibility::is_trusted()
{
    std::lock_guard lock(mutex_);
    if (!display_) {
        display_ = open_display(display_name_);
        if (!display_) {
            return false;
        }
    }
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    return XTestQueryExtension(display_, &event_base, &error_base, &major, &minor) == True;
}

bool XTestAccessibility::is_trusted_with_prompt() { return is_trusted(); }

XTestPointerFactory::XTestPointerFactory(std::string display_name, std::shared_ptr<Accessibility> trust,
                                         int device_scale)
    : display_name_(std::move(display_name)), trust_(std::move(trust)), device_scale_(device_scale)
{
}

Expected<std::unique_ptr<PointerController>, std::string> XTestPointerFactory::create()
{
    if (!trust_->is_trusted()) {
        return unexpected(std::string("the application does not have the permission to simulate input"));
    }
    Display* display = open_display(display_name_);
    if (!display) {
        return unexpected(std::string("no connection could be established: (failed opening the X display)"));
    }
    return std::unique_ptr<PointerController>(std::make_unique<XTestPointer>(display, device_scale_));
}

} // namespace lumbo::platform::linux_x11
