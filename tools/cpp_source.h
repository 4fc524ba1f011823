#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumbo::tools {

// `constexpr std::array<std::uint8_t, N> name = {…};` with the bytes.
std::string cpp_byte_array(std::string_view name, std::span<const std::uint8_t> bytes);

// A C++ string literal holding `text` byte for byte.
std::string cpp_string_literal(std::string_view text);

} // namespace lumbo::tools
