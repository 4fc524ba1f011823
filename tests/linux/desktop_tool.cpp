// Runs the real program on an Xvfb of its own, as a person would: the
// screenshots of the duck and settings windows, the speed and memory
// figures side by side with oneko, and a first launch of an installed copy
// that names its windows' class. Not a test: scripts/measure.sh and
// scripts/test.d/45-install.sh and 50-linux.sh call it.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/testing/x_probe.h"
#include "process_tree.h"
#include "x_server.h"

namespace {

using lumbo::linux_test::end_process;
using lumbo::linux_test::spawn_process;
using lumbo::linux_test::tree_cpu_ticks;
using lumbo::linux_test::tree_pss_kb;
using lumbo::linux_test::XServer;
using lumbo::platform::linux_x11::testing::XProbe;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// oneko is run from this fixed path and measured the same way, as the comparison row.
constexpr const char* oneko_path = "/usr/games/oneko";

// A throwaway home folder and the environment entries a child process is started with so that it
// uses that folder.
struct Desktop {
    std::filesystem::path home;
    std::vector<std::string> environment;
};

// Exits with status 2 if the temporary folder cannot be made, the same code the runners return
// when Xvfb fails. The runtime folder is limited to its owner, and a config is written only when
// one is given; without one, the program sees a first launch.
Desktop make_desktop(const std::string& display, const std::optional<std::string>& config_json)
{
    char folder[] = "/tmp/lumbo-desktop-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    Desktop desktop{folder, {}};
    std::filesystem::create_directories(desktop.home / "config" / "br.lumbo.desktop");
    std::filesystem::create_directories(desktop.home / "runtime");
    std::filesystem::permissions(desktop.home / "runtime", std::filesystem::perms::owner_all);
    if (config_json) {
        std::ofstream(desktop.home / "config" / "br.lumbo.desktop" / "config.json") << *config_json;
    }
    // Config and runtime point into the throwaway home, and the accessibility bridge and D-Bus
    // session are turned off.
    desktop.environment = {"DISPLAY=" + display,
                           "HOME=" + desktop.home.string(),
                           "XDG_CONFIG_HOME=" + (desktop.home / "config").string(),
                           "XDG_RUNTIME_DIR=" + (desktop.home / "runtime").string(),
                           "NO_AT_BRIDGE=1",
                           "DBUS_SESSION_BUS_ADDRESS=disabled:"};
    return desktop;
}

std::string config_with(const std::string& mood, bool first_run_done)
{
    // Every field is fixed except the mood and firstRunDone.
    return std::string("{\n  \"version\": 1,\n  \"mood\": \"") + mood +
           "\",\n  \"shortcuts\": {\n    \"toggleChase\": \"CommandOrControl+Shift+D\",\n"
           "    \"cycleMood\": \"CommandOrControl+Shift+M\"\n  },\n  \"accessibilityExplained\": false,\n"
           "  \"firstRunDone\": " +
           (first_run_done ? "true" : "false") +
           ",\n  \"color\": \"amarelo\",\n  \"accessories\": [],\n  \"freeRoam\": false,\n  \"home\": null\n}\n";
}

// The window titled `title` once it is on screen with something painted.
std::optional<unsigned long> wait_for_painted(XProbe& probe, const std::string& title, std::chrono::seconds limit)
{
    // Polls every 10 ms. A window with a depth other than 32 counts as soon as it is mapped; a
    // 32-bit-depth window must also report painted content.
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        for (const auto window : probe.windows_titled(title)) {
            const auto facts = probe.facts(window);
            if (!facts || !facts->mapped) {
                continue;
            }
            if (facts->depth != 32 || probe.painted(window)) {
                return window;
            }
        }
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

// Sums CPU ticks over the process tree and divides by the time actually elapsed, not by span: 250
// ticks at 100 ticks per second over 5 s gives 100 × 250 / 100 / 5 = 50%. If during is set, it is
// called over and over on a second thread until span ends.
double cpu_percent(pid_t root, std::chrono::milliseconds span, const std::function<void()>& during = {})
{
    const auto ticks_per_second = static_cast<double>(sysconf(_SC_CLK_TCK));
    const auto before = tree_cpu_ticks(root);
    const auto start = Clock::now();
    std::atomic<bool> done{false};
    std::thread activity;
    if (during) {
        activity = std::thread([&] {
            while (!done) {
                during();
            }
        });
    }
    std::this_thread::sleep_for(span);
    done = true;
    if (activity.joinable()) {
        activity.join();
    }
    const auto after = tree_cpu_ticks(root);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return 100.0 * static_cast<double>(after - before) / ticks_per_second / seconds;
}

// -1 marks a figure that was not measured; the ratio row turns those into 0.
struct Figures {
    std::string name;
    double first_frame_ms = -1;
    double asleep_percent = -1;
    double chasing_percent = -1;
    double pss_mb = -1;
};

Figures measure(const std::string& display, const std::string& name, const std::vector<std::string>& command,
                const std::string& title, bool is_lumbo, std::chrono::milliseconds span)
{
    Figures figures{name};
    // The duck starts in "sono" with the first run done, so no settings window opens during the
    // measurement.
    auto desktop = make_desktop(display, config_with("sono", true));
    XProbe probe(display);
    probe.move_pointer(200, 200);
    const auto start = Clock::now();
    const pid_t pid = spawn_process(command, desktop.environment, true);
    if (pid <= 0) {
        std::fprintf(stderr, "could not start %s\n", command.front().c_str());
        return figures;
    }
    // First-frame time counts from just before the spawn until the titled window is painted.
    if (wait_for_painted(probe, title, 30s)) {
        figures.first_frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    // Both fall asleep while the pointer rests ("sono" sleeps after 8 s).
    std::this_thread::sleep_until(start + 12s);
    figures.asleep_percent = cpu_percent(pid, span);
    if (is_lumbo) {
        // Out of "sono" into "feliz", then chasing on, as a user types them.
        probe.press_keys({"Super_L", "Shift_L"}, "m");
        probe.press_keys({"Super_L", "Shift_L"}, "d");
    }
    double angle = 0;
    // The pointer circles (640, 512) at radius 300, moving 0.02 rad about every 16 ms: one turn
    // takes about 314 steps, roughly 5 s.
    figures.chasing_percent = cpu_percent(pid, span, [&] {
        angle += 0.02;
        probe.move_pointer(640 + static_cast<int>(300 * std::cos(angle)), 512 + static_cast<int>(300 * std::sin(angle)));
        std::this_thread::sleep_for(16ms);
    });
    // The tree's PSS is in KiB; dividing by 1024 gives MiB.
    figures.pss_mb = static_cast<double>(tree_pss_kb(pid)) / 1024.0;
    end_process(pid);
    std::error_code ignored;
    std::filesystem::remove_all(desktop.home, ignored);
    return figures;
}

int run_measure(const std::string& lumbo, bool short_mode)
{
    XServer server({{}, true});
    if (server.display().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    // Each phase lasts 5 s in short mode and 60 s otherwise.
    const auto span = short_mode ? std::chrono::milliseconds(5s) : std::chrono::milliseconds(60s);
    std::vector<Figures> rows;
    rows.push_back(measure(server.display(), "lumbo", {lumbo}, "Lumbo", true, span));
    // oneko is found by its path as the window title.
    rows.push_back(measure(server.display(), "oneko", {oneko_path}, oneko_path, false, span));
    std::printf("%s run, %lld s per phase, whole process trees under Xvfb\n", short_mode ? "short" : "full",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(span).count()));
    std::printf("%-8s %16s %14s %16s %10s\n", "program", "first frame ms", "asleep % cpu", "chasing % cpu", "PSS MB");
    for (const auto& row : rows) {
        std::printf("%-8s %16.0f %14.2f %16.2f %10.1f\n", row.name.c_str(), row.first_frame_ms, row.asleep_percent,
                    row.chasing_percent, row.pss_mb);
    }
    // A denominator of zero or -1 (not measured) gives 0 rather than a division.
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("%-8s %16.1f %14.1f %16.1f %10.1f\n", "ratio", ratio(rows[0].first_frame_ms, rows[1].first_frame_ms),
                ratio(rows[0].asleep_percent, rows[1].asleep_percent),
                ratio(rows[0].chasing_percent, rows[1].chasing_percent), ratio(rows[0].pss_mb, rows[1].pss_mb));
    // The exit status fails only when Lumbo never painted a frame; the other figures are reported
    // without being judged.
    return rows[0].first_frame_ms < 0 ? 1 : 0;
}

// Whether the launched program's output is dropped or left visible.
enum class ProgramOutput { discarded, shown };

// A first launch: the duck window, then the settings window, which opens by
// itself 1.5 s after start; each absent when it did not show in time.
struct FirstLaunch {
    Desktop desktop;
    pid_t pid = -1;
    std::optional<unsigned long> duck;
    std::optional<unsigned long> settings;

    void end()
    {
        end_process(pid);
        std::error_code ignored;
        std::filesystem::remove_all(desktop.home, ignored);
    }
};

// No config is written, so this is a first launch. Each window is waited for in turn, for up to 30
// s.
FirstLaunch launch_first_time(const std::string& display, XProbe& probe, const std::string& lumbo,
                              ProgramOutput output)
{
    auto desktop = make_desktop(display, std::nullopt);
    const pid_t pid = spawn_process({lumbo}, desktop.environment, output == ProgramOutput::discarded);
    const auto duck = wait_for_painted(probe, "Lumbo", 30s);
    const auto settings = wait_for_painted(probe, "Lumbo — Configurações", 30s);
    return {std::move(desktop), pid, duck, settings};
}

bool shoot(const std::string& display, const std::filesystem::path& file, const std::optional<std::string>& crop)
{
    // ImageMagick's import captures the root window, optionally cropped with WIDTHxHEIGHT+X+Y
    // geometry.
    std::vector<std::string> command = {"import", "-window", "root"};
    if (crop) {
        command.insert(command.end(), {"-crop", *crop});
    }
    command.push_back(file.string());
    const pid_t pid = spawn_process(command, {"DISPLAY=" + display}, true);
    int status = 0;
    // Succeeds only when import exits normally with status 0.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int run_screenshots(const std::string& lumbo, const std::filesystem::path& out)
{
    std::filesystem::create_directories(out);
    XServer server({{}, true});
    if (server.display().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    const std::string display = server.display();
    const pid_t compositor = spawn_process({"xcompmgr"}, {"DISPLAY=" + display}, true);
    const pid_t background = spawn_process({"xsetroot", "-solid", "#6f9fc8"}, {"DISPLAY=" + display}, true);
    // The solid background is set before the program starts.
    waitpid(background, nullptr, 0);
    XProbe probe(display);
    probe.move_pointer(300, 300);
    auto launch = launch_first_time(display, probe, lumbo, ProgramOutput::discarded);
    int failures = 0;
    // Let both pages finish their first paint and the compositor catch up.
    std::this_thread::sleep_for(2s);
    failures += shoot(display, out / "desktop.png", std::nullopt) ? 0 : 1;
    for (const auto& [window, name] :
         {std::pair{launch.duck, "duck.png"}, std::pair{launch.settings, "settings.png"}}) {
        // The window's position and size are read after the 2 s wait, and the crop is built from
        // them: a 128×128 window at (300, 200) gives "128x128+300+200".
        const auto facts = window ? probe.facts(*window) : std::nullopt;
        if (!facts) {
            std::fprintf(stderr, "no window for %s\n", name);
            ++failures;
            continue;
        }
        const std::string crop = std::to_string(facts->width) + "x" + std::to_string(facts->height) + "+" +
                                 std::to_string(facts->x) + "+" + std::to_string(facts->y);
        failures += shoot(display, out / name, crop) ? 0 : 1;
        std::printf("%s: %s at %d,%d\n", name, crop.c_str(), facts->x, facts->y);
    }
    launch.end();
    end_process(compositor);
    return failures == 0 ? 0 : 1;
}

int run_launch(const std::string& lumbo)
{
    XServer server({{}, true});
    if (server.display().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    XProbe probe(server.display());
    // What an installed copy says when it cannot start is the diagnosis.
    auto launch = launch_first_time(server.display(), probe, lumbo, ProgramOutput::shown);
    int failures = 0;
    for (const auto& [window, name] : {std::pair{launch.duck, "duck"}, std::pair{launch.settings, "settings"}}) {
        const auto facts = window ? probe.facts(*window) : std::nullopt;
        if (!facts) {
            std::fprintf(stderr, "the %s window did not show\n", name);
            ++failures;
            continue;
        }
        // Prints the WM_CLASS instance and class names each window reports.
        std::printf("%s: %s %s\n", name, facts->wm_instance.c_str(), facts->wm_class.c_str());
    }
    launch.end();
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // "measure" takes an optional third argument; any extra arguments after it are ignored, while
    // the other two modes need an exact count.
    if (args.size() >= 2 && args[0] == "measure") {
        return run_measure(args[1], args.size() > 2 && args[2] == "--short");
    }
    if (args.size() == 3 && args[0] == "screenshots") {
        return run_screenshots(args[1], args[2]);
    }
    if (args.size() == 2 && args[0] == "launch") {
        return run_launch(args[1]);
    }
    std::fprintf(stderr, "usage: %s measure LUMBO [--short] | screenshots LUMBO OUTDIR | launch LUMBO\n", argv[0]);
    return 2;
}
