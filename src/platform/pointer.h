#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/expected.h"

namespace lumbo::platform {

// Moves the real pointer. Dropping it releases anything it holds.
class PointerController {
public:
    virtual ~PointerController() = default;
    // Puts the pointer at a point of the global logical space, as a drag
    // while a button is held. The error text says why the event failed.
    virtual Expected<void, std::string> move_to(std::int32_t x, std::int32_t y) = 0;
};

class PointerFactory {
public:
    virtual ~PointerFactory() = default;
    // Checks trust silently first. Error texts: "the application does not
    // have the permission to simulate input", or the connection failure.
    virtual Expected<std::unique_ptr<PointerController>, std::string> create() = 0;
};

} // namespace lumbo::platform
