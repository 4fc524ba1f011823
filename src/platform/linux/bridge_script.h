#pragma once

#include <string>
#include <string_view>

namespace lumbo::platform::linux_x11 {

// The name of the script message handler the page side posts to.
inline constexpr std::string_view bridge_handler_name = "lumbo";

// The page side of the IPC bridge, injected at document start into every
// page: window.lumboBridge with invoke, registerCallback and
// unregisterListener. Calls travel as {command, args: JSON text}; answers
// come back as JSON text, rejections as JSON text in the error's message, and
// both are parsed here.
const std::string& bridge_page_script();

// The script that hands one event to a page's subscribed callbacks. The
// payload is JSON text and is placed into the script as it stands.
std::string event_delivery_script(std::string_view event, std::string_view payload_json);

// `text` as a JSON string literal.
std::string json_string(std::string_view text);

} // namespace lumbo::platform::linux_x11
