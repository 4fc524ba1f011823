/*
 * The duck's behaviour as a state machine over SimState. apply_command applies a message at once,
 * changing mode, home, flags or cooldowns. step_duck places the duck on its first call, records
 * cursor movement as activity, settles the mode (chase, idle, sleep), runs that mode's handler,
 * clamps the position to the roam rectangle, and sets facing and pace. The one-shot fields
 * home_changed and release_reason are reported in StepOutput and cleared in the same step. Every
 * random choice draws from state.rng_state.
 */
#include "sim/duck_behaviour.h"

#include <algorithm>
#include <type_traits>

#include "sim/mood_profile.h"
#include "sim/random.h"

namespace lumbo {

namespace {

// Cooldowns after a release, in seconds.
constexpr double short_cooldown = 4.0;
// Used for ReleaseMouse, Shutdown and a hold that interrupts a grab; other releases use the short
// cooldown.
constexpr double long_cooldown = 10.0;

// A cursor move of more than 5 points in one step counts as user activity.
constexpr float activity_distance = 5.0F;
constexpr float walk_arrival = 4.0F;
constexpr float grab_reach = 12.0F;
// A grab picks a new destination once the duck is within 8 points of the current one.
constexpr float regrab_target = 8.0F;
// The cursor is taken to fight the duck when it lies more than 40 points from where the duck last
// put it, on 3 consecutive steps.
constexpr float fight_distance = 40.0F;
constexpr std::uint32_t fight_steps = 3;
// Seconds a grab may last before it ends with Timeout.
constexpr double grab_limit = 10.0;
// Horizontal speed, in points per second, beyond which movement decides the facing; within ±20 the
// facing follows the cursor or stays.
constexpr float facing_threshold = 20.0F;

bool is_idle_or_walk(DuckMode mode) { return mode == DuckMode::Idle || mode == DuckMode::Walk; }

// The mode a duck returns to after a grab, a hold or a wake: chasing if the chase flag is on.
DuckMode resting_mode(const SimState& state) { return state.chasing ? DuckMode::Chase : DuckMode::Idle; }

void set_velocity(SimState& state, Point v)
{
    state.vx = v.x;
    state.vy = v.y;
}

void move_by_velocity(SimState& state, float dt)
{
    state.x += state.vx * dt;
    state.y += state.vy * dt;
}

// A message that re-plans: a walk stops and the next step picks a target.
void replan(SimState& state, double now)
{
    // Chase, Grab, Sleep and Held are left alone; setting next_decision to now makes the next idle
    // step choose a target at once.
    if (is_idle_or_walk(state.mode)) {
        state.mode = DuckMode::Idle;
        state.next_decision = now;
    }
}

// Where the duck holds the pointer: beside its head, on its facing side.
Point pointer_point(const SimState& state)
{
    // The mirror of step_chase's goal offset, so a duck standing on its chase goal holds the
    // pointer exactly at the cursor.
    return {state.x + (state.facing_right ? 14.0F : -14.0F), state.y - 18.0F};
}

void step_idle(SimState& state, const StepInput& input)
{
    // Idle brakes to a stop at up to 2000 points per second squared: at dt 0.016 the speed drops
    // by at most 32 per step.
    set_velocity(state, approach(velocity_of(state), {0.0F, 0.0F}, 2000.0F * input.dt));
    if (input.now < state.next_decision) {
        return;
    }
    Point target;
    if (state.free_roam) {
        target = random_far_point(state, input.roam_rect, position_of(state), input.scale);
    } else {
        const Point base = state.home.value_or(input.default_home);
        const float u = next_f32(state.rng_state);
        const float v = next_f32(state.rng_state);
        // Outside free roaming the target lies within ±150 points across and ±60 down of home; u =
        // 0.75 gives +75 across.
        target = base + Point{150.0F * (2.0F * u - 1.0F), 60.0F * (2.0F * v - 1.0F)};
    }
    // Clamped so that the walk target always lies inside the roam rectangle.
    state.walk_target = clamp_to_rect(input.roam_rect, target);
    state.mode = DuckMode::Walk;
}

void step_walk(SimState& state, const StepInput& input, const MoodProfile& profile)
{
    const Point d = state.walk_target - position_of(state);
    if (length(d) < walk_arrival) {
        state.mode = DuckMode::Idle;
        set_velocity(state, {0.0F, 0.0F});
        next_idle_decision(state, input.now);
        return;
    }
    // Free roaming is at least 60 × 1.5 points per second: Sono's 30 becomes 90 and Raiva's 110
    // becomes 165.
    const float speed = state.free_roam ? std::max(profile.walk_speed, 60.0F) * 1.5F : profile.walk_speed;
    set_velocity(state, approach(velocity_of(state), speed * normalise(d), 1500.0F * input.dt));
    move_by_velocity(state, input.dt);
}

void step_chase(SimState& state, const StepInput& input, const MoodProfile& profile)
{
    // The goal sits 14 points behind and 18 below the cursor, so pointer_point from that spot
    // lands on the cursor.
    const Point goal = input.cursor + Point{state.facing_right ? -14.0F : 14.0F, 18.0F};
    const Point d = goal - position_of(state);
    const float dist = length(d);
    // A grab needs a grabbing mood, a trusted pointer, drag enabled, no cooldown and the duck
    // within 12 points of its goal.
    if (profile.may_grab && input.trusted && state.drag_enabled && input.now >= state.grab_cooldown_until &&
        dist < grab_reach) {
        state.mode = DuckMode::Grab;
        state.grab_start = input.now;
        state.fight_count = 0;
        state.last_pointer.reset();
        state.grab_target = random_far_point(state, input.roam_rect, position_of(state), input.scale);
        return;
    }
    // A stop radius of at least 3 points, so Feliz and Raiva, whose radius is 0, still settle
    // instead of circling the goal.
    const float stop = std::max(profile.stop_radius, 3.0F);
    const Point desired = dist <= stop ? Point{0.0F, 0.0F} : profile.chase_speed * normalise(d);
    set_velocity(state, approach(velocity_of(state), desired, profile.chase_accel * input.dt));
    move_by_velocity(state, input.dt);
    // Jitter only while moving faster than 10; Raiva's jitter of 2 shifts each axis by up to ±2
    // points per step.
    if (profile.jitter > 0.0F && length(velocity_of(state)) > 10.0F) {
        const float u = next_f32(state.rng_state);
        const float v = next_f32(state.rng_state);
        state.x += profile.jitter * (2.0F * u - 1.0F);
        state.y += profile.jitter * (2.0F * v - 1.0F);
    }
}

// Returns the point the pointer is put at, if the grab goes on.
std::optional<Point> step_grab(SimState& state, const StepInput& input, const MoodProfile& profile)
{
    // An untrusted pointer ends the grab at once, before the time limit is checked.
    if (!input.trusted) {
        release_grab(state, ReleaseReason::PointerLost, input.now, short_cooldown);
        return std::nullopt;
    }
    if (input.now - state.grab_start >= grab_limit) {
        release_grab(state, ReleaseReason::Timeout, input.now, short_cooldown);
        return std::nullopt;
    }
    // last_pointer is empty on a grab's first step, so fighting is only judged from the second
    // step on; one calm step resets the count to 0.
    if (state.last_pointer) {
        state.fight_count = distance(input.cursor, *state.last_pointer) > fight_distance ? state.fight_count + 1 : 0;
        if (state.fight_count >= fight_steps) {
            release_grab(state, ReleaseReason::Fight, input.now, short_cooldown);
            return std::nullopt;
        }
    }
    // d is taken before any retarget, so this step still heads towards the old destination.
    const Point d = state.grab_target - position_of(state);
    if (length(d) < regrab_target) {
        state.grab_target = random_far_point(state, input.roam_rect, position_of(state), input.scale);
    }
    // The 160 floor keeps a grab moving after a mood change to a profile whose grab_speed is 0.
    set_velocity(state, std::max(profile.grab_speed, 160.0F) * normalise(d));
    move_by_velocity(state, input.dt);
    const Point pointer = pointer_point(state);
    // Remembered so that the next step can measure how far the user moved the pointer away from
    // it.
    state.last_pointer = pointer;
    return pointer;
}

void change_mode_before_behaviour(SimState& state, const StepInput& input, const MoodProfile& profile, bool moved)
{
    // In Sono a sleeping chaser wakes only when the cursor moves; in other moods chasing wakes it
    // at once.
    const bool sono = state.mood == Mood::Sono;
    if (state.chasing) {
        if (is_idle_or_walk(state.mode)) {
            state.mode = DuckMode::Chase;
        } else if (state.mode == DuckMode::Sleep && (moved || !sono)) {
            state.mode = DuckMode::Chase;
        }
    }
    // Dropping the chase flag turns a chase into idle with a fresh decision time.
    if (!state.chasing && state.mode == DuckMode::Chase) {
        state.mode = DuckMode::Idle;
        next_idle_decision(state, input.now);
    }
    // Idle, walking, and in Sono chasing ducks fall asleep after sleep_after seconds without
    // activity: 8 s in Sono.
    if (is_idle_or_walk(state.mode) || (state.mode == DuckMode::Chase && sono)) {
        if (input.now - state.last_activity >= profile.sleep_after) {
            state.mode = DuckMode::Sleep;
            set_velocity(state, {0.0F, 0.0F});
        }
    }
    // A sleeping duck that is not chasing wakes on cursor movement; movement in this step also
    // reset last_activity, so the sleep check above did not fire.
    if (state.mode == DuckMode::Sleep && moved && !state.chasing) {
        state.mode = DuckMode::Idle;
        next_idle_decision(state, input.now);
    }
}

void update_facing(SimState& state, const StepInput& input, const MoodProfile& profile)
{
    if (state.vx > facing_threshold) {
        state.facing_right = true;
    } else if (state.vx < -facing_threshold) {
        state.facing_right = false;
    } else if (profile.faces_cursor && (state.mode == DuckMode::Idle || state.mode == DuckMode::Chase ||
                                        state.mode == DuckMode::Sleep)) {
        // Only Sozinho's profile has faces_cursor, so in other moods a slow duck keeps its facing.
        state.facing_right = input.cursor.x >= state.x;
    }
}

Pace pace_for(const SimState& state, float speed)
{
    // Under 5 points per second, or asleep, the duck is still; above 260 it is fast, so Feliz
    // chasing at 420 is Fast and walking at 70 is Slow.
    if (speed < 5.0F || state.mode == DuckMode::Sleep) {
        return Pace::Still;
    }
    return speed > 260.0F ? Pace::Fast : Pace::Slow;
}

// Only a discarded branch names it, which clang 14 takes for no use.
template <typename>
[[maybe_unused]] inline constexpr bool always_false = false;

} // namespace

void next_idle_decision(SimState& state, double now)
{
    const double base = state.free_roam ? 2.0 : 8.0;
    const double spread = state.free_roam ? 5.0 : 12.0;
    // With a draw of 0.5 the next decision is 14 s away, or 4.5 s in free roaming.
    state.next_decision = now + base + spread * next_f64(state.rng_state);
}

void release_grab(SimState& state, ReleaseReason reason, double now, double cooldown)
{
    // release_reason is left for step_duck to report once.
    state.mode = resting_mode(state);
    state.grab_cooldown_until = now + cooldown;
    state.release_reason = reason;
    state.fight_count = 0;
    state.last_pointer.reset();
    state.last_activity = now;
    // The delay is drawn as 8 to 20 s even in free roaming, unlike next_idle_decision.
    state.next_decision = now + 8.0 + 12.0 * next_f64(state.rng_state);
}

Point random_far_point(SimState& state, const Rect& rect, Point from, float scale)
{
    constexpr int candidates = 8;
    // At scale 2 a candidate must be at least 600 points away.
    const float min_distance = 300.0F * scale;
    Point candidate;
    for (int i = 0; i < candidates; ++i) {
        const float u = next_f32(state.rng_state);
        const float v = next_f32(state.rng_state);
        candidate = {rect.x + u * rect.width, rect.y + v * rect.height};
        // The first far enough candidate wins; otherwise the eighth is kept. Each candidate tried
        // uses two random draws.
        if (distance(candidate, from) >= min_distance) {
            break;
        }
    }
    return clamp_to_rect(rect, candidate);
}

void apply_command(SimState& state, const SimCommand& command, double now)
{
    // always_false makes the final static_assert fire only for a message type with no branch.
    std::visit(
        [&](const auto& message) {
            using M = std::decay_t<decltype(message)>;
            if constexpr (std::is_same_v<M, sim::SetHome>) {
                state.home = message.home;
                replan(state, now);
            } else if constexpr (std::is_same_v<M, sim::SetChasing>) {
                // Activity is reset so that a chase switched on or off does not fall asleep at
                // once.
                state.chasing = message.on;
                if (message.on && state.mode == DuckMode::Sleep) {
                    state.mode = DuckMode::Chase;
                }
                if (!message.on && state.mode == DuckMode::Grab) {
                    release_grab(state, ReleaseReason::Command, now, short_cooldown);
                }
                state.last_activity = now;
            } else if constexpr (std::is_same_v<M, sim::SetMood>) {
                // Only the mood changes; step_duck reads its profile at the next step.
                state.mood = message.mood;
            } else if constexpr (std::is_same_v<M, sim::SetDragEnabled>) {
                state.drag_enabled = message.on;
                if (!message.on && state.mode == DuckMode::Grab) {
                    release_grab(state, ReleaseReason::Command, now, short_cooldown);
                }
            } else if constexpr (std::is_same_v<M, sim::ReleaseMouse> || std::is_same_v<M, sim::Shutdown>) {
                if (state.mode == DuckMode::Grab) {
                    release_grab(state, ReleaseReason::Command, now, long_cooldown);
                }
            } else if constexpr (std::is_same_v<M, sim::Wake>) {
                state.last_activity = now;
                if (state.mode == DuckMode::Sleep) {
                    state.mode = resting_mode(state);
                }
            } else if constexpr (std::is_same_v<M, sim::SetFreeRoam>) {
                state.free_roam = message.on;
                replan(state, now);
            } else if constexpr (std::is_same_v<M, sim::StartHold>) {
                // A grab is ended first, so its release is still reported before the hold begins.
                if (state.mode == DuckMode::Grab) {
                    release_grab(state, ReleaseReason::Command, now, long_cooldown);
                }
                state.mode = DuckMode::Held;
                // The grip offset keeps the duck where it was grabbed relative to the cursor; Held
                // steps place it at cursor minus this offset.
                state.hold_offset = message.at - position_of(state);
                set_velocity(state, {0.0F, 0.0F});
                state.last_activity = now;
            } else if constexpr (std::is_same_v<M, sim::EndHold>) {
                // An EndHold without a hold is ignored.
                if (state.mode != DuckMode::Held) {
                    return;
                }
                state.mode = resting_mode(state);
                // Where the duck is dropped becomes its home, and home_changed reports it once;
                // the short cooldown stops an immediate grab.
                state.home = position_of(state);
                state.home_changed = position_of(state);
                state.grab_cooldown_until = now + short_cooldown;
                state.last_activity = now;
                next_idle_decision(state, now);
            } else {
                static_assert(always_false<M>, "every message is handled");
            }
        },
        command);
}

StepOutput step_duck(SimState& state, const StepInput& input)
{
    // The profile is read anew each step, so a SetMood takes effect at once.
    const MoodProfile profile = profile_for(state.mood);

    // On the first step the duck starts at its home, or the default home, and the cursor's
    // position counts as seen.
    if (!state.initialised) {
        state.initialised = true;
        const Point start = state.home.value_or(input.default_home);
        state.x = start.x;
        state.y = start.y;
        state.last_cursor = input.cursor;
        state.last_activity = input.now;
        next_idle_decision(state, input.now);
    }

    const bool moved = distance(state.last_cursor, input.cursor) > activity_distance;
    // During a grab the pointer is moved by the duck, so neither last_cursor nor last_activity is
    // updated from it.
    if (moved && state.mode != DuckMode::Grab) {
        state.last_cursor = input.cursor;
        state.last_activity = input.now;
    }

    // Runs before the handler so that the handler sees the settled mode.
    change_mode_before_behaviour(state, input, profile, moved);

    StepOutput output;
    switch (state.mode) {
    case DuckMode::Idle:
        step_idle(state, input);
        break;
    case DuckMode::Walk:
        step_walk(state, input, profile);
        break;
    case DuckMode::Chase:
        step_chase(state, input, profile);
        break;
    case DuckMode::Grab:
        output.pointer_target = step_grab(state, input, profile);
        break;
    case DuckMode::Sleep:
        set_velocity(state, {0.0F, 0.0F});
        break;
    case DuckMode::Held: {
        const Point at = input.cursor - state.hold_offset;
        state.x = at.x;
        state.y = at.y;
        set_velocity(state, {0.0F, 0.0F});
        // A held duck counts as active, so it never falls asleep.
        state.last_activity = input.now;
        break;
    }
    }

    // Every mode, including Held, ends inside the roam rectangle.
    const Point clamped = clamp_to_rect(input.roam_rect, position_of(state));
    state.x = clamped.x;
    state.y = clamped.y;

    update_facing(state, input, profile);
    const float speed = length(velocity_of(state));
    state.pace = pace_for(state, speed);

    // home_changed and release_reason are reported once and cleared.
    output.home_changed = state.home_changed;
    state.home_changed.reset();
    output.released = state.release_reason;
    state.release_reason.reset();
    output.position = position_of(state);
    output.new_view = DuckView{state.mode,
                               state.mood,
                               state.facing_right ? Facing::Right : Facing::Left,
                               state.pace,
                               state.chasing,
                               state.drag_enabled};
    const DuckMode mode = state.mode;
    output.fast_tick =
        mode == DuckMode::Walk || mode == DuckMode::Chase || mode == DuckMode::Grab || mode == DuckMode::Held;
    // A chase almost at rest, such as a duck waiting within its stop radius.
    output.slow_chase = mode == DuckMode::Chase && speed < 1.0F;
    return output;
}

} // namespace lumbo
