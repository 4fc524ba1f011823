#include "shortcuts/accelerator_text.h"

#include <algorithm>

namespace lumbo {

std::vector<std::string_view> split_accelerator(std::string_view accelerator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto plus = accelerator.find('+');
        parts.push_back(accelerator.substr(0, plus));
        if (plus == std::string_view::npos) {
            return parts;
        }
        accelerator.remove_prefix(plus + 1);
    }
}

namespace {
char ascii_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

} // namespace lumbo
