/*
 * Lists the messages other threads send the simulation thread, each a small struct, all carried as
 * one variant. Booleans default to off and the mood to Feliz; the loop hands every message to
 * apply_command, and Shutdown also ends its passes.
 */
#pragma once

#include <optional>
#include <variant>

#include "model/mood.h"
#include "model/point.h"

namespace lumbo {

namespace sim {
struct SetHome {
    std::optional<Point> home;
};
struct SetChasing {
    bool on = false;
};
struct SetMood {
    Mood mood = Mood::Feliz;
};
struct SetDragEnabled {
    bool on = false;
};
struct ReleaseMouse {};
struct Wake {};
struct Shutdown {};
struct SetFreeRoam {
    bool on = false;
};
struct StartHold {
    Point at;
};
struct EndHold {};
} // namespace sim

// The message to the simulation thread.
using SimCommand = std::variant<sim::SetHome, sim::SetChasing, sim::SetMood, sim::SetDragEnabled,
                                sim::ReleaseMouse, sim::Wake, sim::Shutdown, sim::SetFreeRoam,
                                sim::StartHold, sim::EndHold>;

} // namespace lumbo
