/*
 * Turns a key code name into an X keysym. Letters, top-row digits, keypad digits and F1 to F35 are
 * worked out from the name's pattern, and any other name is looked up in a fixed table. An unknown
 * name gives none.
 */
#include "platform/linux/x11_key_names.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <string>

namespace lumbo::platform::linux_x11 {

namespace {

struct NamedKeysym {
    std::string_view name;
    unsigned long keysym;
};

// Keys whose keysym does not follow from the name's own pattern.
constexpr NamedKeysym named_keysyms[] = {
    {"Space", XK_space},
    {"ArrowUp", XK_Up},
    {"ArrowDown", XK_Down},
    {"ArrowLeft", XK_Left},
    {"ArrowRight", XK_Right},
    {"Enter", XK_Return},
    {"Tab", XK_Tab},
    {"Escape", XK_Escape},
    {"Backspace", XK_BackSpace},
    {"Delete", XK_Delete},
    {"Insert", XK_Insert},
    {"Home", XK_Home},
    {"End", XK_End},
    {"PageUp", XK_Page_Up},
    {"PageDown", XK_Page_Down},
    {"CapsLock", XK_Caps_Lock},
    {"NumLock", XK_Num_Lock},
    {"ScrollLock", XK_Scroll_Lock},
    {"PrintScreen", XK_Print},
    {"Pause", XK_Pause},
    {"ContextMenu", XK_Menu},
    {"Backquote", XK_grave},
    {"Backslash", XK_backslash},
    {"BracketLeft", XK_bracketleft},
    {"BracketRight", XK_bracketright},
    {"Comma", XK_comma},
    {"Equal", XK_equal},
    {"Minus", XK_minus},
    {"Period", XK_period},
    {"Quote", XK_apostrophe},
    {"Semicolon", XK_semicolon},
    {"Slash", XK_slash},
    {"IntlBackslash", XK_less},
    {"IntlRo", XK_backslash},
    {"IntlYen", XK_yen},
    {"NumpadAdd", XK_KP_Add},
    {"NumpadSubtract", XK_KP_Subtract},
    {"NumpadMultiply", XK_KP_Multiply},
    {"NumpadDivide", XK_KP_Divide},
    {"NumpadDecimal", XK_KP_Decimal},
    {"NumpadComma", XK_KP_Separator},
    {"NumpadEnter", XK_KP_Enter},
    {"NumpadEqual", XK_KP_Equal},
    {"AudioVolumeUp", XF86XK_AudioRaiseVolume},
    {"AudioVolumeDown", XF86XK_AudioLowerVolume},
    {"AudioVolumeMute", XF86XK_AudioMute},
    {"MediaPlayPause", XF86XK_AudioPlay},
    {"MediaStop", XF86XK_AudioStop},
    {"MediaTrackNext", XF86XK_AudioNext},
    {"MediaTrackPrevious", XF86XK_AudioPrev},
    {"MediaSelect", XF86XK_AudioMedia},
    {"LaunchMail", XF86XK_Mail},
    {"LaunchApp1", XF86XK_MyComputer},
    {"LaunchApp2", XF86XK_Calculator},
    {"BrowserBack", XF86XK_Back},
    {"BrowserForward", XF86XK_Forward},
    {"BrowserRefresh", XF86XK_Refresh},
    {"BrowserStop", XF86XK_Stop},
    {"BrowserSearch", XF86XK_Search},
    {"BrowserFavorites", XF86XK_Favorites},
    {"BrowserHome", XF86XK_HomePage},
    {"Eject", XF86XK_Eject},
    {"Help", XK_Help},
};

// Reads the decimal number after prefix. Gives none when the name is only the prefix, starts
// otherwise, holds a non-digit or passes 99. Example: "F12" gives 12, while "F" and "Fx" give
// none.
std::optional<int> number_after(std::string_view name, std::string_view prefix)
{
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    int number = 0;
    for (const char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + (c - '0');
        // Checked on each digit, so a long run of digits cannot overflow; leading zeros pass, and
        // "F01" gives 1.
        if (number > 99) {
            return std::nullopt;
        }
    }
    return number;
}

} // namespace

std::optional<unsigned long> keysym_for_code_name(std::string_view name)
{
    // Lower-case letter keysyms are consecutive: "KeyQ" gives XK_a plus 16, the keysym for q.
    if (name.size() == 4 && name.substr(0, 3) == "Key" && name[3] >= 'A' && name[3] <= 'Z') {
        return XK_a + static_cast<unsigned long>(name[3] - 'A');
    }
    // XK_0 to XK_9 are consecutive, so "Digit7" gives XK_0 plus 7.
    if (name.size() == 6 && name.substr(0, 5) == "Digit" && name[5] >= '0' && name[5] <= '9') {
        return XK_0 + static_cast<unsigned long>(name[5] - '0');
    }
    // Keypad digit keysyms are consecutive from XK_KP_0.
    if (name.size() == 7 && name.substr(0, 6) == "Numpad" && name[6] >= '0' && name[6] <= '9') {
        return XK_KP_0 + static_cast<unsigned long>(name[6] - '0');
    }
    // XK_F1 to XK_F35 are consecutive, so "F5" gives XK_F1 plus 4; "F0" and "F36" fall through to
    // the table, which has neither.
    if (const auto number = number_after(name, "F"); number && *number >= 1 && *number <= 35) {
        return XK_F1 + static_cast<unsigned long>(*number - 1);
    }
    // Exact, case-sensitive match against the table, scanned in order.
    for (const auto& entry : named_keysyms) {
        if (entry.name == name) {
            return entry.keysym;
        }
    }
    return std::nullopt;
}

} // namespace lumbo::platform::linux_x11
