#include "model/app_state.h"

namespace lumbo {

std::atomic<bool> frontend_ready{false};

} // namespace lumbo
