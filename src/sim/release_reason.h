#pragma once

#include <cstdint>
#include <string_view>

namespace lumbo {

// Why a grab of the real pointer ended.
enum class ReleaseReason : std::uint8_t { Timeout, Fight, Command, PointerLost };

std::string_view release_reason_name(ReleaseReason reason);

} // namespace lumbo
