#pragma once

#include <memory>
#include <optional>
#include <stop_token>

#include "model/duck_view.h"
#include "platform/app.h"
#include "platform/input_sampler.h"
#include "sim/sim_command.h"

namespace lumbo {

// The body of "lumbo-hold": every 25 ms, one poll. Never returns. The
// caller names the thread. Needs the App's AppState and its input sampler
// and windows; the clock role is optional.
void watch_hold(AppHandle app);

// The same, returning after the first poll that finds a stop requested.
void watch_hold_until(AppHandle app, std::stop_token stop);

// The watcher's own state.
struct HoldWatcherState {
    // A carry is under way: StartHold sent, EndHold not yet.
    bool holding = false;
    // The left button at the previous poll that got past the position check.
    bool prev_button = false;
    // The window's mouse handling last asked for: true takes mouse events.
    bool last_applied = false;
};

// What one poll asks for.
struct HoldDecision {
    // Switch the window's mouse handling (true: take mouse events) first...
    std::optional<bool> interactive;
    // ...then send this.
    std::optional<SimCommand> message;
};

// The cursor over the duck's hit box at `position`, edges included.
bool in_hit_box(const DuckPosition& position, float cursor_x, float cursor_y);

// One poll's decision from the duck's position and the samples; updates
// `state` as the poll does. Nothing for a duck not placed yet.
HoldDecision decide_hold(HoldWatcherState& state, const DuckPosition& position, const platform::HoldSample& sample);

// One poll on the platform: reads the position and the samples, switches
// the window, sends the message.
class HoldWatcher {
public:
    explicit HoldWatcher(AppHandle app);
    void poll();
    const HoldWatcherState& state() const { return state_; }

private:
    const AppHandle app_;
    const std::shared_ptr<AppState> shared_;
    HoldWatcherState state_;
};

} // namespace lumbo
