/*
 * Holds the fixed table that maps command names to bodies and looks names up in it. The table is a
 * constexpr array of eighteen entries and is exposed whole as a span. find_command returns a
 * pointer into that table, or null for an unknown name.
 */
#include "commands/commands.h"

#include <array>

#include "commands/command_bodies.h"

namespace lumbo {

namespace {
constexpr auto command_table = std::to_array<Command>({
    {"duck_ready", command::duck_ready},
    {"get_duck_view", command::get_duck_view},
    {"get_settings_view", command::get_settings_view},
    {"set_mood", command::set_mood},
    {"set_chasing", command::set_chasing},
    {"set_drag_enabled", command::set_drag_enabled},
    {"release_mouse", command::release_mouse},
    {"update_shortcuts", command::update_shortcuts},
    {"reset_shortcuts", command::reset_shortcuts},
    {"validate_shortcut", command::validate_shortcut},
    {"pause_shortcuts", command::pause_shortcuts},
    {"accessibility_status", command::accessibility_status},
    {"request_accessibility", command::request_accessibility},
    {"get_look", command::get_look},
    {"set_color", command::set_color},
    {"set_accessories", command::set_accessories},
    {"set_free_roam", command::set_free_roam},
    {"reset_home", command::reset_home},
});
} // namespace

std::span<const Command> commands() { return command_table; }

const Command* find_command(std::string_view name)
{
    // A linear scan is enough for eighteen entries. The first matching name wins, so a duplicate
    // name later in the table would never be reached.
    for (const Command& command : command_table) {
        // string_view equality compares the length, then the bytes.
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

} // namespace lumbo
