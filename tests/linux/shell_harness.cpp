/*
 * Scaffolding for shell tests: a thread-safe store for what pages report, a table of probe pages
 * served under a content policy, the setup and hooks that wire those pages to a shell, and helpers
 * to run the loop and to wait for conditions. A page calls "report" through the bridge;
 * probe_hooks hands that call to take_report, and Reports wakes any test thread waiting on that
 * name. drive runs the loop on the calling thread and the test body on another, ending the loop
 * when the body returns.
 */
#include "shell_harness.h"

#include <thread>
#include <utility>

#include "platform/linux/gtk_ui_thread.h"
#include "platform/page_events.h"
#include "platform/task_runner.h"

namespace lumbo::linux_test {

using platform::linux_x11::ShellSetup;
using platform::linux_x11::WindowPlan;

// The store is a multimap, so reports with the same name are all kept.
void Reports::record(const std::string& name, nlohmann::json value)
{
    {
        std::lock_guard lock(mutex_);
        reports_.emplace(name, std::move(value));
    }
    // Notifying after the lock is released keeps a woken waiter from blocking on the mutex at
    // once.
    changed_.notify_all();
}

std::optional<nlohmann::json> Reports::wait_for(const std::string& name, std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    // The predicate is checked before any wait, so a report already recorded returns at once, and
    // spurious wake-ups go back to waiting. A false result means the limit passed with no such
    // report.
    if (!changed_.wait_for(lock, limit, [&] { return reports_.count(name) != 0; })) {
        return std::nullopt;
    }
    return reports_.find(name)->second;
}

bool Reports::has(const std::string& name)
{
    std::lock_guard lock(mutex_);
    return reports_.count(name) != 0;
}

const std::string& allowed_inline_hash()
{
    // A CSP source expression, quotes included, that probe_setup places after script-src. The
    // probe page has two inline scripts, reporting "inline-ran" and "hashed-ran", so a test can
    // see which of them the policy lets run.
    static const std::string hash = "'sha256-D/VKhKR/fehmhWQNApBi7up9UPPi46AkSmEBYnb3vS4='";
    return hash;
}

const PageFiles& probe_pages()
{
    // Built once, on first call, with absolute-path keys. "/missing.js", which the csp case
    // fetches, has no entry and so takes the lookup's not-found path. probe.js picks its case from
    // ?case= and falls back to load for a missing or unknown name; a rejected case reports
    // "failed".
    static const PageFiles pages = {
        {"/probe.html", R"HTML(<!doctype html>
<html lang="pt-BR"><head><meta charset="utf-8"><title>probe</title>
<script>window.lumboBridge.invoke('report', { name: 'inline-ran', value: true });</script>
<script>window.lumboBridge.invoke('report', { name: 'hashed-ran', value: true });</script>
<script type="module" crossorigin src="/probe.js"></script>
<link rel="stylesheet" crossorigin href="/probe.css">
</head><body><div id="spot"></div></body></html>
)HTML"},
        {"/probe.css", "html, body { margin: 0; background: transparent; }\n"
                       "#spot { position: absolute; left: 32px; top: 32px; width: 64px; height: 64px;"
                       " background: rgb(255, 200, 0); }\n"},
        {"/probe.js", R"JS(const bridge = window.lumboBridge;
const report = (name, value) => bridge.invoke('report', { name, value });
const params = new URLSearchParams(location.search);
const cases = {
  async load() {
    await report('loaded', { path: location.pathname, search: location.search, label: params.get('label') });
  },
  async bridge() {
    const log = [];
    log.push(['echo', await bridge.invoke('echo', { n: 1, text: 'pato é' })]);
    try {
      await bridge.invoke('refuse', {});
      log.push(['refuse', 'resolved']);
    } catch (error) {
      log.push(['refuse', error]);
    }
    // A name is all of its bytes, a NUL or a lone surrogate and what follows
    // included; a bridge name with more after it is no bridge name.
    for (const name of ['nope', 'echo\u0000junk', 'echo\uD800junk', 'echo\uDC00', 'bridge:listen\uD800x']) {
      try {
        await bridge.invoke(name, {});
        log.push(['unknown', 'resolved']);
      } catch (error) {
        log.push(['unknown', error]);
      }
    }
    try {
      await bridge.invoke('plugin:global-shortcut|register', { shortcut: 'Super+D' });
      log.push(['shortcut facility', 'resolved']);
    } catch (error) {
      log.push(['shortcut facility', typeof error]);
    }
    const callback = bridge.registerCallback((record) => log.push(['event', record.event, record.payload, typeof record.id]), false);
    const id = await bridge.invoke('bridge:listen', { event: 'test:tick', target: { kind: 'Any' }, handler: callback });
    log.push(['listen', typeof id]);
    log.push(['reply', await bridge.invoke('emit_then_reply', {})]);
    bridge.unregisterListener('test:tick', id);
    await bridge.invoke('bridge:unlisten', { event: 'test:tick', eventId: id });
    log.push(['after-unlisten', await bridge.invoke('emit_then_reply', {})]);
    await report('bridge', log);
  },
  async listen() {
    const label = params.get('label');
    const callback = bridge.registerCallback((record) => report('heard-' + label, record.payload), true);
    await bridge.invoke('bridge:listen', { event: 'test:broadcast', target: { kind: 'Any' }, handler: callback });
    await report('listening-' + label, true);
  },
  async commands() {
    const label = params.get('label');
    const heard = new Set();
    const callback = bridge.registerCallback((record) => heard.add(record.event), false);
    for (const event of ['settings:changed', 'duck:look', 'duck:view']) {
      await bridge.invoke('bridge:listen', { event, target: { kind: 'Any' }, handler: callback });
    }
    const pair = { toggleChase: 'CommandOrControl+Shift+D', cycleMood: 'CommandOrControl+Shift+M' };
    const calls = [
      ['duck_ready', {}], ['get_duck_view', {}], ['get_settings_view', {}], ['get_look', {}],
      ['set_color', { color: 'azul' }], ['set_accessories', { accessories: ['coroa'] }],
      ['set_free_roam', { enabled: false }], ['reset_home', {}], ['set_mood', { mood: 'triste' }],
      ['set_chasing', { enabled: false }], ['set_drag_enabled', { enabled: false }], ['release_mouse', {}],
      ['update_shortcuts', { shortcuts: pair }], ['reset_shortcuts', {}],
      ['validate_shortcut', { field: 'toggleChase', accelerator: 'CommandOrControl+Shift+K' }],
      ['pause_shortcuts', { paused: false }], ['accessibility_status', {}], ['request_accessibility', {}],
      ['plugin:global-shortcut|register', { shortcut: 'Super+K' }], ['set_drag_enabled ', { enabled: true }],
      ['duck_ready\u0000junk', {}], ['get_duck_view\u0000', {}],
      // Reported under a key of their own: a lone surrogate has no UTF-8 form.
      ['duck_ready\uD800junk', {}, 'duck_ready+D800junk'], ['get_duck_view\uDC00', {}, 'get_duck_view+DC00'],
    ];
    const results = {};
    for (const [name, args, key = name] of calls) {
      try {
        results[key] = { answer: await bridge.invoke(name, args) };
      } catch (error) {
        results[key] = { error };
      }
    }
    await report('commands-' + label, { results, heard: [...heard].sort() });
  },
  async keys() {
    window.addEventListener('keydown', (event) => {
      if (event.code !== 'KeyK') return;
      const { key, code, metaKey, ctrlKey, shiftKey, altKey } = event;
      report('key', { key, code, metaKey, ctrlKey, shiftKey, altKey });
    });
    await report('keys-ready', true);
  },
  async drag() {
    let outcome;
    try {
      outcome = { answer: await bridge.invoke('set_drag_enabled', { enabled: true }) };
    } catch (error) {
      outcome = { error };
    }
    outcome.status = await bridge.invoke('accessibility_status', {});
    await report('drag', outcome);
  },
  async csp() {
    const outcomes = {};
    try {
      eval('1');
      outcomes.eval = 'ran';
    } catch (_) {
      outcomes.eval = 'blocked';
    }
    outcomes.missing = await fetch('/missing.js').then((answer) => 'status ' + answer.status, () => 'failed');
    outcomes.foreign = await fetch('http://127.0.0.1:9/').then(() => 'loaded', () => 'blocked');
    outcomes.style = getComputedStyle(document.getElementById('spot')).backgroundColor;
    outcomes.popup = window.open('lumbo://localhost/probe.html') === null ? 'refused' : 'opened';
    await report('csp', outcomes);
    // Leaving the page table is refused: the page stays to report.
    setTimeout(() => report('still-here', location.href), 700);
    location.href = 'http://127.0.0.1:9/elsewhere';
  },
};
(cases[params.get('case') || 'load'] || cases.load)().catch((error) => report('failed', String(error)));
)JS"},
    };
    return pages;
}

ShellSetup probe_setup(std::vector<WindowPlan> windows)
{
    ShellSetup setup;
    setup.application_id = "br.lumbo.desktop.test";
    setup.configured_windows = std::move(windows);
    // Only keys ending in ".html" get a policy. "/probe.html" gets probe_policy, then ";
    // script-src 'self' " and the hash. Scripts, styles and keys shorter than five characters get
    // none.
    setup.pages.document_policy = [](std::string_view key) -> std::optional<std::string> {
        if (key.size() < 5 || key.substr(key.size() - 5) != ".html") {
            return std::nullopt;
        }
        return std::string(probe_policy) + "; script-src 'self' " + allowed_inline_hash();
    };
    setup.pages.content_type = [](std::string_view key) -> std::string {
        // The type comes from the text after the last dot, so "/probe.js" is JavaScript and a key
        // with no dot falls to application/octet-stream.
        const auto dot = key.rfind('.');
        const auto extension = dot == std::string_view::npos ? std::string_view{} : key.substr(dot);
        if (extension == ".html") {
            return "text/html; charset=utf-8";
        }
        if (extension == ".js") {
            return "text/javascript; charset=utf-8";
        }
        return extension == ".css" ? "text/css; charset=utf-8" : "application/octet-stream";
    };
    setup.pages.lookup = [](std::string_view key) -> std::optional<std::vector<std::uint8_t>> {
        const auto& pages = probe_pages();
        const auto found = pages.find(std::string(key));
        if (found == pages.end()) {
            return std::nullopt;
        }
        // The page text is copied byte for byte; an unknown key gives no content at all rather
        // than an empty one.
        return std::vector<std::uint8_t>(found->second.begin(), found->second.end());
    };
    return setup;
}

bool take_report(Reports& reports, platform::IpcCall& call)
{
    if (call.command != "report") {
        return false;
    }
    // nlohmann::json::parse throws on malformed arguments and at() throws when "name" or "value"
    // is missing, so such a report call propagates an exception instead of returning false.
    const auto args = nlohmann::json::parse(call.args_json);
    reports.record(args.at("name").get<std::string>(), args.at("value"));
    call.reply->resolve("null");
    return true;
}

platform::ShellHooks probe_hooks(const std::shared_ptr<Reports>& reports)
{
    platform::ShellHooks hooks;
    // The lambda holds its own copy of the shared pointer, so the store lives as long as the
    // hooks, even after the test drops its copy.
    hooks.invoke_handler = [reports](const AppHandle& app, platform::IpcCall call) {
        if (take_report(*reports, call)) {
            return true;
        }
        if (call.command == "echo") {
            call.reply->resolve(call.args_json);
            return true;
        }
        if (call.command == "refuse") {
            // The rejection payload is a JSON object with field, kind and message, which the
            // bridge case logs as the caught error.
            call.reply->reject(R"({"field":"toggleChase","kind":"inUse","message":"Essa combinação não está disponível."})");
            return true;
        }
        if (call.command == "emit_then_reply") {
            // The worker emits tick 1 and then tick 2 before it resolves the reply.
            app->platform().tasks->spawn([app, reply = call.reply] {
                app->platform().page_events->emit("test:tick", "1");
                app->platform().page_events->emit("test:tick", "2");
                reply->resolve("\"done\"");
            });
            return true;
        }
        // False leaves every other command unhandled by these hooks.
        return false;
    };
    return hooks;
}

int drive(platform::linux_x11::LinuxShell& shell, const std::function<void()>& driver)
{
    auto ui = shell.roles().ui;
    // The driver is captured by reference, which holds because the thread is joined before drive
    // returns.
    std::thread side([&driver, ui] {
        driver();
        // This exit is what ends run_loop. If the driver already asked for another status, the
        // first one asked is returned, as ExitStatusIsTheFirstAsked shows.
        ui->exit(0);
    });
    const int status = shell.run_loop();
    side.join();
    return status;
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    // One last check after the deadline, so a condition that turns true during the final sleep
    // still counts, and a zero limit still checks once.
    return condition();
}

} // namespace lumbo::linux_test
