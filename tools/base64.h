#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lumbo::tools {

// Standard Base64 (RFC 4648 section 4: "+", "/" and "=" padding).
std::string base64_encode(std::span<const std::uint8_t> bytes);

} // namespace lumbo::tools
