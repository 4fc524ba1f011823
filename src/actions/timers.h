#pragma once

#include "platform/app.h"
#include "platform/timers.h"

namespace lumbo {

// The platform's timers, or plain threads that sleep when the platform
// leaves the role empty.
platform::Timers& timers_of(const AppHandle& app);

} // namespace lumbo
