#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumbo {

// The key code of a key name in any letter case: the UI Events code names
// ("KeyA", "Digit5", "F13", "Enter", "Numpad1", "AudioVolumeUp"...) and the
// short forms of letters ("A"), digits ("5") and arrows ("Up").
std::optional<std::uint16_t> key_code_from_name(std::string_view name);

} // namespace lumbo
