#pragma once

#include <string>
#include <string_view>

namespace lumbo::platform {

// Events to every page. The payload is JSON text. Emissions travel through
// the UI thread's queue, so an event emitted before a command's reply reaches
// the page first.
class PageEvents {
public:
    virtual ~PageEvents() = default;
    // False when the event could not be handed over.
    virtual bool emit(std::string_view event, std::string payload_json) = 0;
};

} // namespace lumbo::platform
