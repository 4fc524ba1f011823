/*
 * Keeps the platform's global shortcut registrations, AppState's registered pair and the
 * per-shortcut status texts in step with the Config's accelerator texts and the paused flag.
 * register_text validates and registers one text, turning any refusal into a status message.
 * swap_registrations withdraws the old pair, registers the new one and restores the old pair if
 * either registration is refused. store_pair validates, swaps, records the pair, clears the
 * statuses, then saves the Config, emits and refreshes the tray; change_paused unregisters
 * everything or re-registers from the Config. The public entry points route store_pair and
 * change_paused through shortcut_changes, running them in place off the UI thread and posting them
 * on it.
 */
#include "shortcuts/registration.h"

#include <optional>
#include <string>
#include <utility>

#include "actions/app_state_of.h"
#include "actions/notifications.h"
#include "platform/global_shortcuts.h"
#include "platform/ui_thread.h"
#include "shortcuts/accelerator.h"
#include "tray/tray_refresh.h"

namespace lumbo {

namespace {

// Field tags handed to validate_accelerator and to every error, so a caller can tell which of the
// two shortcuts failed.
constexpr const char* toggle_chase_field = "toggleChase";
constexpr const char* cycle_mood_field = "cycleMood";

// One shortcut's outcome: what its slot holds and why it is not active.
struct SlotOutcome {
    // Set only when the facility accepted the shortcut; status is then empty, and the reverse on
    // failure.
    std::optional<ParsedShortcut> registered;
    // The user-facing message: the validation error's text, or one built from the accelerator's
    // glyphs and the facility's error.
    std::optional<std::string> status;
};

// Every caller gets a reference; LUMBO_CHECK guards the null case instead of returning an empty
// value.
platform::GlobalShortcuts& facility_of(const AppHandle& app)
{
    const auto& facility = app->platform().global_shortcuts;
    LUMBO_CHECK(facility != nullptr, "the global shortcut facility is part of the platform");
    return *facility;
}

// Validation runs first, so a text that does not parse never reaches the facility; exactly one of
// the two outcome fields is filled.
SlotOutcome register_text(platform::GlobalShortcuts& facility, std::string_view field, const std::string& text)
{
    const auto parsed = validate_accelerator(field, text);
    if (!parsed) {
        return {std::nullopt, parsed.error().message};
    }
    const auto registered = facility.register_shortcut(*parsed);
    if (!registered) {
        return {std::nullopt, "Não consegui registrar " + accelerator_glyphs(text) + ": " + registered.error() +
                                  ". Outro app pode estar usando."};
    }
    return {*parsed, std::nullopt};
}

// The facility's result is discarded: restoring an old shortcut is best effort, and an empty slot
// is skipped.
void register_again(platform::GlobalShortcuts& facility, const std::optional<ParsedShortcut>& slot)
{
    if (slot) {
        (void)facility.register_shortcut(*slot);
    }
}

void unregister_slot(platform::GlobalShortcuts& facility, const std::optional<ParsedShortcut>& slot)
{
    if (slot) {
        (void)facility.unregister_shortcut(*slot);
    }
}

// The facility's own error text is embedded in the message, and the error is tagged with the
// failing field.
ShortcutError in_use_error(const char* field, const std::string& facility_error)
{
    return make_shortcut_error(field, ShortcutErrorKind::InUse,
                               "Essa combinação não está disponível (" + facility_error +
                                   "). Outro app pode estar usando.");
}

// Registers the new pair, toggleChase first. On a refusal the pair this call
// registered is withdrawn and the old one put back, and the error answered.
Expected<void, ShortcutError> swap_registrations(platform::GlobalShortcuts& facility,
                                                 const RegisteredShortcuts& old_pair,
                                                 const ParsedShortcut& toggle_chase,
                                                 const ParsedShortcut& cycle_mood)
{
    // Both old registrations go before any new one is tried, so roll_back must put both back
    // whichever registration fails.
    unregister_slot(facility, old_pair.toggle_chase);
    unregister_slot(facility, old_pair.cycle_mood);

    // registered_here is what this call already registered: nothing when toggleChase is refused,
    // the new toggleChase when cycleMood is refused, so a half-registered new pair never survives
    // a rollback.
    const auto roll_back = [&](const char* field, const std::string& facility_error,
                               const std::optional<ParsedShortcut>& registered_here) {
        unregister_slot(facility, registered_here);
        register_again(facility, old_pair.toggle_chase);
        register_again(facility, old_pair.cycle_mood);
        return unexpected(in_use_error(field, facility_error));
    };
    if (const auto registered = facility.register_shortcut(toggle_chase); !registered) {
        return roll_back(toggle_chase_field, registered.error(), std::nullopt);
    }
    if (const auto registered = facility.register_shortcut(cycle_mood); !registered) {
        return roll_back(cycle_mood_field, registered.error(), toggle_chase);
    }
    // Only the facility has changed here; store_pair records the new pair in AppState afterwards.
    return {};
}

// Without a ui_thread object this answers false, so callers treat the current thread as a worker.
bool on_ui_thread(const AppHandle& app)
{
    const auto& ui_thread = app->platform().ui_thread;
    return ui_thread != nullptr && ui_thread->is_ui_thread();
}

// Both texts are validated and checked against each other before anything is registered or stored,
// so an invalid pair changes nothing.
Expected<void, ShortcutError> store_pair(const AppHandle& app, const ShortcutsConfig& pair)
{
    AppState& state = app_state_of(app);
    const auto toggle_chase = validate_accelerator(toggle_chase_field, pair.toggle_chase);
    if (!toggle_chase) {
        return unexpected(toggle_chase.error());
    }
    const auto cycle_mood = validate_accelerator(cycle_mood_field, pair.cycle_mood);
    if (!cycle_mood) {
        return unexpected(cycle_mood.error());
    }
    // Equal ids mean both actions would share one combination; the error is tagged with the
    // cycleMood field.
    if (toggle_chase->id == cycle_mood->id) {
        return unexpected(make_shortcut_error(cycle_mood_field, ShortcutErrorKind::Duplicate,
                                              "As duas ações não podem usar a mesma combinação."));
    }

    // While paused only the texts are stored; resuming registers them.
    if (!state.shortcuts_paused.load()) {
        auto& facility = facility_of(app);
        // A copy is taken so that no lock is held while the facility is called.
        const RegisteredShortcuts old_pair = state.registered_shortcuts.copy();
        // A refusal returns before the Config is touched, so the saved texts stay the old ones.
        if (auto swapped = swap_registrations(facility, old_pair, *toggle_chase, *cycle_mood); !swapped) {
            return swapped;
        }
        // The one sanctioned nesting: registered pair, then status texts.
        state.registered_shortcuts.with_locked([&](RegisteredShortcuts& slots) {
            // Both slots were registered, so both status texts are cleared inside the same lock.
            slots = RegisteredShortcuts{*toggle_chase, *cycle_mood};
            state.shortcut_status.store(ShortcutStatus{});
        });
    }

    // The Config is saved while still locked, so the file matches the stored pair; it is stored
    // even while paused, and resuming registers it.
    state.app_config.with_locked([&](Config& config) {
        config.shortcuts = pair;
        save_config(app, config);
    });
    // Announced only after the Config lock is released.
    emit_settings_changed(app);
    refresh_tray(app);
    return {};
}

void change_paused(const AppHandle& app, bool paused, const PauseStands& pause_stands)
{
    // pause_stands is asked only for a pause and only when given; a null function lets the pause
    // proceed.
    if (paused && pause_stands && !pause_stands()) {
        return;
    }
    AppState& state = app_state_of(app);
    // exchange returns the previous flag, so pausing twice does nothing the second time: no
    // facility call, no emit, no tray refresh.
    if (state.shortcuts_paused.exchange(paused) == paused) {
        return;
    }
    if (paused) {
        (void)facility_of(app).unregister_all();
        state.registered_shortcuts.store(RegisteredShortcuts{});
    } else {
        // Resuming re-reads the Config's texts, so a pair stored while paused is registered here.
        register_shortcuts_from_config(app);
    }
    emit_settings_changed(app);
    refresh_tray(app);
}

} // namespace

void register_shortcuts_from_config(const AppHandle& app)
{
    AppState& state = app_state_of(app);
    auto& facility = facility_of(app);
    // The texts are copied out under the lock and used after it is released, since the facility
    // must be called with no lock held.
    const ShortcutsConfig texts = state.app_config.with_locked([](const Config& config) { return config.shortcuts; });

    (void)facility.unregister_all();
    const SlotOutcome toggle_chase = register_text(facility, toggle_chase_field, texts.toggle_chase);
    // The two texts are registered independently: a refused toggleChase does not stop cycleMood
    // being tried.
    const SlotOutcome cycle_mood = register_text(facility, cycle_mood_field, texts.cycle_mood);

    // Slots and statuses are stored separately, each refused shortcut leaving an empty slot and a
    // message.
    state.registered_shortcuts.store(RegisteredShortcuts{toggle_chase.registered, cycle_mood.registered});
    state.shortcut_status.store(ShortcutStatus{toggle_chase.status, cycle_mood.status});
}

Expected<void, ShortcutError> apply_shortcuts(const AppHandle& app, const ShortcutsConfig& pair)
{
    // run waits for a change under way, which the UI thread must never do.
    LUMBO_CHECK(!on_ui_thread(app), "a pair is stored off the UI thread, which waits for no change under way");
    Expected<void, ShortcutError> result;
    // result is written by reference inside run, so it is read only after run has returned with
    // the change done.
    app_state_of(app).shortcut_changes.run([&] { result = store_pair(app, pair); });
    return result;
}

void set_shortcuts_paused(const AppHandle& app, bool paused, PauseStands pause_stands)
{
    auto& changes = app_state_of(app).shortcut_changes;
    // app is captured by value and pause_stands moved in, so a posted change stays valid after
    // this call returns.
    auto change = [app, paused, pause_stands = std::move(pause_stands)] { change_paused(app, paused, pause_stands); };
    // The settings window's close resumes on the UI thread, which must not
    // wait for a change under way on a worker: it only hands its change in.
    if (on_ui_thread(app)) {
        changes.post(std::move(change));
    } else {
        changes.run(std::move(change));
    }
}

} // namespace lumbo
