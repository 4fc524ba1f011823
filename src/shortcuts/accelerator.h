#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/settings_view.h"
#include "platform/expected.h"
#include "shortcuts/parsed_shortcut.h"

namespace lumbo {

// The UI Events code name of a key code ("KeyA", "Digit5", "F13", "ArrowUp",
// "Numpad1", "MediaPlayPause"...), or empty for a code no key has. The
// backend maps these names to its own key codes. Every function here is pure
// and may be called from any thread.
std::string_view key_code_name(std::uint16_t code);

// Reads an accelerator text ("CommandOrControl+Shift+D"): split at "+",
// parts trimmed only when there are several, names in any letter case. None
// when the text cannot be read.
std::optional<ParsedShortcut> parse_accelerator(std::string_view accelerator);

// The one gate before a combination is registered or stored. A refusal's
// field is `field`.
Expected<ParsedShortcut, ShortcutError> validate_accelerator(std::string_view field, std::string_view accelerator);

ShortcutError make_shortcut_error(std::optional<std::string> field, ShortcutErrorKind kind, std::string message);

// The short label of an accelerator ("⇧⌘D"). Glyphs match the modifier names
// exactly, letter case included; any text is accepted.
std::string accelerator_glyphs(std::string_view accelerator);

} // namespace lumbo
