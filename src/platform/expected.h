#pragma once

#include <tl/expected.hpp>

namespace lumbo {

// A value or an error record. Only what std::expected also offers is used,
// so that C++23 is an alias away.
template <typename T, typename E>
using Expected = tl::expected<T, E>;

template <typename E>
auto unexpected(E error)
{
    return tl::make_unexpected(std::move(error));
}

} // namespace lumbo
