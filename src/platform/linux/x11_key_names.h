#pragma once

#include <optional>
#include <string_view>

namespace lumbo::platform::linux_x11 {

// The X keysym of a key named by its UI Events code ("KeyA", "Digit5",
// "F13", "ArrowUp", "Numpad1", "AudioVolumeUp"...), or none for a name X has
// no keysym for.
std::optional<unsigned long> keysym_for_code_name(std::string_view name);

} // namespace lumbo::platform::linux_x11
