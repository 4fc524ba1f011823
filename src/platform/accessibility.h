#pragma once

namespace lumbo::platform {

// Whether the program may post synthetic input (on X11: the server offers
// XTEST).
class Accessibility {
public:
    virtual ~Accessibility() = default;
    virtual bool is_trusted() = 0;
    // The same check, showing the system's prompt where there is one.
    virtual bool is_trusted_with_prompt() = 0;
};

} // namespace lumbo::platform
