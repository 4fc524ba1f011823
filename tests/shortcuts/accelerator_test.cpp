/*
 * Tests accelerator text handling. parse_accelerator turns text into modifier bits, a key code and
 * an id that combines them. validate_accelerator adds rules for the allowed keys, the required
 * modifier and the reserved system combinations, and reports the earliest refusal with a fixed
 * message. accelerator_glyphs builds a display label straight from the text. Equal combinations
 * written in different ways must share one id, since the id is what gets compared. A death test
 * checks that parsing and labelling stay usable while the process exits.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "shortcuts/accelerator.h"

namespace lumbo {
namespace {

// These are the exact user-facing messages validate_accelerator must return; the tests compare
// them character for character.
constexpr const char* invalid_text = "Combinação inválida.";
constexpr const char* key_text = "Essa tecla não pode ser usada. Use letras, números, F1–F12, espaço ou setas.";
constexpr const char* no_modifier_text = "Use pelo menos Ctrl, Alt ou ⌘ junto com a tecla.";
constexpr const char* reserved_text = "Essa combinação é usada pelo sistema. Escolha outra.";

// Parses text that the test expects to be readable. An unreadable text is recorded as a failure,
// and 0 is returned so the test can go on.
std::uint32_t id_of(const char* text)
{
    const auto parsed = parse_accelerator(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? parsed->id : 0;
}

TEST(ParseAccelerator, ReadsModifiersAndKeyIntoTheId)
{
    const auto parsed = parse_accelerator("CommandOrControl+Shift+D");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->modifiers, modifier_command | modifier_shift);
    EXPECT_EQ(key_code_name(parsed->key), "KeyD");
    // The id packs the modifier bits above bit 16 and the key code in the low 16 bits.
    EXPECT_EQ(parsed->id, (static_cast<std::uint32_t>(parsed->modifiers) << 16U) | parsed->key);
}

TEST(ParseAccelerator, EqualCombinationsShareOneId)
{
    const std::uint32_t reference = id_of("CommandOrControl+Shift+D");
    // These differ in modifier order, letter case, repeated modifiers, aliases such as Cmd, super
    // and Command, KeyD against D, and spaces around parts. All of them must give the same id.
    for (const char* text : {"Shift+Cmd+D", "super+shift+keyd", "Command+Shift+d", "CmdOrCtrl+SHIFT+KeyD",
                             "CmdOrControl+Shift+Shift+D", " CommandOrControl + Shift + D "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(id_of(text), reference);
    }
    // Each of these changes one modifier or the key, so the id must differ. Control is kept apart
    // from CommandOrControl.
    for (const char* text : {"Control+Shift+D", "Alt+Shift+D", "CommandOrControl+D", "CommandOrControl+Shift+E",
                             "CommandOrControl+Shift+Digit4"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(id_of(text), reference);
    }
    EXPECT_EQ(id_of("Control+5"), id_of("ctrl+Digit5"));
    EXPECT_EQ(id_of("Alt+Up"), id_of("Option+ArrowUp"));
}

TEST(ParseAccelerator, ReadsOrRefusesTheTextForm)
{
    struct Case {
        const char* text;
        bool readable;
    };
    // Text is split on '+'. It needs zero or more modifiers followed by exactly one key as the
    // last part, and empty parts, key-first order or unknown names refuse. Spaces and tabs around
    // parts are trimmed once there are several parts. Parsing accepts keys such as Enter, F24,
    // Numpad1 and media keys that validation later refuses.
    const Case cases[] = {
        {"D", true},
        {"F5", true},
        {" D", false},  // a lone part is not trimmed
        {"", false},
        {"+", false},
        {"CommandOrControl+", false},
        {"CommandOrControl++D", false},
        {"CommandOrControl+D+Shift", false},
        {"CommandOrControl+Shift", false},
        {"Shift", false},
        {"CommandOrControl+Bogus", false},
        {"Hyper+D", false},
        {"CommandOrControl+Enter", true},
        {"CommandOrControl+F24", true},
        {"Alt+Numpad1", true},
        {"Alt+MediaPlayPause", true},
        {"Control+Tab", true},
        {"Control+Escape", true},
        {"\tAlt\t+\tSpace\t", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_accelerator(c.text).has_value(), c.readable);
    }
}

TEST(KeyCodeName, NamesEveryCodeTheParserGives)
{
    // Each name read after "Alt+" must come back unchanged from key_code_name, so the parser's
    // table and the name table agree.
    for (const char* name : {"KeyA", "KeyZ", "Digit0", "Digit9", "F1", "F12", "F13", "F24", "Space", "ArrowUp",
                             "ArrowDown", "ArrowLeft", "ArrowRight", "Enter", "Tab", "Escape", "Numpad1",
                             "AudioVolumeUp"}) {
        SCOPED_TRACE(name);
        const auto parsed = parse_accelerator(std::string("Alt+") + name);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(key_code_name(parsed->key), name);
    }
    // Codes with no name give an empty string instead of failing.
    EXPECT_EQ(key_code_name(0), "");
    EXPECT_EQ(key_code_name(0xFFFF), "");
}

// message is compared only when kind is set.
struct ValidationCase {
    const char* text;
    std::optional<ShortcutErrorKind> kind;  // none: accepted
    const char* message;
};

TEST(ValidateAccelerator, AnswersTheEarliestRefusal)
{
    using Kind = ShortcutErrorKind;
    // Validation checks readability first, then whether the key is allowed, then for a real
    // modifier, then the reserved list. "Shift+Enter" has neither an allowed key nor a modifier,
    // and it reports the key message, so the key check comes before the modifier check. Shift
    // alone does not count as a modifier, and Control+Q is accepted while Cmd+Q is reserved.
    const ValidationCase cases[] = {
        {"CommandOrControl+Shift+D", std::nullopt, ""},
        {"CommandOrControl+Shift+M", std::nullopt, ""},
        {"commandorcontrol+shift+d", std::nullopt, ""},
        {" CommandOrControl + Shift + D ", std::nullopt, ""},
        {"Control+Shift+D", std::nullopt, ""},
        {"Alt+F12", std::nullopt, ""},
        {"Control+0", std::nullopt, ""},
        {"Alt+ArrowUp", std::nullopt, ""},
        {"Alt+Space", std::nullopt, ""},
        {"CommandOrControl+Shift+W", std::nullopt, ""},
        {"CommandOrControl+Alt+Q", std::nullopt, ""},
        {"Control+Q", std::nullopt, ""},
        {"", Kind::Invalid, invalid_text},
        {"CommandOrControl+", Kind::Invalid, invalid_text},
        {"CommandOrControl+D+Shift", Kind::Invalid, invalid_text},
        {"CommandOrControl+Shift", Kind::Invalid, invalid_text},
        {"CommandOrControl+F13", Kind::Invalid, key_text},
        {"CommandOrControl+Enter", Kind::Invalid, key_text},
        {"Alt+Numpad1", Kind::Invalid, key_text},
        {"Shift+Enter", Kind::Invalid, key_text},
        {"Enter", Kind::Invalid, key_text},
        {"D", Kind::NoModifier, no_modifier_text},
        {"Q", Kind::NoModifier, no_modifier_text},
        {"Shift+D", Kind::NoModifier, no_modifier_text},
        {"CommandOrControl+Space", Kind::Reserved, reserved_text},
        {"Control+Space", Kind::Reserved, reserved_text},
        {"CommandOrControl+Shift+Q", Kind::Reserved, reserved_text},
        {"Cmd+Q", Kind::Reserved, reserved_text},
        {"super+q", Kind::Reserved, reserved_text},
        {"CommandOrControl+KeyQ", Kind::Reserved, reserved_text},
        {"Shift+Command+Digit3", Kind::Reserved, reserved_text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = validate_accelerator("toggleChase", c.text);
        if (!c.kind) {
            ASSERT_TRUE(result) << result.error().message;
            // An accepted text yields the same id as parsing it directly.
            EXPECT_EQ(result->id, parse_accelerator(c.text)->id);
            continue;
        }
        ASSERT_FALSE(result);
        // The field name passed in is copied into the error unchanged.
        EXPECT_EQ(result.error(), (ShortcutError{"toggleChase", *c.kind, c.message}));
    }
}

TEST(ValidateAccelerator, ReservesTheWholeList)
{
    // Every letter in this string is reserved when paired with Super, and the error keeps the
    // field name it was given.
    for (const char letter : std::string_view("QWHMCVXZASFNTP")) {
        const std::string text = std::string("Super+") + letter;
        SCOPED_TRACE(text);
        const auto result = validate_accelerator("cycleMood", text);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, ShortcutErrorKind::Reserved);
        EXPECT_EQ(result.error().field, "cycleMood");
    }
    // Some Shift-digit combinations and Space with Command or Control are reserved as well.
    for (const char* text : {"Cmd+Shift+3", "Cmd+Shift+4", "Cmd+Shift+5", "Cmd+Space", "Ctrl+Space"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(validate_accelerator("cycleMood", text));
    }
    // Letters outside the list stay free.
    for (const char* text : {"Cmd+B", "Cmd+Shift+6", "Alt+Shift+3"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(validate_accelerator("cycleMood", text));
    }
}

TEST(MakeShortcutError, CopiesFieldKindAndMessage)
{
    EXPECT_EQ(make_shortcut_error(std::nullopt, ShortcutErrorKind::Duplicate, "m"),
              (ShortcutError{std::nullopt, ShortcutErrorKind::Duplicate, "m"}));
    EXPECT_EQ(make_shortcut_error("cycleMood", ShortcutErrorKind::InUse, "x"),
              (ShortcutError{"cycleMood", ShortcutErrorKind::InUse, "x"}));
}

TEST(AcceleratorGlyphs, MatchesModifierNamesExactly)
{
    struct Case {
        const char* text;
        const char* label;
    };
    // Labelling works on the raw text. Only modifier names spelled exactly as listed become
    // glyphs, always in the order ⌃⌥⇧⌘ and each shown once. Lowercase names, the CommandOrCtrl and
    // CmdOrControl spellings, and parts carrying spaces are dropped. The key keeps its spacing,
    // and only "ArrowUp"-style names become arrows, while "Up" stays a word.
    const Case cases[] = {
        {"CommandOrControl+Shift+D", "⇧⌘D"},
        {"Shift+CommandOrControl+D", "⇧⌘D"},
        {"Control+Alt+ArrowLeft", "⌃⌥←"},
        {"Alt+Space", "⌥Space"},
        {"Option+Ctrl+Super+Shift+ArrowUp", "⌃⌥⇧⌘↑"},
        {"Cmd+Command+ArrowDown", "⌘↓"},
        {"Control+ArrowRight", "⌃→"},
        {"commandorcontrol+shift+d", "d"},
        {"CommandOrCtrl+Shift+D", "⇧D"},
        {"CmdOrControl+Shift+D", "⇧D"},
        {"CmdOrCtrl+Shift+D", "⇧⌘D"},
        {" CommandOrControl + Shift + D ", " D "},
        {"Control+Up", "⌃Up"},
        {"F5", "F5"},
        {"ArrowUp", "↑"},
        {"", ""},
        {"CommandOrControl+", "⌘"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(accelerator_glyphs(c.text), c.label);
    }
}

// The simulation may still refresh the tray, naming a shortcut by its
// glyphs and parsing it, while the process ends.
TEST(AcceleratorTablesDeathTest, OutliveTheProcessExit)
{
    // EXPECT_EXIT runs the block in a child process. A detached thread keeps calling both
    // functions while the main thread exits after 20 ms. The test passes only if the child ends
    // with code 0, without crashing as statics are torn down.
    EXPECT_EXIT(
        {
            std::thread([] {
                for (;;) {
                    (void)accelerator_glyphs("CommandOrControl+Shift+D");
                    (void)parse_accelerator("Alt+F5");
                }
            }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace lumbo
