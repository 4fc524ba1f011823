#include <string>
#include <vector>

#include "shortcuts/accelerator.h"

namespace lumbo {

namespace {

std::vector<std::string> reserved_accelerators()
{
    std::vector<std::string> reserved;
    for (const char letter : std::string_view("QWHMCVXZASFNTP")) {
        reserved.push_back(std::string("CommandOrControl+") + letter);
    }
    reserved.emplace_back("CommandOrControl+Space");
    reserved.emplace_back("Control+Space");
    reserved.emplace_back("CommandOrControl+Shift+3");
    reserved.emplace_back("CommandOrControl+Shift+4");
    reserved.emplace_back("CommandOrControl+Shift+5");
    reserved.emplace_back("CommandOrControl+Shift+Q");
    return reserved;
}

bool is_one_to_twelve(std::string_view digits)
{
    if (digits.empty() || digits.size() > 2) {
        return false;
    }
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 12;
}

// Letters, digits, F1 to F12, the space bar and the arrows.
bool is_allowed_key(std::string_view name)
{
    if (name.starts_with("Key")) {
        return name.size() == 4;
    }
    if (name.starts_with("Digit")) {
        return name.size() == 6;
    }
    if (name.starts_with("F") && is_one_to_twelve(name.substr(1))) {
        return true;
    }
    return name == "Space" || name == "ArrowUp" || name == "ArrowDown" || name == "ArrowLeft" ||
           name == "ArrowRight";
}

bool is_reserved(const ParsedShortcut& candidate)
{
    // Rebuilt and parsed on every call; nothing is cached.
    for (const auto& text : reserved_accelerators()) {
        const auto reserved = parse_accelerator(text);
        if (reserved && reserved->id == candidate.id) {
            return true;
        }
    }
    return false;
}

} // namespace

ShortcutError make_shortcut_error(std::optional<std::string> field, ShortcutErrorKind kind, std::string message)
{
    return ShortcutError{std::move(field), kind, std::move(message)};
}

Expected<ParsedShortcut, ShortcutError> validate_accelerator(std::string_view field, std::string_view accelerator)
{
    const auto refuse = [&](ShortcutErrorKind kind, const char* message) {
        return unexpected(make_shortcut_error(std::string(field), kind, message));
    };
    const auto parsed = parse_accelerator(accelerator);
    if (!parsed) {
        return refuse(ShortcutErrorKind::Invalid, "Combinação inválida.");
    }
    if (!is_allowed_key(key_code_name(parsed->key))) {
        return refuse(ShortcutErrorKind::Invalid,
                      "Essa tecla não pode ser usada. Use letras, números, F1–F12, espaço ou setas.");
    }
    if (!parsed->has(modifier_control) && !parsed->has(modifier_alt) && !parsed->has(modifier_command)) {
        return refuse(ShortcutErrorKind::NoModifier, "Use pelo menos Ctrl, Alt ou ⌘ junto com a tecla.");
    }
    if (is_reserved(*parsed)) {
        return refuse(ShortcutErrorKind::Reserved, "Essa combinação é usada pelo sistema. Escolha outra.");
    }
    return *parsed;
}

} // namespace lumbo
