/*
 * Gives each release reason its enumerator name as text; any value outside the four also reads as
 * Command.
 */
#include "sim/release_reason.h"

namespace lumbo {

std::string_view release_reason_name(ReleaseReason reason)
{
    switch (reason) {
    case ReleaseReason::Timeout:
        return "Timeout";
    case ReleaseReason::Fight:
        return "Fight";
    case ReleaseReason::Command:
        return "Command";
    case ReleaseReason::PointerLost:
        return "PointerLost";
    }
    return "Command";
}

} // namespace lumbo
