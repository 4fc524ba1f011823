#pragma once

#include <filesystem>
#include <string>

namespace lumbo::linux_test {

// The test binary's own desktop: an Xvfb with openbox, started before the
// first test and named by DISPLAY; private configuration and runtime folders.
const std::string& desktop_display();
const std::filesystem::path& desktop_home();

} // namespace lumbo::linux_test
