#pragma once

#include <string_view>
#include <vector>

namespace lumbo {

// The parts of an accelerator text between its "+" signs, untrimmed; an
// empty text is one empty part.
std::vector<std::string_view> split_accelerator(std::string_view accelerator);

bool equals_ignoring_case(std::string_view a, std::string_view b);

} // namespace lumbo
