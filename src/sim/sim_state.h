#pragma once

#include <cstdint>
#include <optional>

#include "model/duck_view.h"
#include "model/mood.h"
#include "model/point.h"
#include "sim/geometry.h"
#include "sim/release_reason.h"

namespace lumbo {

// The duck, owned by the simulation thread alone (no lock). Positions are
// logical points, times seconds since the thread started.
struct SimState {
    // The duck's feet.
    float x = 0.0F;
    float y = 0.0F;
    float vx = 0.0F;
    float vy = 0.0F;
    Point walk_target;
    // When an idle duck next picks a walk target.
    double next_decision = 0.0;
    // The cursor where it last counted as activity.
    Point last_cursor;
    double last_activity = 0.0;
    double grab_start = 0.0;
    Point grab_target;
    // No grab starts before this; 0, so a grab may start at once.
    double grab_cooldown_until = 0.0;
    // Cursor minus the duck's position when a Ctrl+drag began.
    Point hold_offset;
    std::uint64_t rng_state = 0;
    // Consecutive grab steps with the cursor far from where the duck put it.
    std::uint32_t fight_count = 0;
    // Where the duck last put the pointer in the current grab.
    std::optional<Point> last_pointer;
    // Absent: the step input's default home.
    std::optional<Point> home;
    // A drop's new home not yet handed out in a StepOutput.
    std::optional<Point> home_changed;
    DuckMode mode = DuckMode::Idle;
    Mood mood = Mood::Feliz;
    // The last release since the previous step's output.
    std::optional<ReleaseReason> release_reason;
    Pace pace = Pace::Still;
    bool chasing = false;
    bool drag_enabled = false;
    bool facing_right = false;
    bool free_roam = false;
    // The first step has placed the duck.
    bool initialised = false;
};

// A fresh duck in `mood` with its generator at `seed`.
inline SimState make_sim_state(Mood mood, std::uint64_t seed)
{
    SimState state;
    state.mood = mood;
    state.rng_state = seed;
    return state;
}

inline Point position_of(const SimState& state) { return {state.x, state.y}; }
inline Point velocity_of(const SimState& state) { return {state.vx, state.vy}; }

// What the loop hands step_duck.
struct StepInput {
    // Seconds since the thread started.
    double now = 0.0;
    Point cursor;
    // The area the duck stays in.
    Rect roam_rect;
    // The home used while SimState::home is absent.
    Point default_home;
    // Seconds since the previous pass, at most 0.05.
    float dt = 0.0F;
    // Multiplies random_far_point's 300-point minimum distance; 1.0.
    float scale = 1.0F;
    // Pointer dragging may go on: trusted, and the controller not failed.
    bool trusted = false;
};

// What step_duck decided, for the loop to carry out.
struct StepOutput {
    // Where the real pointer goes this step (only while grabbing).
    std::optional<Point> pointer_target;
    // A drop's new home, to be saved.
    std::optional<Point> home_changed;
    // A grab ended since the previous output.
    std::optional<ReleaseReason> released;
    Point position;
    DuckView new_view;
    // The mode is walk, chase, grab or held.
    bool fast_tick = false;
    // The mode is chase at a speed below 1.
    bool slow_chase = false;
};

} // namespace lumbo
