#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/expected.h"
#include "shortcuts/parsed_shortcut.h"

namespace lumbo::platform {

enum class ShortcutState { Pressed, Released };

// System-wide hot keys. Each call waits for the UI thread (runs at once on
// it). The key of a ParsedShortcut is named by key_code_name() of the
// shortcut layer ("KeyA", "F5"...), which the backend maps to its own codes.
class GlobalShortcuts {
public:
    virtual ~GlobalShortcuts() = default;
    // The error text is the system's answer (another program holds it...).
    virtual Expected<void, std::string> register_shortcut(const ParsedShortcut& shortcut) = 0;
    virtual Expected<void, std::string> unregister_shortcut(const ParsedShortcut& shortcut) = 0;
    virtual Expected<void, std::string> unregister_all() = 0;
    // The one handler, for every press and release of a registered combination.
    virtual void set_handler(std::function<void(std::uint32_t id, ShortcutState state)> handler) = 0;
};

} // namespace lumbo::platform
