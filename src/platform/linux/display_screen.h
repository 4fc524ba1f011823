#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/screen.h"
#include "platform/ui_thread.h"

typedef struct _XDisplay Display;

namespace lumbo::platform::linux_x11 {

// Monitors from GDK's display, asked on the UI thread (the display belongs to
// it); callers wait for the answer. The cursor is read on an X connection of
// its own in the caller's thread: the simulation asks for it every step while
// the duck moves, and a round trip through the UI thread would wake it 60
// times a second for nothing it owns.
class DisplayScreen final : public Screen {
public:
    DisplayScreen(std::shared_ptr<UiThread> ui, std::string display_name);
    ~DisplayScreen() override;
    DisplayScreen(const DisplayScreen&) = delete;
    DisplayScreen& operator=(const DisplayScreen&) = delete;

    std::optional<std::vector<PhysicalMonitor>> monitors() override;
    std::optional<PhysicalPoint> cursor_position() override;

private:
    std::shared_ptr<UiThread> ui_;
    const std::string display_name_;
    std::mutex cursor_mutex_;
    Display* cursor_display_ = nullptr;
};

} // namespace lumbo::platform::linux_x11
