#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/app_state.h"
#include "model/duck_view.h"
#include "model/mood.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/window_host.h"
#include "sim/diagnostics.h"
#include "sim/monitor_info.h"
#include "sim/shell_notifier.h"
#include "sim/sim_channel.h"
#include "sim/sim_state.h"

namespace lumbo {

// The body of "lumbo-sim": waits on the channel, applies every message and
// steps the duck, carrying out each step's output on the platform. Returns
// once a batch held Shutdown or the channel closed. The caller names the
// thread. Needs the App's AppState and its screen, windows, page events,
// accessibility and pointer roles; the clock role is optional.
void run_simulation(AppHandle app, SimReceiver receiver, Mood mood, std::shared_ptr<ShellNotifier> notifier);

// The loop's state and its passes, apart from the thread so that tests drive
// it pass by pass. Used on one thread only.
class SimulationLoop {
public:
    // Takes `start` (and the first prev_pass) from the clock now.
    SimulationLoop(AppHandle app, std::shared_ptr<ShellNotifier> notifier, Mood mood, std::uint64_t seed,
                   DiagnosticSink diagnostics = write_to_stderr);
    SimulationLoop(const SimulationLoop&) = delete;
    SimulationLoop& operator=(const SimulationLoop&) = delete;

    // One wait with its batch and, unless the batch held Shutdown or the
    // channel is closed, one step. False when the thread is to end.
    bool pass(SimReceiver& receiver);

    // Every pass until the end.
    void run(SimReceiver& receiver);

    // A batch of messages applied at one `now`; true when it held Shutdown.
    bool apply_batch(const std::vector<SimCommand>& batch);

    // The step of a pass: samples, step_duck, and its output carried out.
    void step();

    std::chrono::milliseconds tick_length() const { return tick_length_; }
    const SimState& sim_state() const { return sim_; }
    // For a test that sets up a scene directly.
    SimState& sim_state_for_test() { return sim_; }
    bool controller_failed() const { return controller_failed_; }

private:
    double seconds_since_start(platform::Clock::TimePoint at) const;
    // The step's early stop: back to the long wait.
    void rest();
    bool refresh_monitors(platform::Clock::TimePoint at);
    bool read_trust(platform::Clock::TimePoint at);
    void drive_pointer(const std::optional<Point>& target, double now);
    void place_window(platform::Window& window, const StepOutput& output);
    void save_home(Point home);
    void set_up_window(platform::Window& window);
    void publish(const DuckView& view);

    const AppHandle app_;
    const std::shared_ptr<AppState> shared_;
    const std::shared_ptr<ShellNotifier> notifier_;
    platform::Clock& clock_;
    const DiagnosticSink diagnostics_;

    SimState sim_;
    const platform::Clock::TimePoint start_;
    platform::Clock::TimePoint prev_pass_;
    std::chrono::milliseconds tick_length_{500};
    std::vector<MonitorInfo> monitor_cache_;
    std::optional<platform::Clock::TimePoint> last_monitor_fetch_;
    std::optional<platform::Clock::TimePoint> last_ax_check_;
    bool cached_trusted_ = false;
    std::unique_ptr<platform::PointerController> controller_;
    bool controller_failed_ = false;
    std::optional<platform::Clock::TimePoint> drive_since_;
    Point last_placed_{-9999.0F, -9999.0F};
    bool window_shown_ = false;
    std::optional<DuckView> last_published_;
};

// A pointer coordinate as a whole pixel: halves away from zero, saturated
// to the 32-bit range, 0 for a non-finite one.
std::int32_t round_to_pixel(float value);

} // namespace lumbo
