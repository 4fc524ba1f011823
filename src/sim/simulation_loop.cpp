/*
 * Runs the duck's simulation thread. Each pass waits on the channel for at most the current tick,
 * applies the queued messages at one time, then steps the duck and carries the output out:
 * pointer, window, saved home, published view. A step rests at 500 ms while the frontend, duck
 * window, monitors or cursor are missing. Monitors and trust are cached for 2 s and 1 s.
 */
#include "sim/simulation_loop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "model/config.h"
#include "platform/accessibility.h"
#include "platform/check.h"
#include "platform/page_events.h"
#include "platform/screen.h"
#include "platform/window_host.h"
#include "sim/duck_behaviour.h"
#include "sim/random.h"
#include "sim/steady_clock.h"

namespace lumbo {

namespace {

using namespace std::chrono_literals;

// Step picks one of these as the next wait; every early stop picks rest_tick.
constexpr std::chrono::milliseconds rest_tick = 500ms;
constexpr std::chrono::milliseconds moving_tick = 16ms;
constexpr std::chrono::milliseconds slow_chase_tick = 50ms;
constexpr auto monitor_refresh = 2s;
constexpr auto trust_refresh = 1s;
// A little more than the grab's own 10 s limit: a failsafe, should a grab
// ever outlive it.
constexpr double drive_limit_seconds = 10.5;
// Caps step_duck's dt: the first step after a 500 ms rest moves the duck as if 50 ms had passed.
constexpr float max_dt = 0.05F;
// Once the window is shown, moves of at most this many logical points leave it where it is.
constexpr float placement_threshold = 0.4F;

// Converts the whole seconds and the nanosecond remainder separately: 1.25 s is 1 plus 250,000,000
// / 1e9.
float seconds_f32(std::chrono::steady_clock::duration elapsed)
{
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed - whole);
    return static_cast<float>(whole.count()) + static_cast<float>(nanos.count()) / 1'000'000'000.0F;
}

double seconds_f64(std::chrono::steady_clock::duration elapsed)
{
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed - whole);
    return static_cast<double>(whole.count()) + static_cast<double>(nanos.count()) / 1'000'000'000.0;
}

// Runs in the initialiser list, so these checks come before clock_ and later members read app_.
std::shared_ptr<AppState> state_of(const AppHandle& app)
{
    LUMBO_CHECK(app != nullptr, "the simulation has an application");
    auto state = app->state();
    LUMBO_CHECK(state != nullptr, "AppState exists before the simulation starts");
    const auto& roles = app->platform();
    LUMBO_CHECK(roles.screen && roles.windows && roles.page_events && roles.accessibility && roles.pointer_factory,
                "the platform has the simulation's roles");
    return state;
}

} // namespace

std::int32_t round_to_pixel(float value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    // Rounding then clamping in double: 2.5 gives 3, -2.5 gives -3, and 3e9 gives 2147483647.
    const double rounded = std::round(static_cast<double>(value));
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(rounded, lowest, highest));
}

// shared_ and clock_ read app_, and start_ and prev_pass_ read clock_, so the declaration order
// matters.
SimulationLoop::SimulationLoop(AppHandle app, std::shared_ptr<ShellNotifier> notifier, Mood mood, std::uint64_t seed,
                               DiagnosticSink diagnostics)
    : app_(std::move(app)),
      shared_(state_of(app_)),
      notifier_(std::move(notifier)),
      clock_(clock_or_steady(app_->platform().clock)),
      diagnostics_(std::move(diagnostics)),
      sim_(make_sim_state(mood, seed)),
      start_(clock_.now()),
      prev_pass_(clock_.now())
{
    LUMBO_CHECK(notifier_ != nullptr, "the simulation has the shell's notifier");
    LUMBO_CHECK(diagnostics_ != nullptr, "the simulation has a diagnostic sink");
}

double SimulationLoop::seconds_since_start(platform::Clock::TimePoint at) const { return seconds_f64(at - start_); }

bool SimulationLoop::pass(SimReceiver& receiver)
{
    // The wait lasts the tick the previous step chose, unless a message arrives or every sender
    // goes first.
    const auto deadline = clock_.now() + tick_length_;
    auto first = receiver.receive_until(clock_, deadline);
    if (first) {
        const double now = seconds_since_start(clock_.now());
        bool shutdown = false;
        // Queued messages are drained without further waiting, so a burst costs one step.
        for (auto message = std::move(first); message; message = receiver.try_receive()) {
            shutdown = shutdown || std::holds_alternative<sim::Shutdown>(*message);
            apply_command(sim_, *message, now);
        }
        if (shutdown) {
            return false;
        }
    } else if (receiver.is_closed()) {
        return false;
    }
    step();
    return true;
}

void SimulationLoop::run(SimReceiver& receiver)
{
    while (pass(receiver)) {
    }
}

bool SimulationLoop::apply_batch(const std::vector<SimCommand>& batch)
{
    const double now = seconds_since_start(clock_.now());
    bool shutdown = false;
    for (const auto& message : batch) {
        shutdown = shutdown || std::holds_alternative<sim::Shutdown>(message);
        apply_command(sim_, message, now);
    }
    return shutdown;
}

void SimulationLoop::rest() { tick_length_ = rest_tick; }

void SimulationLoop::step()
{
    const auto pass_at = clock_.now();
    // prev_pass_ moves before any early stop, so dt counts from the previous pass even if it
    // rested.
    const float dt = std::min(seconds_f32(pass_at - prev_pass_), max_dt);
    prev_pass_ = pass_at;
    const double now = seconds_since_start(pass_at);

    if (!frontend_ready.load(std::memory_order_acquire)) {
        return rest();
    }
    const auto window = app_->platform().windows->find("duck");
    if (!window) {
        return rest();
    }
    if (!refresh_monitors(pass_at)) {
        return rest();
    }
    const MonitorInfo primary = *primary_monitor(monitor_cache_);
    const Rect bounds = monitors_bounds(monitor_cache_);

    const auto cursor = app_->platform().screen->cursor_position();
    if (!cursor) {
        return rest();
    }
    // Dividing by the primary monitor's scale gives logical points: at scale 2.0, (800, 600)
    // becomes (400, 300).
    const Point logical_cursor{static_cast<float>(cursor->x) / primary.scale,
                               static_cast<float>(cursor->y) / primary.scale};

    StepInput input;
    input.now = now;
    input.cursor = logical_cursor;
    input.roam_rect = roam_rect_of(bounds);
    input.default_home = default_home_of(primary);
    input.dt = dt;
    input.scale = 1.0F;
    input.trusted = read_trust(clock_.now());

    const StepOutput output = step_duck(sim_, input);

    // Called on every step, with or without a target, so drive_since_ clears when a grab ends.
    drive_pointer(output.pointer_target, now);
    if (output.released) {
        diagnostics_("[lumbo] mouse solto: Some(" + std::string(release_reason_name(*output.released)) + ")\n");
    }
    place_window(*window, output);
    if (output.home_changed) {
        save_home(*output.home_changed);
    }
    // Shown only after place_window has set its position, so it never appears at a stale spot.
    if (!window_shown_) {
        set_up_window(*window);
    }
    // Only a changed view is published, so fast ticks don't resend events and tray refreshes.
    if (!last_published_ || *last_published_ != output.new_view) {
        publish(output.new_view);
    }
    tick_length_ = output.fast_tick ? (output.slow_chase ? slow_chase_tick : moving_tick) : rest_tick;
}

// Refetches when the cache is empty, never filled or over 2 s old; a failed or empty fetch makes
// this step rest.
bool SimulationLoop::refresh_monitors(platform::Clock::TimePoint at)
{
    if (monitor_cache_.empty() || !last_monitor_fetch_ || at - *last_monitor_fetch_ > monitor_refresh) {
        monitor_cache_.clear();
        if (auto monitors = app_->platform().screen->monitors()) {
            for (const auto& monitor : *monitors) {
                monitor_cache_.push_back(monitor_info_from(monitor));
            }
        }
        last_monitor_fetch_ = clock_.now();
    }
    return !monitor_cache_.empty();
}

bool SimulationLoop::read_trust(platform::Clock::TimePoint at)
{
    // After a pointer controller failure, dragging is reported untrusted for the rest of the loop
    // without asking the system.
    if (controller_failed_) {
        return false;
    }
    if (last_ax_check_ && at - *last_ax_check_ <= trust_refresh) {
        return cached_trusted_;
    }
    auto& accessibility = *app_->platform().accessibility;
    const bool trusted = accessibility.is_trusted();
    // Only a change is announced; since cached_trusted_ starts false, an untrusted start announces
    // nothing.
    if (trusted != cached_trusted_) {
        // Read again for the announcement, as the shell's own answers do.
        notifier_->emit_accessibility_changed(app_, accessibility.is_trusted());
        notifier_->emit_settings_changed(app_);
    }
    cached_trusted_ = trusted;
    last_ax_check_ = at;
    return trusted;
}

void SimulationLoop::drive_pointer(const std::optional<Point>& target, double now)
{
    if (!target) {
        drive_since_.reset();
        return;
    }
    // drive_since_ marks the start of an unbroken run of steps with a target.
    if (!drive_since_) {
        drive_since_ = clock_.now();
    }
    // Past 10.5 s of such a run, the loop releases the mouse in sim_ and stops moving the pointer.
    if (seconds_f64(clock_.now() - *drive_since_) > drive_limit_seconds) {
        apply_command(sim_, sim::ReleaseMouse{}, now);
        drive_since_.reset();
        return;
    }
    // The timer above runs even after a failure, so the failsafe release still happens.
    if (controller_failed_) {
        return;
    }
    // Made on the first target; a creation or move error is reported once and stops pointer
    // driving, making read_trust answer false.
    if (!controller_) {
        auto created = app_->platform().pointer_factory->create();
        if (!created) {
            diagnostics_("[lumbo] não consegui controlar o mouse: " + created.error() + "\n");
            controller_failed_ = true;
            return;
        }
        controller_ = std::move(*created);
    }
    auto moved = controller_->move_to(round_to_pixel(target->x), round_to_pixel(target->y));
    if (!moved) {
        diagnostics_("[lumbo] erro ao mover o mouse: " + moved.error() + "\n");
        controller_failed_ = true;
    }
}

void SimulationLoop::place_window(platform::Window& window, const StepOutput& output)
{
    // Always placed before the first show; the window's top-left sits 64 points left of and 120
    // above the duck's feet.
    if (window_shown_ && !(distance(last_placed_, output.position) > placement_threshold)) {
        return;
    }
    (void)window.set_position(static_cast<double>(output.position.x) - 64.0,
                              static_cast<double>(output.position.y) - 120.0);
    last_placed_ = output.position;
    shared_->duck_position.store(DuckPosition{output.position.x, output.position.y, 1.0F, true});
}

// The home is stored and saved under the config lock; the settings event follows after the lock is
// released.
void SimulationLoop::save_home(Point home)
{
    shared_->app_config.with_locked([&](Config& config) {
        config.home = home;
        save_config(app_, config);
    });
    notifier_->emit_settings_changed(app_);
}

void SimulationLoop::set_up_window(platform::Window& window)
{
    (void)window.show();
    (void)window.set_ignore_mouse_events(true);
    (void)window.set_always_on_top(true);
    window_shown_ = true;
}

void SimulationLoop::publish(const DuckView& view)
{
    last_published_ = view;
    shared_->duck_view.store(view);
    (void)app_->platform().page_events->emit("duck:view", serialize_duck_view(view));
    notifier_->emit_settings_changed(app_);
    notifier_->refresh_tray(app_);
}

void run_simulation(AppHandle app, SimReceiver receiver, Mood mood, std::shared_ptr<ShellNotifier> notifier)
{
    SimulationLoop loop(std::move(app), std::move(notifier), mood, seed_from_wall_clock());
    loop.run(receiver);
}

} // namespace lumbo
