#pragma once

#include <memory>

namespace lumbo::platform {

// The roles the program asks of a desktop, one small interface each. Only
// the composition root (the Linux program, or a test with the fakes) names
// the concrete classes behind them. A role the running configuration does not
// need may stay empty.
class ConfigDirectory;
class UiThread;
class WindowHost;
class Screen;
class PageEvents;
class Accessibility;
class PointerFactory;
class InputSampler;
class GlobalShortcuts;
class TrayHost;
class TaskRunner;
class ProcessLauncher;
class Clock;
class Timers;

struct Platform {
    std::shared_ptr<ConfigDirectory> config_directory;
    std::shared_ptr<UiThread> ui_thread;
    std::shared_ptr<WindowHost> windows;
    std::shared_ptr<Screen> screen;
    std::shared_ptr<PageEvents> page_events;
    std::shared_ptr<Accessibility> accessibility;
    std::shared_ptr<PointerFactory> pointer_factory;
    std::shared_ptr<InputSampler> input_sampler;
    std::shared_ptr<GlobalShortcuts> global_shortcuts;
    std::shared_ptr<TrayHost> tray;
    std::shared_ptr<TaskRunner> tasks;
    std::shared_ptr<ProcessLauncher> launcher;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Timers> timers;
};

} // namespace lumbo::platform
