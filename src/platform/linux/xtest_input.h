#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/accessibility.h"
#include "platform/pointer.h"

typedef struct _XDisplay Display;

namespace lumbo::platform::linux_x11 {

// The trust check: on X11 only the server can refuse synthetic input, by not
// offering XTEST. Asked on a connection of its own, from any thread.
class XTestAccessibility final : public Accessibility {
public:
    explicit XTestAccessibility(std::string display_name);
    ~XTestAccessibility() override;
    XTestAccessibility(const XTestAccessibility&) = delete;
    XTestAccessibility& operator=(const XTestAccessibility&) = delete;

    bool is_trusted() override;
    // X has no prompt: the same check.
    bool is_trusted_with_prompt() override;

private:
    const std::string display_name_;
    std::mutex mutex_;
    Display* display_ = nullptr;
};

// Pointer controllers that move the real pointer with XTEST, each on a
// connection of its own. A motion while a button is held is a drag to the
// server. `device_scale` turns logical points into device pixels.
class XTestPointerFactory final : public PointerFactory {
public:
    XTestPointerFactory(std::string display_name, std::shared_ptr<Accessibility> trust, int device_scale);

    Expected<std::unique_ptr<PointerController>, std::string> create() override;

private:
    const std::string display_name_;
    std::shared_ptr<Accessibility> trust_;
    const int device_scale_;
};

} // namespace lumbo::platform::linux_x11
