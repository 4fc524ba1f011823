#include "shortcuts/key_codes.h"

#include <string>
#include <vector>

#include "shortcuts/accelerator.h"
#include "shortcuts/accelerator_text.h"

namespace lumbo {

namespace {

// Every key the facility knows, by its UI Events code name. A key's code is
// its position here plus one, so 0 is no key. Never destroyed: threads still
// running while the process ends may read it.
const std::vector<std::string>& key_names()
{
    static const auto& names = *new const std::vector<std::string>([] {
        std::vector<std::string> all;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            all.push_back(std::string("Key") + letter);
        }
        for (char digit = '0'; digit <= '9'; ++digit) {
            all.push_back(std::string("Digit") + digit);
        }
        for (int number = 1; number <= 24; ++number) {
            all.push_back("F" + std::to_string(number));
        }
        for (char digit = '0'; digit <= '9'; ++digit) {
            all.push_back(std::string("Numpad") + digit);
        }
        for (const char* name : {
                 "Space", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
                 "Enter", "Tab", "Escape", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
                 "CapsLock", "NumLock", "ScrollLock", "PrintScreen", "Pause", "ContextMenu",
                 "Backquote", "Backslash", "BracketLeft", "BracketRight", "Comma", "Equal", "Minus", "Period",
                 "Quote", "Semicolon", "Slash", "IntlBackslash", "IntlRo", "IntlYen",
                 "NumpadAdd", "NumpadSubtract", "NumpadMultiply", "NumpadDivide", "NumpadDecimal",
                 "NumpadComma", "NumpadEnter", "NumpadEqual",
                 "AudioVolumeUp", "AudioVolumeDown", "AudioVolumeMute",
                 "MediaPlayPause", "MediaStop", "MediaTrackNext", "MediaTrackPrevious", "MediaSelect",
                 "LaunchMail", "LaunchApp1", "LaunchApp2",
                 "BrowserBack", "BrowserForward", "BrowserRefresh", "BrowserStop", "BrowserSearch",
                 "BrowserFavorites", "BrowserHome", "Eject", "Help",
             }) {
            all.emplace_back(name);
        }
        return all;
    }());
    return names;
}

std::optional<std::uint16_t> code_of_canonical(std::string_view name)
{
    const auto& names = key_names();
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (equals_ignoring_case(names[index], name)) {
            return static_cast<std::uint16_t>(index + 1);
        }
    }
    return std::nullopt;
}

std::optional<std::string> short_form_to_canonical(std::string_view name)
{
    if (name.size() == 1) {
        const char c = name[0];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            return std::string("Key") + c;
        }
        if (c >= '0' && c <= '9') {
            return std::string("Digit") + c;
        }
        return std::nullopt;
    }
    for (const char* arrow : {"Up", "Down", "Left", "Right"}) {
        if (equals_ignoring_case(name, arrow)) {
            return std::string("Arrow") + arrow;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint16_t> key_code_from_name(std::string_view name)
{
    if (const auto canonical = short_form_to_canonical(name)) {
        return code_of_canonical(*canonical);
    }
    return code_of_canonical(name);
}

std::string_view key_code_name(std::uint16_t code)
{
    const auto& names = key_names();
    if (code == 0 || code > names.size()) {
        return {};
    }
    return names[code - 1];
}

} // namespace lumbo
