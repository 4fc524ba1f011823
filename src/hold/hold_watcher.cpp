/*
 * Runs the duck's press-and-carry detection as a polling loop. On each poll it copies the duck's
 * position from the shared AppState and samples the input. decide_hold then turns the position and
 * the sample into at most one window switch and one simulation message, and poll applies the
 * switch before sending the message. HoldWatcherState carries the button edge, the carry flag and
 * the last window setting from one poll to the next.
 */
#include "hold/hold_watcher.h"

#include <chrono>
#include <utility>

#include "model/app_state.h"
#include "platform/check.h"
#include "platform/window_host.h"
#include "sim/steady_clock.h"

namespace lumbo {

namespace {
constexpr std::chrono::milliseconds poll_interval{25};
} // namespace

bool in_hit_box(const DuckPosition& position, float cursor_x, float cursor_y)
{
    // The box is scaled around the position. With scale 1 at x=100, y=200, it spans x 52 to 144
    // and y 100 to 204, so it reaches far above the position and only slightly below it.
    const float s = position.scale;
    return cursor_x >= position.x - 48.0F * s && cursor_x <= position.x + 44.0F * s &&
           cursor_y >= position.y - 100.0F * s && cursor_y <= position.y + 4.0F * s;
}

HoldDecision decide_hold(HoldWatcherState& state, const DuckPosition& position, const platform::HoldSample& sample)
{
    HoldDecision decision;
    if (!position.known) {
        return decision;
    }
    // Both coordinates must be present; a sample with either missing counts as no hover.
    const bool has_cursor = sample.cursor_x && sample.cursor_y;
    const bool hover =
        sample.control && has_cursor && in_hit_box(position, *sample.cursor_x, *sample.cursor_y);
    // A carry starts only on a press edge over the box: the button is down now, was up at the last
    // counted poll, and `control` is set. Pressing elsewhere and sliding onto the duck starts
    // nothing.
    if (!state.holding && hover && sample.left_button && !state.prev_button) {
        decision.message = sim::StartHold{Point{*sample.cursor_x, *sample.cursor_y}};
        state.holding = true;
    } else if (state.holding && !sample.left_button) {
        decision.message = sim::EndHold{};
        state.holding = false;
    }
    const bool interactive = hover || state.holding;
    // Only changes are reported, so the window is switched on transitions, not on every poll.
    if (interactive != state.last_applied) {
        decision.interactive = interactive;
        state.last_applied = interactive;
    }
    // Not reached when the position is unknown, so prev_button spans only polls that got this far.
    state.prev_button = sample.left_button;
    return decision;
}

HoldWatcher::HoldWatcher(AppHandle app) : app_(std::move(app)), shared_(app_ ? app_->state() : nullptr)
{
    LUMBO_CHECK(shared_ != nullptr, "AppState exists before the watcher starts");
    LUMBO_CHECK(app_->platform().input_sampler && app_->platform().windows, "the platform has the watcher's roles");
}

void HoldWatcher::poll()
{
    const DuckPosition position = shared_->duck_position.copy();
    if (!position.known) {
        return;
    }
    const auto sample = app_->platform().input_sampler->sample();
    const HoldDecision decision = decide_hold(state_, position, sample);
    // interactive=true means the window takes mouse events, hence the inverted flag. If no "duck"
    // window is found, last_applied has still moved on.
    if (decision.interactive) {
        if (const auto window = app_->platform().windows->find("duck")) {
            (void)window->set_ignore_mouse_events(!*decision.interactive);
        }
    }
    if (decision.message) {
        (void)shared_->sim_sender.send(*decision.message);
    }
}

void watch_hold_until(AppHandle app, std::stop_token stop)
{
    platform::Clock& clock = clock_or_steady(app->platform().clock);
    HoldWatcher watcher(std::move(app));
    for (;;) {
        // The sleep comes before each poll, including the first, and a stop is noticed only after
        // a sleep ends.
        clock.sleep_for(poll_interval);
        if (stop.stop_requested()) {
            return;
        }
        watcher.poll();
    }
}

// A default stop_token can never be requested, so this loop does not return.
void watch_hold(AppHandle app) { watch_hold_until(std::move(app), std::stop_token{}); }

} // namespace lumbo
