#pragma once

#include <memory>

#include "platform/screen.h"
#include "platform/ui_thread.h"

namespace lumbo::platform::linux_x11 {

// Monitors and the cursor from GDK's display, asked on the UI thread (the
// display belongs to it); callers wait for the answer.
class DisplayScreen final : public Screen {
public:
    explicit DisplayScreen(std::shared_ptr<UiThread> ui);

    std::optional<std::vector<PhysicalMonitor>> monitors() override;
    std::optional<PhysicalPoint> cursor_position() override;

    // UI thread.
    static std::optional<std::vector<PhysicalMonitor>> monitors_on_ui();
    static std::optional<PhysicalPoint> cursor_on_ui();

private:
    std::shared_ptr<UiThread> ui_;
};

} // namespace lumbo::platform::linux_x11
