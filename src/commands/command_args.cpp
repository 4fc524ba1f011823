/*
 * Parses a command's argument JSON once, strictly, when the object is built, and keeps either the
 * value or the parse error. Each typed getter goes through read, which finds the key through
 * member and then applies its converter. Every failure becomes argument_error's JSON string naming
 * the key, the command and the reason: a payload that cannot be parsed, a value that is not an
 * object, a missing key or a bad value.
 */
#include "commands/command_args.h"

#include "json/json_parse.h"
#include "json/json_writer.h"

namespace lumbo {

std::string argument_error(std::string_view command, std::string_view key, std::string_view reason)
{
    std::string text = "argumento `";
    text += key;
    text += "` inválido no comando `";
    text += command;
    text += "`: ";
    text += reason;
    std::string out;
    // The message is encoded as a JSON string literal, so it can be used directly as a command's
    // error value.
    json::append_string(out, text);
    return out;
}

CommandArgs::CommandArgs(std::string_view command, std::string_view args_json)
    : command_(command), args_(json::parse_json_strict(args_json))
{
}

std::string CommandArgs::error(std::string_view key, std::string_view reason) const
{
    return argument_error(command_, key, reason);
}

Expected<const nlohmann::json*, std::string> CommandArgs::member(std::string_view key) const
{
    // A parse failure is reported again for every key that is asked for, each time naming that
    // key.
    if (!args_) {
        return unexpected(error(key, args_.error()));
    }
    if (!args_->is_object()) {
        return unexpected(error(key, "os argumentos não são um objeto"));
    }
    const auto found = args_->find(key);
    if (found == args_->end()) {
        return unexpected(error(key, "a chave está faltando"));
    }
    return &*found;
}

template <typename T, typename Reader>
Expected<T, std::string> CommandArgs::read(std::string_view key, Reader reader) const
{
    auto value = member(key);
    if (!value) {
        // member's error is already formatted, so it is passed on as it is rather than wrapped a
        // second time.
        return unexpected(std::move(value.error()));
    }
    auto read = reader(**value);
    if (!read) {
        return unexpected(error(key, read.error()));
    }
    return std::move(*read);
}

Expected<bool, std::string> CommandArgs::boolean(std::string_view key) const
{
    return read<bool>(key, bool_from_arg);
}

Expected<std::string, std::string> CommandArgs::text(std::string_view key) const
{
    return read<std::string>(key, string_from_arg);
}

Expected<std::vector<std::string>, std::string> CommandArgs::text_list(std::string_view key) const
{
    return read<std::vector<std::string>>(key, strings_from_arg);
}

Expected<Mood, std::string> CommandArgs::mood(std::string_view key) const { return read<Mood>(key, mood_from_arg); }

Expected<ShortcutsConfig, std::string> CommandArgs::shortcuts(std::string_view key) const
{
    return read<ShortcutsConfig>(key, shortcuts_config_from_arg);
}

} // namespace lumbo
