#pragma once

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/config_directory.h"

namespace lumbo::fake {

// A configuration directory the test chooses (or none).
class FakeConfigDirectory final : public platform::ConfigDirectory {
public:
    explicit FakeConfigDirectory(std::optional<std::filesystem::path> dir) : dir_(std::move(dir)) {}
    std::optional<std::filesystem::path> config_dir() const override { return dir_; }

private:
    std::optional<std::filesystem::path> dir_;
};

} // namespace lumbo::fake
