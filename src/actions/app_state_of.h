#pragma once

#include "model/app_state.h"
#include "platform/accessibility.h"
#include "platform/app.h"
#include "platform/check.h"

namespace lumbo {

// The registered AppState. Every shell operation runs after the set-up hook
// registered it, and the App keeps it for the rest of the process.
inline AppState& app_state_of(const AppHandle& app)
{
    AppState* state = app->state().get();
    LUMBO_CHECK(state != nullptr, "AppState is registered before the shell acts");
    return *state;
}

// The platform's Accessibility check, which every platform provides.
inline platform::Accessibility& accessibility_of(const AppHandle& app)
{
    const auto& accessibility = app->platform().accessibility;
    LUMBO_CHECK(accessibility != nullptr, "the platform has an accessibility check");
    return *accessibility;
}

} // namespace lumbo
