#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace lumbo::tools {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 of a whole message. Build time only: the policy's script hashes
// and the content-hashed file names are computed when the program is built.
Sha256Digest sha256(std::span<const std::uint8_t> message);

} // namespace lumbo::tools
