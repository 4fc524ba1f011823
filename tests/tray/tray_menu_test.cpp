/*
 * Tests tray construction and the handling of menu choices against AppFixture's fake platform.
 * build_on_ui_thread runs build_tray on the fake UI thread. The build tests then read back several
 * things: which entries the fake tray host was asked to create and in what order, the menu tree
 * rendered as text by describe, the icon's settings, the handles stored in AppState, and the marks
 * set by the build's refresh. Failure cases make the fake host refuse one request and check that
 * the build stops there. TrayChoice builds a tray first, then drives the icon's menu callback or
 * handle_tray_menu and checks what was sent, saved, emitted or opened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "model/config.h"
#include "shortcuts/accelerator.h"
#include "shortcuts/registration.h"
#include "tray/app_fixture.h"
#include "tray/tray_menu.h"

namespace lumbo {
namespace {

using testing::AppFixture;

// A real 3 x 2 RGBA image.
const std::vector<std::uint8_t> icon_png = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66, 0x1a, 0x00,
    0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x60, 0xf8, 0x8f, 0x84, 0x11,
    0x1c, 0x00, 0x44, 0xd5, 0x05, 0xfb, 0x7f, 0x0a, 0x70, 0x91, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e,
    0x44, 0xae, 0x42, 0x60, 0x82};

// Listed in the order of Mood values 0 to 4, because the handle check below pairs index i with
// static_cast<Mood>(i).
const std::vector<std::string> mood_ids = {"mood:feliz", "mood:raiva", "mood:triste", "mood:sozinho", "mood:sono"};

// Builds the tray on the UI thread, as set-up does.
Expected<void, std::string> build_on_ui_thread(AppFixture& fixture, const std::vector<std::uint8_t>& png = icon_png)
{
    // Filled by the job on the UI thread; run_until_idle then drains any work the build left
    // queued, such as its refresh.
    Expected<void, std::string> result;
    fixture.ui_thread->run_and_wait([&] { result = build_tray(fixture.app, png); });
    fixture.ui_thread->run_until_idle();
    return result;
}

// Renders an entry for comparison. Items show their kind, id and text; submenus show their inner
// entries recursively, each followed by ';'; any other alternative shows as "separator". The
// static_casts rely on the fake tray having created every entry.
std::string describe(const platform::MenuEntry& entry)
{
    if (const auto* item = std::get_if<std::shared_ptr<platform::MenuItem>>(&entry)) {
        const auto& fake_item = static_cast<const fake::FakeMenuItem&>(**item);
        return std::string(fake_item.kind() == fake::FakeMenuItem::Kind::Check ? "check " : "item ") +
               fake_item.id() + " " + fake_item.text();
    }
    if (const auto* submenu = std::get_if<std::shared_ptr<platform::Submenu>>(&entry)) {
        const auto& fake_submenu = static_cast<const fake::FakeSubmenu&>(**submenu);
        std::string text = "submenu '" + fake_submenu.id + "' " + fake_submenu.text + " [";
        for (const auto& inner : fake_submenu.entries) {
            text += describe(inner) + ";";
        }
        return text + "]";
    }
    return "separator";
}

TEST(BuildTray, CreatesTheEightEntriesTheIconAndShowsTheLoadedState)
{
    Config config = default_config();
    config.mood = Mood::Sono;
    config.free_roam = true;
    AppFixture fixture(config);
    register_shortcuts_from_config(fixture.app);
    ASSERT_TRUE(build_on_ui_thread(fixture));

    // Requests are listed in order: the mood items come before their submenu, and the separator is
    // requested last even though it sits between release and settings in the menu.
    EXPECT_EQ(fixture.tray->created(),
              (std::vector<std::string>{"chase", "roam", "mood:feliz", "mood:raiva", "mood:triste", "mood:sozinho",
                                        "mood:sono", "submenu:Humor", "drag", "release", "settings", "quit",
                                        "separator"}));
    std::vector<std::string> menu;
    for (const auto& entry : fixture.tray->menu()->entries) {
        menu.push_back(describe(entry));
    }
    // The chase text carries the shortcut from default_config, and the Humor submenu renders with
    // an empty id.
    EXPECT_EQ(menu, (std::vector<std::string>{
                        "check chase Perseguir o cursor  (⇧⌘D)",
                        "check roam Passear pela tela toda",
                        "submenu '' Humor [check mood:feliz Feliz;check mood:raiva Com raiva;check mood:triste "
                        "Triste;check mood:sozinho Sozinho;check mood:sono Com sono;]",
                        "check drag Arrastar o mouse",
                        "item release Soltar o mouse agora",
                        "separator",
                        "item settings Configurações…",
                        "item quit Sair",
                    }));

    const auto icon = fixture.tray->icon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->id, "main");
    EXPECT_EQ(icon->image.width, 3U);
    EXPECT_EQ(icon->image.height, 2U);
    EXPECT_TRUE(icon->template_image);
    EXPECT_EQ(icon->tooltip, "Lumbo");
    // The icon shares the menu object just inspected, opens it on a left click and has a menu
    // callback set.
    EXPECT_EQ(icon->menu, fixture.tray->menu());
    EXPECT_TRUE(icon->menu_on_left_click);
    EXPECT_TRUE(icon->on_menu_event);

    // The stored handles must be the very items the tray created, with each mood paired with its
    // Mood value in order.
    const auto handles = fixture.state->tray_handles.copy();
    ASSERT_TRUE(handles);
    EXPECT_EQ(handles->chase_item, fixture.tray->item("chase"));
    EXPECT_EQ(handles->roam_item, fixture.tray->item("roam"));
    EXPECT_EQ(handles->drag_item, fixture.tray->item("drag"));
    for (std::size_t index = 0; index < mood_ids.size(); ++index) {
        EXPECT_EQ(handles->mood_items[index].first, static_cast<Mood>(index));
        EXPECT_EQ(handles->mood_items[index].second, fixture.tray->item(mood_ids[index]));
    }

    // The one refresh of the build: the saved mood and roaming, chase and
    // drag off as in the initial view.
    EXPECT_TRUE(fixture.tray->item("mood:sono")->checked());
    EXPECT_TRUE(fixture.tray->item("roam")->checked());
    EXPECT_FALSE(fixture.tray->item("chase")->checked());
    EXPECT_FALSE(fixture.tray->item("drag")->checked());
    EXPECT_FALSE(fixture.tray->item("mood:feliz")->checked());
}

TEST(BuildTray, AFailedRegistrationShowsInTheFirstChaseText)
{
    AppFixture fixture;
    // The fake hot-key facility reports this accelerator as taken, so registration fails and the
    // chase label is built in its warning form from the start.
    fixture.shortcuts->hold_elsewhere(parse_accelerator("CommandOrControl+Shift+D")->id, "ocupada");
    register_shortcuts_from_config(fixture.app);
    ASSERT_TRUE(build_on_ui_thread(fixture));
    EXPECT_EQ(fixture.tray->item("chase")->text(), "Perseguir o cursor  ⚠ (⇧⌘D indisponível)");
}

TEST(BuildTray, ARefusalOrAnUndecodableIconFailsTheBuild)
{
    // menu_made says whether a menu object exists after the failure. Item, submenu, separator and
    // menu refusals stop before any menu is made, while an icon refusal or a bad PNG fails after
    // the menu exists.
    struct Case {
        const char* name;
        std::function<void(fake::FakeTrayHost&)> refuse;
        std::vector<std::uint8_t> png;
        bool menu_made;
    };
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    const Case cases[] = {
        {"chase item", [](auto& tray) { tray.refuse("chase"); }, icon_png, false},
        {"a mood item", [](auto& tray) { tray.refuse("mood:triste"); }, icon_png, false},
        {"the submenu", [](auto& tray) { tray.refuse("Humor"); }, icon_png, false},
        {"the separator", [](auto& tray) { tray.refuse("separator"); }, icon_png, false},
        {"the menu", [](auto& tray) { tray.refuse_menu(); }, icon_png, false},
        {"the icon", [](auto& tray) { tray.refuse_icon(); }, icon_png, true},
        {"an undecodable PNG", [](auto&) {}, garbage, true},
        {"an empty PNG", [](auto&) {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture fixture;
        c.refuse(*fixture.tray);
        EXPECT_FALSE(build_on_ui_thread(fixture, c.png));
        // In no failing case is an icon installed.
        EXPECT_FALSE(fixture.tray->icon());
        EXPECT_EQ(fixture.tray->menu() != nullptr, c.menu_made);
    }

    // Nothing is asked for after the first refusal.
    AppFixture fixture;
    fixture.tray->refuse("mood:raiva");
    EXPECT_EQ(build_on_ui_thread(fixture).error(), "item mood:raiva refused");
    EXPECT_EQ(fixture.tray->created(), (std::vector<std::string>{"chase", "roam", "mood:feliz", "mood:raiva"}));
}

TEST(BuildTray, TheIconDoesNotKeepTheAppAlive)
{
    // Held by unique_ptr so the fixture can be destroyed while a copy of the tray pointer keeps
    // the fake host and its icon callback alive.
    auto fixture = std::make_unique<AppFixture>();
    ASSERT_TRUE(build_on_ui_thread(*fixture));
    const std::weak_ptr<App> weak_app = fixture->app;
    const auto tray = fixture->tray;
    fixture.reset();
    // The App expires although the icon and its callback live on, so the callback holds no owning
    // reference to the App.
    EXPECT_TRUE(weak_app.expired());
    // A late callback of the shell then finds no App and does nothing.
    tray->icon()->on_menu_event("release");
}

class TrayChoice : public ::testing::Test {
protected:
    // Every choice test starts from a built tray with the build's own sends and page events thrown
    // away, so later checks see only what the choice caused.
    TrayChoice()
    {
        EXPECT_TRUE(build_on_ui_thread(fixture));
        (void)fixture.sent();
        fixture.events->clear();
    }

    // Chooses an item as the tray would and waits for the choice's trailing
    // refresh to reach the menu.
    void choose_from_the_menu(const std::string& id)
    {
        // The chase item's count of check changes serves as the marker. Every choice, even an id
        // that does nothing else, ends with a refresh that rewrites the chase mark, so one more
        // change shows the choice has finished.
        const auto chase = fixture.tray->item("chase");
        const int refreshes_before = chase->check_changes();
        fixture.ui_thread->run_and_wait([&] { fixture.tray->icon()->on_menu_event(id); });
        // Bounded at 20 seconds so that a missing refresh fails the test instead of hanging it.
        ASSERT_TRUE(chase->wait_for_check_changes(refreshes_before + 1, std::chrono::seconds(20)));
        fixture.ui_thread->run_until_idle();
    }

    AppFixture fixture;
};

TEST_F(TrayChoice, AMoodItemSetsSavesAndMarksOnlyThatMood)
{
    // The choice updates the in-memory config, writes it to the fixture's settings file, marks
    // only the chosen mood and sends exactly one SetMood.
    choose_from_the_menu("mood:raiva");
    EXPECT_EQ(fixture.state->app_config.copy().mood, Mood::Raiva);
    const auto file = fixture.settings_file_text();
    ASSERT_TRUE(file);
    EXPECT_EQ(config_from_json_text(*file)->mood, Mood::Raiva);
    for (const auto& id : mood_ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(fixture.tray->item(id)->checked(), id == "mood:raiva");
    }
    const auto sent = fixture.sent();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(std::get<sim::SetMood>(sent[0]).mood, Mood::Raiva);
}

// All cases share one fixture, so state carries over. roam switches free_roam from off to on,
// which is why it skips the unchanged-config check and why the final checks expect roaming on.
TEST_F(TrayChoice, EachIdDoesItsOneThing)
{
    struct Case {
        const char* id;
        std::function<void(const std::vector<SimCommand>&)> check_sent;
    };
    const auto nothing = [](const std::vector<SimCommand>& sent) { EXPECT_TRUE(sent.empty()); };
    // Ids must match exactly: a change of case, a trailing space, a bare prefix, an empty id or an
    // unknown id sends nothing, changes no config and emits no page event.
    const Case cases[] = {
        {"release", [](const auto& sent) {
             ASSERT_EQ(sent.size(), 1U);
             EXPECT_TRUE(std::holds_alternative<sim::ReleaseMouse>(sent[0]));
         }},
        {"chase", [](const auto& sent) {
             ASSERT_EQ(sent.size(), 1U);
             EXPECT_TRUE(std::get<sim::SetChasing>(sent[0]).on);
         }},
        {"roam", [](const auto& sent) {
             ASSERT_EQ(sent.size(), 1U);
             EXPECT_TRUE(std::get<sim::SetFreeRoam>(sent[0]).on);
         }},
        {"mood:Feliz", nothing},
        {"mood:feliz ", nothing},
        {"mood:", nothing},
        {"Roam", nothing},
        {"outro-menu", nothing},
        {"", nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const Config before = fixture.state->app_config.copy();
        fixture.events->clear();
        choose_from_the_menu(c.id);
        c.check_sent(fixture.sent());
        if (std::string(c.id) != "roam") {
            EXPECT_EQ(fixture.state->app_config.copy(), before);
            EXPECT_TRUE(fixture.events->names().empty());
        }
    }
    EXPECT_TRUE(fixture.state->app_config.copy().free_roam);
    EXPECT_TRUE(fixture.tray->item("roam")->checked());
}

TEST_F(TrayChoice, DragWhileTrustedOnlyAsksTheSimulation)
{
    // With trust granted, drag only sends SetDragEnabled and makes no change of its own to the
    // tray; nothing in this test changes the duck view.
    fixture.accessibility->set_trusted(true);
    handle_tray_menu(fixture.app, "drag");
    const auto sent = fixture.sent();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_TRUE(std::get<sim::SetDragEnabled>(sent[0]).on);
    fixture.ui_thread->run_until_idle();
    // The mark follows the published view, which has not changed yet.
    EXPECT_FALSE(fixture.tray->item("drag")->checked());
}

TEST_F(TrayChoice, DragWithoutTrustOpensTheSettingsAtAccessibilityAndStaysUnmarked)
{
    // With trust left unset, drag sends nothing. Instead it opens the settings window at its
    // accessibility section, emits one accessibility:changed event and records
    // accessibility_explained in the config.
    handle_tray_menu(fixture.app, "drag");
    fixture.ui_thread->run_until_idle();

    EXPECT_TRUE(fixture.sent().empty());
    const auto created = fixture.windows->created();
    ASSERT_EQ(created.size(), 1U);
    EXPECT_EQ(created[0]->options().label, "settings");
    EXPECT_EQ(created[0]->options().page, "settings.html?section=accessibility");
    EXPECT_EQ(fixture.events->names(), std::vector<std::string>{"accessibility:changed"});
    EXPECT_TRUE(fixture.state->app_config.copy().accessibility_explained);
    EXPECT_FALSE(fixture.tray->item("drag")->checked());
}

TEST_F(TrayChoice, SettingsOpensTheWindowWithoutASection)
{
    // Unlike the drag path, this opens the settings page with no query string.
    handle_tray_menu(fixture.app, "settings");
    const auto created = fixture.windows->created();
    ASSERT_EQ(created.size(), 1U);
    EXPECT_EQ(created[0]->options().page, "settings.html");
    EXPECT_TRUE(fixture.sent().empty());
}

TEST_F(TrayChoice, QuitSendsShutdownAndExitsWithZero)
{
    // Quit both tells the simulation to shut down and ends the UI thread with status 0.
    handle_tray_menu(fixture.app, "quit");
    const auto sent = fixture.sent();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_TRUE(std::holds_alternative<sim::Shutdown>(sent[0]));
    EXPECT_TRUE(fixture.ui_thread->exited());
    EXPECT_EQ(fixture.ui_thread->exit_status(), 0);
}

} // namespace
} // namespace lumbo
