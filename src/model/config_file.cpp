#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "model/config.h"
#include "model/look.h"

namespace lumbo {

namespace {

// A failure of one step of a save: what was done, and why it failed.
struct SaveError {
    std::string text;
};

SaveError os_error(std::string what, int error_number)
{
    return {std::move(what) + ": " + std::generic_category().message(error_number) + " (errno "
            + std::to_string(error_number) + ")"};
}

// Why the whole file could not be had.
enum class ReadFailure { Missing, CannotOpen, CannotRead };

Expected<std::string, ReadFailure> read_file(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A dangling symlink is missing too: nothing of the user's is there.
        return unexpected(errno == ENOENT ? ReadFailure::Missing : ReadFailure::CannotOpen);
    }
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ::close(fd);
            return unexpected(ReadFailure::CannotRead);
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

std::optional<SaveError> write_file(const std::filesystem::path& path, std::string_view text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return os_error("criar " + path.string(), errno);
    }
    std::optional<SaveError> failure;
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            failure = os_error("escrever " + path.string(), errno);
            break;
        }
        if (written == 0) {
            failure = SaveError{"escrever " + path.string() + ": a escrita não aceitou nenhum byte"};
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    // The text is all written or the save has failed: close's own result
    // tells nothing more.
    ::close(fd);
    return failure;
}

std::optional<SaveError> save_to(const std::filesystem::path& path, const Config& config)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        return os_error("criar a pasta " + path.parent_path().string(), error.value());
    }
    const std::string text = config_to_pretty_json(config);
    auto temporary = path;
    temporary.replace_extension("json.tmp");
    if (auto failure = write_file(temporary, text)) {
        return failure;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return os_error("renomear " + temporary.string() + " para " + path.string(), errno);
    }
    return std::nullopt;
}

// Moves the file to its set-aside name, replacing an older copy; a failed
// move leaves it where it is.
void set_aside(const std::filesystem::path& path)
{
    auto set_aside_path = path;
    set_aside_path.replace_extension("json.bak");
    std::error_code ignored;
    std::filesystem::rename(path, set_aside_path, ignored);
}

} // namespace

Config load_config(const AppHandle& app)
{
    const auto path = config_path(app);
    if (!path) {
        return default_config();
    }
    // A file that is there but cannot be opened or read, or whose bytes are
    // not UTF-8 (the reader refuses those), is set aside like any damaged
    // text: the defaults' first-run save would otherwise replace it with no
    // copy kept. Only a missing file is a plain first run.
    const auto text = read_file(*path);
    if (!text) {
        if (text.error() != ReadFailure::Missing) {
            set_aside(*path);
        }
        return default_config();
    }
    auto config = config_from_json_text(*text);
    if (!config) {
        set_aside(*path);
        return default_config();
    }
    config->color = normalize_color(config->color);
    config->accessories = sanitize_accessories(config->accessories);
    return std::move(*config);
}

void save_config(const AppHandle& app, const Config& config)
{
    const auto path = config_path(app);
    if (!path) {
        return;
    }
    if (auto failure = save_to(*path, config)) {
        std::string line = "[lumbo] não consegui salvar a config: " + failure->text + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

} // namespace lumbo
