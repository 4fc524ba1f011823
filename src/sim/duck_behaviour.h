#pragma once

#include "sim/sim_command.h"
#include "sim/sim_state.h"

namespace lumbo {

// Every decision about the duck, as plain logic on the simulation thread:
// no platform call, no allocation, bounded work.

// Applies one message at `now`.
void apply_command(SimState& state, const SimCommand& command, double now);

// Advances the duck by one step.
StepOutput step_duck(SimState& state, const StepInput& input);

// Draws when an idle duck next picks a walk target: 8 to 20 s from now,
// 2 to 7 s in free roaming.
void next_idle_decision(SimState& state, double now);

// Ends a grab for `reason`; no grab starts for `cooldown` seconds.
void release_grab(SimState& state, ReleaseReason reason, double now, double cooldown);

// A random point of `rect` at least 300 × scale from `from` (after up to
// eight candidates, the eighth), clamped to the rectangle.
Point random_far_point(SimState& state, const Rect& rect, Point from, float scale);

} // namespace lumbo
