#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fake/fake_accessibility.h"
#include "fake/fake_config_directory.h"
#include "fake/fake_global_shortcuts.h"
#include "fake/fake_page_events.h"
#include "fake/fake_tray.h"
#include "fake/fake_ui_thread.h"
#include "fake/fake_windows.h"
#include "model/app_state.h"
#include "platform/app.h"
#include "sim/sim_channel.h"

namespace lumbo::testing {

// An App over the fake platform (a real-thread UI thread, the fake tray,
// hot-key facility and windows, recorded page events, a settings directory
// of its own)
// with its AppState registered. The simulation channel's receiving end is
// kept so that sends succeed and can be read back.
struct AppFixture {
    explicit AppFixture(Config config = default_config())
        : settings_dir(std::filesystem::temp_directory_path() /
                       ("lumbo-test-" + std::to_string(::getpid()) + "-" + std::to_string(next_serial())))
    {
        std::filesystem::create_directories(settings_dir);
        platform::Platform platform;
        platform.config_directory = std::make_shared<fake::FakeConfigDirectory>(settings_dir);
        platform.ui_thread = ui_thread;
        platform.tray = tray;
        platform.global_shortcuts = shortcuts;
        platform.page_events = events;
        platform.accessibility = accessibility;
        platform.windows = windows;
        app = std::make_shared<App>(std::move(platform));
        auto [sender, receiver] = make_sim_channel();
        sim_receiver = std::make_unique<SimReceiver>(std::move(receiver));
        state = std::make_shared<AppState>(std::move(sender), std::move(config));
        app->set_state(state);
    }

    ~AppFixture()
    {
        ui_thread->run_until_idle();
        std::error_code ignored;
        std::filesystem::remove_all(settings_dir, ignored);
    }

    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    std::filesystem::path settings_file() const { return settings_dir / "config.json"; }

    // The settings file's bytes, or none when there is no file.
    std::optional<std::string> settings_file_text() const
    {
        std::ifstream in(settings_file(), std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Check items standing in for a built tray, stored as its handles.
    TrayHandles install_tray_items()
    {
        TrayHandles handles;
        for (int index = 0; index < mood_count; ++index) {
            const auto mood = static_cast<Mood>(index);
            handles.mood_items[static_cast<std::size_t>(index)] = {
                mood, *tray->create_check_item("mood:" + std::string(mood_name(mood)), "", false)};
        }
        handles.chase_item = *tray->create_check_item("chase", "", false);
        handles.roam_item = *tray->create_check_item("roam", "", false);
        handles.drag_item = *tray->create_check_item("drag", "", false);
        state->tray_handles.store(handles);
        return handles;
    }

    // Every message sent to the simulation so far.
    std::vector<SimCommand> sent()
    {
        std::vector<SimCommand> messages;
        while (auto message = sim_receiver->try_receive()) {
            messages.push_back(std::move(*message));
        }
        return messages;
    }

    static int next_serial()
    {
        static std::atomic<int> serial{0};
        return serial++;
    }

    const std::filesystem::path settings_dir;
    std::shared_ptr<fake::FakeUiThread> ui_thread = std::make_shared<fake::FakeUiThread>();
    std::shared_ptr<fake::FakeTrayHost> tray = std::make_shared<fake::FakeTrayHost>(ui_thread.get());
    std::shared_ptr<fake::FakeGlobalShortcuts> shortcuts = std::make_shared<fake::FakeGlobalShortcuts>();
    std::shared_ptr<fake::RecordingPageEvents> events = std::make_shared<fake::RecordingPageEvents>();
    std::shared_ptr<fake::FakeAccessibility> accessibility = std::make_shared<fake::FakeAccessibility>();
    std::shared_ptr<fake::FakeWindowHost> windows = std::make_shared<fake::FakeWindowHost>(ui_thread);
    AppHandle app;
    std::shared_ptr<AppState> state;
    std::unique_ptr<SimReceiver> sim_receiver;
};

} // namespace lumbo::testing
