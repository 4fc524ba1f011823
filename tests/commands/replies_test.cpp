/*
 * Checks the exact JSON each command replies with, resolved or rejected, using a fresh fake shell
 * for every case. Answers covers every command's success path. RefusalsOfTheActions covers
 * structured rejections carrying field, kind and message. ArgumentErrors covers the quoted text
 * produced when an argument is missing, of the wrong type or repeated. Where the text comes from
 * an argument reader or the strict JSON parser, the expected value is computed by calling that
 * same code, so these tests fix the wrapping rather than the wording.
 */
#include "commands/command_args.h"
#include "commands/commands_fixture.h"
#include "json/json_parse.h"

namespace lumbo {
namespace {

using Kind = fake::ReplyRecord::Kind;

// The full get_settings_view answer on a fresh shell: the default config, null status for both
// shortcuts, not paused, and accessibility required but not trusted. reset_shortcuts must answer
// with it too.
constexpr const char* default_view =
    R"({"config":{"version":1,"mood":"feliz","shortcuts":{"toggleChase":"CommandOrControl+Shift+D",)"
    R"("cycleMood":"CommandOrControl+Shift+M"},"accessibilityExplained":false,"firstRunDone":false,)"
    R"("color":"amarelo","accessories":[],"freeRoam":false,"home":null},"dragEnabled":false,)"
    R"("shortcutStatus":{"toggleChase":null,"cycleMood":null},"shortcutsPaused":false,"platform":"macos",)"
    R"("accessibility":{"required":true,"trusted":false},"defaults":{"toggleChase":"CommandOrControl+Shift+D",)"
    R"("cycleMood":"CommandOrControl+Shift+M"}})";

// One expected reply: the command, its argument JSON, whether it resolves or rejects, and the
// exact JSON text of the answer.
struct ReplyCase {
    std::string command;
    std::string args;
    Kind kind;
    std::string json;
};

void expect_replies(const std::vector<ReplyCase>& cases)
{
    for (const auto& reply_case : cases) {
        SCOPED_TRACE(reply_case.command + " " + reply_case.args);
        // A new shell per case stops changes such as a saved mood from leaking into the next
        // case's expected JSON.
        fake::FakeShell shell;
        shell.install_state();
        const fake::ReplyRecord reply = test::call_on(shell, reply_case.command, reply_case.args);
        EXPECT_EQ(reply.kind, reply_case.kind);
        EXPECT_EQ(reply.json, reply_case.json);
    }
}

// Returns the refusal text that the argument reader itself produces for key. It uses the mood
// reader when key is mood and the shortcuts reader for any other key, so expectations follow that
// reader's wording.
std::string reader_refusal(const std::string& command, const std::string& key, const std::string& args_json)
{
    CommandArgs args(command, args_json);
    if (key == "mood") {
        return args.mood(key).error();
    }
    return args.shortcuts(key).error();
}

TEST(CommandRepliesTest, Answers)
{
    // get_duck_view ignores its arguments even when they are an array, and extra keys are ignored.
    // validate_shortcut echoes the accelerator untouched, spaces included. update_shortcuts
    // answers with the whole settings view holding the new pair.
    expect_replies({
        {"duck_ready", "{}", Kind::Resolve, "null"},
        {"get_duck_view", "{}", Kind::Resolve,
         R"({"mode":"idle","mood":"feliz","facing":"left","pace":"still","chasing":false,"dragEnabled":false})"},
        {"get_duck_view", "[1,2]", Kind::Resolve,
         R"({"mode":"idle","mood":"feliz","facing":"left","pace":"still","chasing":false,"dragEnabled":false})"},
        {"get_settings_view", "{}", Kind::Resolve, default_view},
        {"set_mood", R"({"mood":"raiva"})", Kind::Resolve, "null"},
        {"set_mood", R"({"mood":{"raiva":null}})", Kind::Resolve, "null"},
        {"set_chasing", R"({"enabled":true,"extra":1})", Kind::Resolve, "null"},
        {"set_drag_enabled", R"({"enabled":false})", Kind::Resolve, "false"},
        {"release_mouse", "{}", Kind::Resolve, "null"},
        {"update_shortcuts", R"({"shortcuts":{"toggleChase":"Alt+K","cycleMood":"Alt+L"}})", Kind::Resolve,
         R"({"config":{"version":1,"mood":"feliz","shortcuts":{"toggleChase":"Alt+K","cycleMood":"Alt+L"},)"
         R"("accessibilityExplained":false,"firstRunDone":false,"color":"amarelo","accessories":[],)"
         R"("freeRoam":false,"home":null},"dragEnabled":false,"shortcutStatus":{"toggleChase":null,)"
         R"("cycleMood":null},"shortcutsPaused":false,"platform":"macos","accessibility":{"required":true,)"
         R"("trusted":false},"defaults":{"toggleChase":"CommandOrControl+Shift+D",)"
         R"("cycleMood":"CommandOrControl+Shift+M"}})"},
        {"reset_shortcuts", "{}", Kind::Resolve, default_view},
        {"validate_shortcut", R"({"field":"qualquer","accelerator":"  Alt + K "})", Kind::Resolve,
         R"("  Alt + K ")"},
        {"pause_shortcuts", R"({"paused":false})", Kind::Resolve, "null"},
        {"accessibility_status", "{}", Kind::Resolve, R"({"required":true,"trusted":false})"},
        {"request_accessibility", "{}", Kind::Resolve, R"({"required":true,"trusted":false})"},
        {"get_look", "{}", Kind::Resolve, R"({"color":"amarelo","accessories":[]})"},
        {"set_color", R"({"color":"azul"})", Kind::Resolve, "null"},
        {"set_accessories", R"({"accessories":["coroa"]})", Kind::Resolve, "null"},
        {"set_free_roam", R"({"enabled":true})", Kind::Resolve, "null"},
        {"reset_home", "{}", Kind::Resolve, "null"},
    });
}

TEST(CommandRepliesTest, RefusalsOfTheActions)
{
    // The duplicate is caught even though the modifiers come in a different order, and it is
    // blamed on cycleMood. validate_shortcut echoes back whatever field name it was given.
    expect_replies({
        {"set_drag_enabled", R"({"enabled":true})", Kind::Reject,
         R"({"kind":"accessibilityRequired","message":"Para mexer no mouse de verdade, o Lumbo precisa da )"
         R"(permissão de Acessibilidade."})"},
        {"update_shortcuts",
         R"({"shortcuts":{"toggleChase":"CommandOrControl+Shift+D","cycleMood":"Shift+CommandOrControl+D"}})",
         Kind::Reject,
         R"({"field":"cycleMood","kind":"duplicate","message":"As duas ações não podem usar a mesma combinação."})"},
        {"validate_shortcut", R"({"field":"qualquer","accelerator":"K"})", Kind::Reject,
         R"({"field":"qualquer","kind":"noModifier","message":"Use pelo menos Ctrl, Alt ou ⌘ junto com a tecla."})"},
    });
}

TEST(CommandRepliesTest, ArgumentErrors)
{
    // Argument errors reply as a JSON string, so each expected text is wrapped in double quotes.
    const auto error = [](const char* text) { return std::string("\"") + text + "\""; };
    // The strict parser refuses a repeated key. Its error is passed through argument_error, so the
    // expected text matches whatever the parser reports.
    const std::string repeated_key = R"({"enabled":true,"enabled":false})";
    // Messages name the key and the command, then give the reason. A wrong number is quoted with
    // its value, while a string or null is named only by kind, and an accessories element is named
    // by its index. When field and accelerator are both wrong only field is reported, so field is
    // checked first.
    expect_replies({
        {"set_chasing", R"({"enabled":1})", Kind::Reject,
         error("argumento `enabled` inválido no comando `set_chasing`: esperava true ou false, recebeu o número 1")},
        {"set_chasing", R"({"enabled":"true"})", Kind::Reject,
         error("argumento `enabled` inválido no comando `set_chasing`: esperava true ou false, recebeu uma string")},
        {"set_chasing", R"({"enabled":null})", Kind::Reject,
         error("argumento `enabled` inválido no comando `set_chasing`: esperava true ou false, recebeu null")},
        {"set_chasing", "{}", Kind::Reject,
         error("argumento `enabled` inválido no comando `set_chasing`: a chave está faltando")},
        {"set_free_roam", "[true]", Kind::Reject,
         error("argumento `enabled` inválido no comando `set_free_roam`: os argumentos não são um objeto")},
        {"set_free_roam", repeated_key, Kind::Reject,
         argument_error("set_free_roam", "enabled", json::parse_json_strict(repeated_key).error())},
        {"pause_shortcuts", R"({"paused":0})", Kind::Reject,
         error("argumento `paused` inválido no comando `pause_shortcuts`: esperava true ou false, recebeu o número 0")},
        {"set_drag_enabled", R"({"enabled":"sim"})", Kind::Reject,
         error("argumento `enabled` inválido no comando `set_drag_enabled`: esperava true ou false, recebeu uma string")},
        {"set_color", R"({"color":5})", Kind::Reject,
         error("argumento `color` inválido no comando `set_color`: esperava uma string, recebeu o número 5")},
        {"set_accessories", R"({"accessories":["coroa",1]})", Kind::Reject,
         error("argumento `accessories` inválido no comando `set_accessories`: elemento 1: esperava uma string, "
               "recebeu o número 1")},
        {"set_accessories", R"({"accessories":"coroa"})", Kind::Reject,
         error("argumento `accessories` inválido no comando `set_accessories`: esperava uma lista de strings, "
               "recebeu uma string")},
        {"validate_shortcut", R"({"accelerator":"Alt+K"})", Kind::Reject,
         error("argumento `field` inválido no comando `validate_shortcut`: a chave está faltando")},
        {"validate_shortcut", R"({"field":1,"accelerator":2})", Kind::Reject,
         error("argumento `field` inválido no comando `validate_shortcut`: esperava uma string, recebeu o número 1")},
        {"validate_shortcut", R"({"field":"x","accelerator":2})", Kind::Reject,
         error("argumento `accelerator` inválido no comando `validate_shortcut`: esperava uma string, recebeu o "
               "número 2")},
        {"set_mood", R"({"mood":"Feliz"})", Kind::Reject, reader_refusal("set_mood", "mood", R"({"mood":"Feliz"})")},
        {"update_shortcuts", R"({"shortcuts":{"toggleChase":"Alt+K"}})", Kind::Reject,
         reader_refusal("update_shortcuts", "shortcuts", R"({"shortcuts":{"toggleChase":"Alt+K"}})")},
    });
}

TEST(CommandRepliesTest, ArgumentErrorsNameKeyCommandAndReason)
{
    // argument_error takes the command, key and reason, and puts the key first in the text.
    const std::string text = argument_error("set_mood", "mood", "esperava o nome de um humor, recebeu uma string");
    EXPECT_EQ(text, R"("argumento `mood` inválido no comando `set_mood`: esperava o nome de um humor, recebeu uma string")");
    // The reader's reason for a mood of the wrong case names it.
    const std::string refusal = reader_refusal("set_mood", "mood", R"({"mood":"Feliz"})");
    // Only the prefix is fixed; the rest comes from the reader, and it must at least quote the
    // rejected value.
    EXPECT_TRUE(refusal.starts_with(R"("argumento `mood` inválido no comando `set_mood`: )")) << refusal;
    EXPECT_NE(refusal.find("Feliz"), std::string::npos) << refusal;
}

} // namespace
} // namespace lumbo
