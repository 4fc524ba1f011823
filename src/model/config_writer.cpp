/*
 * Serializes a Config, or just its ShortcutsConfig, into JSON text appended to a caller's string,
 * either compact or indented two spaces per level. Each public function builds a fresh
 * ConfigWriter over its string and calls one write overload. write(Config) calls
 * write(ShortcutsConfig) on the same writer, so the depth and the first-item flag carry across.
 * Every container goes through open, then element or member per item, then close, which keeps
 * commas and indentation consistent.
 */
#include <string>

#include "json/json_writer.h"
#include "model/config.h"

namespace lumbo {

namespace {

// Writes the tokens of a Config either compact or in the file's pretty
// layout (two spaces per level, "[]" for an empty array).
class ConfigWriter {
public:
    // Holds the string by reference, so the writer must not outlive it, and it appends after
    // whatever the string already contains.
    ConfigWriter(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}

    void write(const Config& config)
    {
        open('{');
        member("version");
        out_ += std::to_string(config.version);
        member("mood");
        json::append_string(out_, mood_name(config.mood));
        member("shortcuts");
        write(config.shortcuts);
        member("accessibilityExplained");
        json::append_bool(out_, config.accessibility_explained);
        member("firstRunDone");
        json::append_bool(out_, config.first_run_done);
        member("color");
        json::append_string(out_, config.color);
        member("accessories");
        // An empty list skips open/close because close always starts a new line, which in pretty
        // mode would put the closing bracket on its own indented line instead of giving "[]".
        if (config.accessories.empty()) {
            out_ += "[]";
        } else {
            open('[');
            for (const auto& id : config.accessories) {
                element();
                json::append_string(out_, id);
            }
            close(']');
        }
        member("freeRoam");
        json::append_bool(out_, config.free_roam);
        member("home");
        // An absent home is written as null, and a present one as a two-number array, x then y.
        if (config.home) {
            open('[');
            element();
            json::append_float32(out_, config.home->x);
            element();
            json::append_float32(out_, config.home->y);
            close(']');
        } else {
            out_ += "null";
        }
        close('}');
    }

    void write(const ShortcutsConfig& shortcuts)
    {
        open('{');
        member("toggleChase");
        json::append_string(out_, shortcuts.toggle_chase);
        member("cycleMood");
        json::append_string(out_, shortcuts.cycle_mood);
        close('}');
    }

private:
    void open(char bracket)
    {
        out_ += bracket;
        ++depth_;
        // The next item in this container is its first, so it gets no leading comma.
        first_ = true;
    }

    void close(char bracket)
    {
        --depth_;
        new_line();
        out_ += bracket;
        // Marks the closed container as an item of its parent, so the parent's next member gets a
        // comma.
        first_ = false;
    }

    void element()
    {
        if (!first_) {
            out_ += ',';
        }
        first_ = false;
        new_line();
    }

    void member(const char* key)
    {
        element();
        json::append_string(out_, key);
        out_ += pretty_ ? ": " : ":";
    }

    void new_line()
    {
        if (pretty_) {
            out_ += '\n';
            out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
        }
    }

    std::string& out_;
    bool pretty_;
    int depth_ = 0;
    bool first_ = true;
};

} // namespace

std::string config_to_pretty_json(const Config& config)
{
    std::string out;
    ConfigWriter(out, true).write(config);
    return out;
}

std::string config_to_compact_json(const Config& config)
{
    std::string out;
    ConfigWriter(out, false).write(config);
    return out;
}

void append_config_compact(std::string& out, const Config& config) { ConfigWriter(out, false).write(config); }

void append_shortcuts_config_compact(std::string& out, const ShortcutsConfig& shortcuts)
{
    ConfigWriter(out, false).write(shortcuts);
}

} // namespace lumbo
