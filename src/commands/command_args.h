#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/config.h"
#include "model/mood.h"
#include "platform/expected.h"

namespace lumbo {

// The typed reading of one call's argument object. Every refusal is the
// bridge's argument error, ready to reject the call with: a JSON string that
// names the key, the command and the reason.
class CommandArgs {
public:
    CommandArgs(std::string_view command, std::string_view args_json);

    Expected<bool, std::string> boolean(std::string_view key) const;
    Expected<std::string, std::string> text(std::string_view key) const;
    Expected<std::vector<std::string>, std::string> text_list(std::string_view key) const;
    Expected<Mood, std::string> mood(std::string_view key) const;
    Expected<ShortcutsConfig, std::string> shortcuts(std::string_view key) const;

private:
    Expected<const nlohmann::json*, std::string> member(std::string_view key) const;
    std::string error(std::string_view key, std::string_view reason) const;
    template <typename T, typename Reader>
    Expected<T, std::string> read(std::string_view key, Reader reader) const;

    std::string command_;
    // The whole argument value, or why it could not be read at all.
    Expected<nlohmann::json, std::string> args_;
};

// The bridge's argument error for `key` of `command`, as a JSON string.
std::string argument_error(std::string_view command, std::string_view key, std::string_view reason);

} // namespace lumbo
