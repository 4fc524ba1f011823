/*
 * Turns the duck's enums into their wire names and writes a DuckView as one compact JSON object
 * with a fixed key order.
 */
#include "model/duck_view.h"

#include <array>

#include "json/json_writer.h"

namespace lumbo {

std::string_view duck_mode_name(DuckMode mode)
{
    static constexpr std::array<std::string_view, 6> names = {"idle", "walk", "chase", "grab", "sleep", "held"};
    // The enum value indexes the table directly; a value outside it makes at() throw
    // std::out_of_range.
    return names.at(static_cast<std::size_t>(mode));
}

std::string_view pace_name(Pace pace)
{
    static constexpr std::array<std::string_view, 3> names = {"still", "slow", "fast"};
    return names.at(static_cast<std::size_t>(pace));
}

// Any value other than Right reads as left.
std::string_view facing_name(Facing facing) { return facing == Facing::Right ? "right" : "left"; }

DuckView initial_duck_view(Mood mood)
{
    // Every field but mood keeps its default: idle, facing left, still, not chasing, drag
    // disabled.
    DuckView view;
    view.mood = mood;
    return view;
}

std::string serialize_duck_view(const DuckView& view)
{
    std::string out = "{\"mode\":";
    json::append_string(out, duck_mode_name(view.mode));
    out += ",\"mood\":";
    json::append_string(out, mood_name(view.mood));
    out += ",\"facing\":";
    json::append_string(out, facing_name(view.facing));
    out += ",\"pace\":";
    json::append_string(out, pace_name(view.pace));
    out += ",\"chasing\":";
    json::append_bool(out, view.chasing);
    out += ",\"dragEnabled\":";
    json::append_bool(out, view.drag_enabled);
    out += '}';
    return out;
}

} // namespace lumbo
