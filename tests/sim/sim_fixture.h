/*
 * Builds a whole fake platform for the simulation tests. The fakes are created as member
 * initializers, wired into a platform::Platform and handed to an App, whose AppState sends into a
 * fresh simulation channel. Tests reach each fake through the public members, both to script it
 * and to read what it recorded. The receiver end is kept for a loop or a thread to take. LineLog
 * collects the lines written to a diagnostic sink under a mutex, so writes and reads from
 * different threads do not race.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fake/fake_accessibility.h"
#include "fake/fake_clock.h"
#include "fake/fake_config_directory.h"
#include "fake/fake_page_events.h"
#include "fake/fake_pointer.h"
#include "fake/fake_screen.h"
#include "fake/fake_ui_thread.h"
#include "fake/fake_windows.h"
#include "model/app_state.h"
#include "model/config.h"
#include "platform/app.h"
#include "sim/simulation_loop.h"
#include "sim/recording_notifier.h"

namespace lumbo::test {

// The simulation's platform as fakes, with an AppState and a settings
// directory of its own. The "duck" window exists unless a test removes it;
// one 1440 × 900 monitor at the origin with its work area 25 points below
// the top and 70 above the bottom; the cursor at (700, 500). The clock is
// the fake one unless the test asks for the system's.
class SimPlatform {
public:
    enum class ClockKind { Fake, System };

    explicit SimPlatform(ClockKind clock_kind = ClockKind::Fake)
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer is passed and
        // afterwards holds the created directory's path.
        std::string pattern = (std::filesystem::temp_directory_path() / "lumbo-sim-XXXXXX").string();
        LUMBO_CHECK(::mkdtemp(pattern.data()) != nullptr, "a temporary directory can be made");
        dir = pattern;
        screen->set_monitors(std::vector{fake::FakeScreen::monitor(0, 0, 1440, 900, 1.0, 25, 70)});
        screen->set_cursor(platform::PhysicalPoint{700, 500});
        duck_window = windows->add_window("duck");

        platform::Platform roles;
        roles.config_directory = std::make_shared<fake::FakeConfigDirectory>(dir);
        roles.ui_thread = ui_thread;
        roles.windows = windows;
        roles.screen = screen;
        roles.page_events = events;
        roles.accessibility = accessibility;
        roles.pointer_factory = pointer;
        // With ClockKind::System the clock role stays empty; the thread test then expects the loop
        // to run on the system clock.
        if (clock_kind == ClockKind::Fake) {
            roles.clock = clock;
        }
        app = std::make_shared<App>(std::move(roles));
        auto [sender_end, receiver_end] = make_sim_channel();
        sender = sender_end;
        receiver.emplace(std::move(receiver_end));
        // The state gets a copy of the sender kept here, so the channel stays open while either
        // copy lives.
        app->set_state(std::make_shared<AppState>(sender, default_config()));
        // frontend_ready is a process-wide flag; each platform starts with it false so that a
        // previous test cannot make the loop act early.
        frontend_ready.store(false);
    }
    ~SimPlatform()
    {
        frontend_ready.store(false);
        std::error_code ignored;
        // The error_code overload is used so that a failed cleanup cannot throw from the
        // destructor.
        std::filesystem::remove_all(dir, ignored);
    }
    SimPlatform(const SimPlatform&) = delete;
    SimPlatform& operator=(const SimPlatform&) = delete;

    AppState& state() const { return *app->state(); }

    // Reads config.json from the temporary directory whole; nullopt means no settings file has
    // been written.
    std::optional<std::string> settings_text() const
    {
        std::ifstream file(dir / "config.json", std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path dir;
    std::shared_ptr<fake::FakeUiThread> ui_thread = std::make_shared<fake::FakeUiThread>();
    std::shared_ptr<fake::FakeScreen> screen = std::make_shared<fake::FakeScreen>(ui_thread);
    std::shared_ptr<fake::FakeWindowHost> windows = std::make_shared<fake::FakeWindowHost>(ui_thread);
    std::shared_ptr<fake::RecordingPageEvents> events = std::make_shared<fake::RecordingPageEvents>();
    std::shared_ptr<fake::FakeAccessibility> accessibility = std::make_shared<fake::FakeAccessibility>();
    std::shared_ptr<fake::FakePointerFactory> pointer = std::make_shared<fake::FakePointerFactory>();
    std::shared_ptr<fake::FakeClock> clock = std::make_shared<fake::FakeClock>();
    std::shared_ptr<RecordingNotifier> notifier = std::make_shared<RecordingNotifier>(events);
    std::shared_ptr<fake::FakeWindow> duck_window;
    AppHandle app;
    SimSender sender;
    // Kept in an optional so it can be set after the channel is made and later moved out with
    // std::move(*receiver).
    std::optional<SimReceiver> receiver;
};

// Diagnostic lines, kept for the test.
class LineLog {
public:
    DiagnosticSink sink()
    {
        // Each call copies the viewed text into the log, so the caller's buffer need not outlive
        // the call.
        return [this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        };
    }
    // Returns a copy taken under the lock, so a test can inspect it while a writer keeps adding
    // lines.
    std::vector<std::string> lines() const
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace lumbo::test
