#pragma once

#include <memory>
#include <utility>

#include "fake/fake_page_events.h"
#include "sim/shell_notifier.h"

namespace lumbo::test {

// The shell's three operations, recorded among the page events so that a
// test sees them in one order with "duck:view".
class RecordingNotifier final : public ShellNotifier {
public:
    explicit RecordingNotifier(std::shared_ptr<fake::RecordingPageEvents> events) : events_(std::move(events)) {}

    void emit_settings_changed(const AppHandle&) override { events_->record("shell:settings_changed"); }
    void emit_accessibility_changed(const AppHandle&, bool trusted) override
    {
        events_->record("shell:accessibility_changed", trusted ? "true" : "false");
    }
    void refresh_tray(const AppHandle&) override { events_->record("shell:refresh_tray"); }

private:
    std::shared_ptr<fake::RecordingPageEvents> events_;
};

} // namespace lumbo::test
