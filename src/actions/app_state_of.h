#pragma once

#include "model/app_state.h"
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

} // namespace lumbo
