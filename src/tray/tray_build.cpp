/*
 * Builds the tray's menu and icon in one pass. create_entries asks the tray facility for every
 * entry and stops at the first refusal, menu_order arranges the entries, and build_tray wraps the
 * menu in an icon whose callback holds the App only weakly. The check items' handles go into
 * AppState once the menu exists, so the closing refresh_tray finds them and sets the marks and the
 * chase text. A refused step returns its error text and skips every step after it.
 */
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actions/app_state_of.h"
#include "model/mood.h"
#include "platform/tray_host.h"
#include "tray/tray_menu.h"
#include "tray/tray_refresh.h"

namespace lumbo {

namespace {

struct MoodEntry {
    Mood mood;
    const char* text;
};

// One entry per mood, in the order the Humor submenu shows them; the index also picks the slot in
// TrayHandles::mood_items.
constexpr std::array<MoodEntry, mood_count> mood_entries{{
    {Mood::Feliz, "Feliz"},
    {Mood::Raiva, "Com raiva"},
    {Mood::Triste, "Triste"},
    {Mood::Sozinho, "Sozinho"},
    {Mood::Sono, "Com sono"},
}};

// The entries, created in the order the tray facility is asked for them.
struct TrayEntries {
    TrayHandles handles;
    std::shared_ptr<platform::Submenu> moods;
    std::shared_ptr<platform::MenuItem> release;
    std::shared_ptr<platform::MenuItem> settings;
    std::shared_ptr<platform::MenuItem> quit;
    std::shared_ptr<platform::Separator> separator;
};

// Asks the tray facility for one entry after another until the first
// refusal; later entries are then not asked for.
class EntryMaker {
public:
    // Returns the created value, or a default-constructed one (an empty shared_ptr here) once this
    // call or an earlier one was refused; after a refusal, create is not called at all.
    template <typename Create>
    auto make(Create create) -> typename decltype(create())::value_type
    {
        if (refusal_) {
            return {};
        }
        auto created = create();
        if (!created) {
            // Only the first refusal is kept, since later calls return before reaching this line.
            refusal_ = std::move(created.error());
            return {};
        }
        return std::move(*created);
    }

    const std::optional<std::string>& refusal() const { return refusal_; }

private:
    std::optional<std::string> refusal_;
};

Expected<TrayEntries, std::string> create_entries(platform::TrayHost& tray, const std::string& chase_text)
{
    TrayEntries entries;
    EntryMaker maker;
    // Creation order differs from menu order: the separator is asked for last, but menu_order
    // places it between release and settings.
    entries.handles.chase_item = maker.make([&] { return tray.create_check_item("chase", chase_text, false); });
    entries.handles.roam_item =
        maker.make([&] { return tray.create_check_item("roam", "Passear pela tela toda", false); });
    std::vector<platform::MenuEntry> mood_items;
    for (std::size_t index = 0; index < mood_entries.size(); ++index) {
        const auto& entry = mood_entries[index];
        const std::string id = "mood:" + std::string(mood_name(entry.mood));
        // id and entry are captured by reference, which holds because make calls the lambda before
        // it returns.
        auto item = maker.make([&] { return tray.create_check_item(id, entry.text, false); });
        // The handle is copied into the slot before the move below leaves item empty.
        entries.handles.mood_items[index] = {entry.mood, item};
        mood_items.emplace_back(std::move(item));
    }
    // The submenu carries no id of the program's: choosing it does nothing.
    entries.moods = maker.make([&] { return tray.create_submenu("", "Humor", mood_items); });
    entries.handles.drag_item = maker.make([&] { return tray.create_check_item("drag", "Arrastar o mouse", false); });
    entries.release = maker.make([&] { return tray.create_item("release", "Soltar o mouse agora"); });
    entries.settings = maker.make([&] { return tray.create_item("settings", "Configurações…"); });
    entries.quit = maker.make([&] { return tray.create_item("quit", "Sair"); });
    entries.separator = maker.make([&] { return tray.create_separator(); });
    // A refusal anywhere drops every entry made so far, so the caller never gets a partly built
    // set.
    if (maker.refusal()) {
        return unexpected(*maker.refusal());
    }
    return entries;
}

std::vector<platform::MenuEntry> menu_order(const TrayEntries& entries)
{
    return {
        entries.handles.chase_item, entries.handles.roam_item, entries.moods,    entries.handles.drag_item,
        entries.release,            entries.separator,         entries.settings, entries.quit,
    };
}

} // namespace

Expected<void, std::string> build_tray(const AppHandle& app, std::span<const std::uint8_t> icon_png)
{
    AppState& state = app_state_of(app);
    const auto& tray = app->platform().tray;
    LUMBO_CHECK(tray != nullptr, "the tray facility is part of the platform");

    auto entries = create_entries(*tray, chase_menu_label(app));
    if (!entries) {
        return unexpected(std::move(entries.error()));
    }
    auto menu = tray->create_menu(menu_order(*entries));
    if (!menu) {
        return unexpected(std::move(menu.error()));
    }
    // The handles are stored only after the menu is built; until then refresh_tray returns without
    // changing anything.
    state.tray_handles.store(entries->handles);

    // The span is copied into a vector, the form decode_png takes.
    auto image = tray->decode_png(std::vector<std::uint8_t>(icon_png.begin(), icon_png.end()));
    if (!image) {
        return unexpected(std::move(image.error()));
    }
    platform::TrayIconOptions options;
    options.id = "main";
    options.image = std::move(*image);
    options.template_image = true;
    options.tooltip = "Lumbo";
    options.menu = std::move(*menu);
    options.menu_on_left_click = true;
    // The shell keeps the icon, and the icon its callback, for as long as
    // the App lives: a strong handle here would keep the App alive forever.
    options.on_menu_event = [weak_app = std::weak_ptr<App>(app)](const std::string& item_id) {
        // If the App is already gone, the choice is dropped.
        if (const AppHandle live_app = weak_app.lock()) {
            on_tray_menu_event(live_app, item_id);
        }
    };
    if (auto created = tray->create_tray_icon(std::move(options)); !created) {
        return unexpected(std::move(created.error()));
    }

    refresh_tray(app);
    return {};
}

} // namespace lumbo
