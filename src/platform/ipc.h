#pragma once

#include <memory>
#include <string>

namespace lumbo::platform {

// The one reply of an IPC call; callable from any thread, exactly once.
class IpcReply {
public:
    virtual ~IpcReply() = default;
    // Resolves the page's call with a JSON answer.
    virtual void resolve(std::string answer_json) = 0;
    // Rejects it with a JSON error value: an object such as a ShortcutError,
    // or a JSON string for the bridge's own texts.
    virtual void reject(std::string error_json) = 0;
};

struct IpcCall {
    std::string command;
    // The argument object as JSON text.
    std::string args_json;
    std::shared_ptr<IpcReply> reply;
};

} // namespace lumbo::platform
