#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/linux/linux_shell.h"

namespace lumbo::linux_test {

using std::chrono_literals::operator""s;
using std::chrono_literals::operator""ms;

// What the test pages report through the bridge ("report" calls).
class Reports {
public:
    void record(const std::string& name, nlohmann::json value);
    // The first report of that name, waiting up to `limit`.
    std::optional<nlohmann::json> wait_for(const std::string& name, std::chrono::milliseconds limit = 20s);
    bool has(const std::string& name);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<std::string, nlohmann::json> reports_;
};

// The test's page table: key -> content.
using PageFiles = std::map<std::string, std::string>;

const PageFiles& probe_pages();
// The policy the probe pages are served with, and the hash of the one
// inline script they allow.
inline constexpr const char* probe_policy =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; connect-src 'self'";
const std::string& allowed_inline_hash();

platform::linux_x11::ShellSetup probe_setup(std::vector<platform::linux_x11::WindowPlan> windows = {});

// Test hooks: "report" is recorded; "echo" answers its arguments;
// "refuse" rejects with a ShortcutError-like object; "emit_then_reply" emits
// "test:tick" 1 and 2 from a worker, then answers "done". Other names are
// not handled.
platform::ShellHooks probe_hooks(const std::shared_ptr<Reports>& reports);
// A probe page's "report" call recorded and answered; false for any other.
bool take_report(Reports& reports, platform::IpcCall& call);

// Runs the shell's loop on this thread while `driver` runs on another; the
// loop ends when the driver returns. The loop's status.
int drive(platform::linux_x11::LinuxShell& shell, const std::function<void()>& driver);

// Polls `condition` every 20 ms up to `limit`.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s);

} // namespace lumbo::linux_test
