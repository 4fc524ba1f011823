#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

#include "platform/linux/testing/x_probe.h"

namespace lumbo::linux_test {

// The real program, started on the test's desktop with a configuration
// folder of its own (through XDG_CONFIG_HOME, the platform's variable).
class ProgramRun {
public:
    // `config_json`: the settings file to start from; none for a first launch.
    explicit ProgramRun(const std::optional<std::string>& config_json);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    std::filesystem::path config_file() const;
    std::string config_text() const;

private:
    std::filesystem::path home_;
    pid_t pid_ = -1;
};

// The duck window as another client sees it, once it exists.
std::optional<platform::linux_x11::testing::WindowFacts> duck_window_facts(platform::linux_x11::testing::XProbe& probe);

// The settings file with these values and the defaults for the rest.
std::string config_json(const std::string& mood, bool first_run_done, const std::string& home_json = "null");

} // namespace lumbo::linux_test
