#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "fake/fake_config_directory.h"
#include "fake/fake_global_shortcuts.h"
#include "fake/fake_input_sampler.h"
#include "fake/fake_accessibility.h"
#include "fake/fake_clock.h"
#include "fake/fake_ipc.h"
#include "fake/fake_launcher.h"
#include "fake/fake_pointer.h"
#include "fake/fake_screen.h"
#include "fake/fake_task_runner.h"
#include "fake/fake_timers.h"
#include "fake/fake_tray.h"
#include "fake/fake_ui_thread.h"
#include "fake/fake_windows.h"
#include "model/app_state.h"
#include "model/config.h"
#include "platform/app.h"
#include "platform/platform.h"
#include "sim/sim_channel.h"

namespace lumbo::fake {

// A settings directory of its own for one test, removed afterwards.
class TempConfigDir {
public:
    TempConfigDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumbo-shell-XXXXXX").string();
        LUMBO_CHECK(mkdtemp(pattern.data()) != nullptr, "a temporary directory can be made");
        path_ = pattern;
    }
    ~TempConfigDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempConfigDir(const TempConfigDir&) = delete;
    TempConfigDir& operator=(const TempConfigDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // The settings file's text, or none while there is no file.
    std::optional<std::string> settings_text() const
    {
        std::ifstream file(path_ / "config.json", std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    void write_settings(const std::string& text) const
    {
        std::ofstream(path_ / "config.json", std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

// A message to the simulation as a short text, for assertions.
inline std::string sim_command_text(const SimCommand& command)
{
    struct Describe {
        std::string operator()(const sim::SetHome& m) const
        {
            return m.home ? "SetHome " + std::to_string(m.home->x) + "," + std::to_string(m.home->y) : "SetHome none";
        }
        std::string operator()(const sim::SetChasing& m) const { return std::string("SetChasing ") + (m.on ? "true" : "false"); }
        std::string operator()(const sim::SetMood& m) const { return "SetMood " + std::string(mood_name(m.mood)); }
        std::string operator()(const sim::SetDragEnabled& m) const
        {
            return std::string("SetDragEnabled ") + (m.on ? "true" : "false");
        }
        std::string operator()(const sim::ReleaseMouse&) const { return "ReleaseMouse"; }
        std::string operator()(const sim::Wake&) const { return "Wake"; }
        std::string operator()(const sim::Shutdown&) const { return "Shutdown"; }
        std::string operator()(const sim::SetFreeRoam& m) const { return std::string("SetFreeRoam ") + (m.on ? "true" : "false"); }
        std::string operator()(const sim::StartHold&) const { return "StartHold"; }
        std::string operator()(const sim::EndHold&) const { return "EndHold"; }
    };
    return std::visit(Describe{}, command);
}

// Every role of the platform as a fake, and the App over them. A test that
// does not run the set-up hook installs an AppState itself and reads what
// was sent to the simulation from the channel's other end.
class FakeShell {
public:
    FakeShell()
    {
        platform::Platform roles;
        roles.config_directory = std::make_shared<FakeConfigDirectory>(config_dir.path());
        roles.ui_thread = ui_thread;
        roles.windows = windows;
        roles.screen = screen;
        roles.pointer_factory = pointer_factory;
        roles.input_sampler = input_sampler;
        roles.page_events = page_events;
        roles.accessibility = accessibility;
        roles.global_shortcuts = shortcuts;
        roles.tray = tray;
        roles.tasks = tasks;
        roles.launcher = launcher;
        roles.timers = timers;
        roles.clock = clock;
        app = std::make_shared<App>(std::move(roles));
    }

    ~FakeShell() { settle(); }
    FakeShell(const FakeShell&) = delete;
    FakeShell& operator=(const FakeShell&) = delete;

    // AppState with `config`, as the set-up hook makes it.
    AppState& install_state(Config config = default_config())
    {
        auto [sender, receiver] = make_sim_channel();
        sim_receiver.emplace(std::move(receiver));
        app->set_state(std::make_shared<AppState>(std::move(sender), std::move(config)));
        return *app->state();
    }

    AppState& state() const { return *app->state(); }

    // Everything sent to the simulation since the last call.
    std::vector<std::string> sent()
    {
        std::vector<std::string> texts;
        while (sim_receiver) {
            auto command = sim_receiver->try_receive();
            if (!command) {
                break;
            }
            texts.push_back(sim_command_text(*command));
        }
        return texts;
    }

    // Waits for the command tasks, then for what they posted to the UI
    // thread; drops the timers that were never fired.
    void settle()
    {
        tasks->join_all();
        ui_thread->run_until_idle();
        timers->drop_pending();
    }

    std::optional<std::string> settings_text() const { return config_dir.settings_text(); }

    TempConfigDir config_dir;
    std::shared_ptr<FakeUiThread> ui_thread = std::make_shared<FakeUiThread>();
    std::shared_ptr<FakeWindowHost> windows = std::make_shared<FakeWindowHost>(ui_thread);
    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>(ui_thread);
    std::shared_ptr<FakePointerFactory> pointer_factory = std::make_shared<FakePointerFactory>();
    std::shared_ptr<FakeInputSampler> input_sampler = std::make_shared<FakeInputSampler>();
    // Events and command replies, in the one order the pages see them.
    std::shared_ptr<RecordingPageEvents> page_events = std::make_shared<RecordingPageEvents>();
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    std::shared_ptr<FakeGlobalShortcuts> shortcuts = std::make_shared<FakeGlobalShortcuts>();
    std::shared_ptr<FakeTrayHost> tray = std::make_shared<FakeTrayHost>(ui_thread.get());
    std::shared_ptr<FakeTaskRunner> tasks = std::make_shared<FakeTaskRunner>();
    std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
    std::shared_ptr<FakeTimers> timers = std::make_shared<FakeTimers>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::optional<SimReceiver> sim_receiver;
    AppHandle app;
};

} // namespace lumbo::fake
