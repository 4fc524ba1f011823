#include "desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "x_server.h"

namespace lumbo::linux_test {

namespace {

std::unique_ptr<XServer> server;
std::string display_name;
std::filesystem::path home;

class DesktopEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        char folder[] = "/tmp/lumbo-linux-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        home = folder;
        std::filesystem::create_directories(home / "config");
        std::filesystem::create_directories(home / "cache");
        std::filesystem::create_directories(home / "runtime");
        std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
        // Set before openbox starts: it too reads its configuration and
        // writes its log here, not in the user's folders shared by
        // parallel test binaries.
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
        // A binary may ask for a server of another kind (without XTEST, say).
        std::vector<std::string> extra;
#ifdef LUMBO_TEST_XSERVER_ARGUMENTS
        std::istringstream words(LUMBO_TEST_XSERVER_ARGUMENTS);
        for (std::string word; words >> word;) {
            extra.push_back(word);
        }
#endif
        server = std::make_unique<XServer>(XServer::Options{extra, true});
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
        display_name = server->display();
        setenv("DISPLAY", display_name.c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        // No accessibility bus and no desktop session of the machine's.
        setenv("NO_AT_BRIDGE", "1", 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("WAYLAND_DISPLAY");
    }

    // The server outlives the tests: threads of a program built in this
    // process still speak to it until the process ends, when the server is
    // told to end with it.
    void TearDown() override
    {
        (void)server.release();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
};

const auto* registered = ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);

} // namespace

const std::string& desktop_display() { return display_name; }
const std::filesystem::path& desktop_home() { return home; }

} // namespace lumbo::linux_test
