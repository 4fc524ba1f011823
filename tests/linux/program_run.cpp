/*
 * Starts the real program as a child process with a throwaway home folder under /tmp, so each test
 * gets its own settings, and removes both when the object goes. The constructor lays out config
 * and runtime folders, writes an optional settings file, then points the program at them through
 * environment variables. config_file and config_text read back what the program saved.
 */
#include "program_run.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "desktop.h"
#include "x_server.h"

namespace lumbo::linux_test {

ProgramRun::ProgramRun(const std::optional<std::string>& config_json)
{
    char folder[] = "/tmp/lumbo-program-XXXXXX";
    // If no folder can be made the object keeps no process, so started() reports false.
    if (!mkdtemp(folder)) {
        return;
    }
    home_ = folder;
    const auto config_dir = home_ / "config" / "br.lumbo.desktop";
    std::filesystem::create_directories(config_dir);
    std::filesystem::create_directories(home_ / "runtime");
    // The runtime folder is limited to its owner, the 0700 mode the XDG base directory rules ask
    // of XDG_RUNTIME_DIR.
    std::filesystem::permissions(home_ / "runtime", std::filesystem::perms::owner_all);
    if (config_json) {
        std::ofstream(config_dir / "config.json") << *config_json;
    }
    pid_ = spawn_process({LUMBO_PROGRAM_PATH},
                         {"DISPLAY=" + desktop_display(), "HOME=" + home_.string(),
                          "XDG_CONFIG_HOME=" + (home_ / "config").string(),
                          "XDG_RUNTIME_DIR=" + (home_ / "runtime").string(), "NO_AT_BRIDGE=1"},
                         true);
}

ProgramRun::~ProgramRun()
{
    end_process(pid_);
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(home_, ignored);
}

std::filesystem::path ProgramRun::config_file() const { return home_ / "config" / "br.lumbo.desktop" / "config.json"; }

std::string ProgramRun::config_text() const
{
    std::ifstream file(config_file());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The tray's fallback status icon bears the program's name too.
std::optional<platform::linux_x11::testing::WindowFacts> duck_window_facts(platform::linux_x11::testing::XProbe& probe)
{
    for (const auto window : probe.windows_titled("Lumbo")) {
        // Only a 128 × 128 window counts as the duck, so other windows with the same title are
        // passed over.
        if (auto facts = probe.facts(window); facts && facts->width == 128 && facts->height == 128) {
            return facts;
        }
    }
    return std::nullopt;
}

std::string config_json(const std::string& mood, bool first_run_done, const std::string& home_json)
{
    // home_json goes in as raw JSON text, so "[600.0, 500.0]" yields "home":[600.0, 500.0], with
    // no space after the colon.
    return std::string("{\"version\":1,\"mood\":\"") + mood +
           "\",\"shortcuts\":{\"toggleChase\":\"CommandOrControl+Shift+D\",\"cycleMood\":\"CommandOrControl+Shift+M\"},\"accessibilityExplained\":false,\"firstRunDone\":" +
           (first_run_done ? "true" : "false") +
           ",\"color\":\"amarelo\",\"accessories\":[],\"freeRoam\":false,\"home\":" + home_json + "}";
}

} // namespace lumbo::linux_test
