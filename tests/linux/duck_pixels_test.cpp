// What the real duck window shows, read back from the X server, against
// the pictures the page's own renderer draws (tests/linux/duck_pictures.mjs,
// run in node): every capture must be one of them, scaled by four, and
// transparent wherever the sprite is empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "platform/linux/testing/x_probe.h"
#include "program_run.h"
#include "shell_harness.h"

namespace lumbo::linux_test {
namespace {

using platform::linux_x11::testing::XProbe;

constexpr int sprite_size = 32;
constexpr int scale = 4;
using Sprite = std::vector<std::uint8_t>;

// Which picture it is: pose, frame, facing, eyes closed, effect frame.
struct PictureName {
    std::string pose;
    int frame = 0;
    std::string facing;
    int closed = 0;
    int effect_frame = 0;
};

// RGBA, with every transparent pixel as four zeros.
std::map<Sprite, PictureName> composer_pictures(const std::string& mood)
{
    std::map<Sprite, PictureName> pictures;
    const std::string command = std::string("node ") + LUMBO_SOURCE_DIR "/tests/linux/duck_pictures.mjs " + mood;
    FILE* output = popen(command.c_str(), "r");
    if (!output) {
        return pictures;
    }
    std::string text;
    std::array<char, 65536> chunk{};
    while (const auto count = std::fread(chunk.data(), 1, chunk.size(), output)) {
        text.append(chunk.data(), count);
    }
    pclose(output);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        PictureName name;
        std::string hex;
        fields >> name.pose >> name.frame >> name.facing >> name.closed >> name.effect_frame >> hex;
        if (hex.size() != sprite_size * sprite_size * 8) {
            continue;
        }
        Sprite sprite(hex.size() / 2);
        for (std::size_t at = 0; at < sprite.size(); ++at) {
            sprite[at] = static_cast<std::uint8_t>(std::stoi(hex.substr(at * 2, 2), nullptr, 16));
        }
        for (std::size_t at = 0; at < sprite.size(); at += 4) {
            if (sprite[at + 3] == 0) {
                std::fill_n(sprite.begin() + static_cast<long>(at), 4, 0);
            }
        }
        pictures.emplace(std::move(sprite), name);
    }
    return pictures;
}

// The window's 128 x 128 BGRA capture as a 32 x 32 RGBA sprite, when every
// 4 x 4 block is one colour and each pixel opaque or transparent.
std::optional<Sprite> as_sprite(const std::vector<std::uint8_t>& bgra, int width, int height)
{
    if (width != sprite_size * scale || height != sprite_size * scale) {
        return std::nullopt;
    }
    Sprite sprite(sprite_size * sprite_size * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto* pixel = &bgra[static_cast<std::size_t>(y * width + x) * 4];
            std::array<std::uint8_t, 4> rgba{pixel[2], pixel[1], pixel[0], pixel[3]};
            if (rgba[3] == 0) {
                rgba = {0, 0, 0, 0};
            } else if (rgba[3] != 255) {
                return std::nullopt;
            }
            auto* cell = &sprite[static_cast<std::size_t>((y / scale) * sprite_size + x / scale) * 4];
            if (x % scale == 0 && y % scale == 0) {
                std::copy(rgba.begin(), rgba.end(), cell);
            } else if (!std::equal(rgba.begin(), rgba.end(), cell)) {
                return std::nullopt;
            }
        }
    }
    return sprite;
}

// Cells in which the sprite differs from the picture nearest to it, to say
// how far off a capture is.
int cells_off_nearest(const Sprite& sprite, const std::map<Sprite, PictureName>& pictures)
{
    int nearest = sprite_size * sprite_size;
    for (const auto& [picture, name] : pictures) {
        int off = 0;
        for (std::size_t at = 0; at < picture.size(); at += 4) {
            off += std::equal(picture.begin() + static_cast<long>(at), picture.begin() + static_cast<long>(at) + 4,
                              sprite.begin() + static_cast<long>(at))
                       ? 0
                       : 1;
        }
        nearest = std::min(nearest, off);
    }
    return nearest;
}

// What the captures showed over a run.
struct Seen {
    int captures = 0;
    std::vector<std::string> faults;
    std::set<std::string> facings;
    std::set<int> effect_frames;
    // "pose frame" of the moving poses.
    std::set<std::string> gait_frames;
};

void capture_into(Seen& seen, XProbe& probe, unsigned long window, const std::map<Sprite, PictureName>& pictures)
{
    int width = 0;
    int height = 0;
    const auto bgra = probe.pixels(window, width, height);
    if (!bgra) {
        return;
    }
    ++seen.captures;
    const auto sprite = as_sprite(*bgra, width, height);
    if (!sprite) {
        seen.faults.push_back("capture " + std::to_string(seen.captures) + " is no 4x picture of opaque pixels");
        return;
    }
    const auto found = pictures.find(*sprite);
    if (found == pictures.end()) {
        seen.faults.push_back("capture " + std::to_string(seen.captures) + " is none of the pictures (" +
                              std::to_string(cells_off_nearest(*sprite, pictures)) + " cells off the nearest)");
        return;
    }
    const PictureName& name = found->second;
    seen.facings.insert(name.facing);
    seen.effect_frames.insert(name.effect_frame);
    if (name.pose == "walk" || name.pose == "run") {
        seen.gait_frames.insert(name.pose + " " + std::to_string(name.frame));
    }
}

std::string faults_text(const Seen& seen)
{
    std::string text = std::to_string(seen.faults.size()) + " of " + std::to_string(seen.captures) + " captures:";
    for (const auto& fault : seen.faults) {
        text += "\n  " + fault;
    }
    return text;
}

// Captures the duck window every 40 ms for `span` while `move` steers the
// pointer (called before each capture with the duck window's facts).
Seen watch_duck(const std::string& mood, std::chrono::milliseconds span,
                const std::function<void(XProbe&, const platform::linux_x11::testing::WindowFacts&)>& move)
{
    Seen seen;
    const auto pictures = composer_pictures(mood);
    EXPECT_GT(pictures.size(), 50U) << "node drew the pictures";
    XProbe probe;
    probe.move_pointer(100, 100);
    ProgramRun program(config_json(mood, true, "[640.0, 600.0]"));
    EXPECT_TRUE(program.started());
    EXPECT_TRUE(eventually([&] {
        const auto facts = duck_window_facts(probe);
        return facts && facts->mapped;
    }, 30s)) << "the duck never showed";
    // The window shows before the page's first paint reaches it.
    EXPECT_TRUE(eventually([&] {
        const auto facts = duck_window_facts(probe);
        return facts && probe.painted(facts->id);
    }, 30s)) << "the duck was never painted";
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        const auto facts = duck_window_facts(probe);
        if (!facts) {
            break;
        }
        if (move) {
            move(probe, *facts);
        }
        capture_into(seen, probe, facts->id, pictures);
        std::this_thread::sleep_for(40ms);
    }
    return seen;
}

TEST(DuckPixels, AnEffectMoodAtRestShowsEachEffectFrameAlone)
{
    const Seen seen = watch_duck("feliz", 5s, {});
    EXPECT_GT(seen.captures, 20);
    EXPECT_TRUE(seen.faults.empty()) << faults_text(seen);
    EXPECT_EQ(seen.effect_frames.size(), 3U) << "every sparkle frame shown";
}

TEST(DuckPixels, AChasingDuckWalksAndTurnsWithoutTrails)
{
    bool chasing = false;
    int step = 0;
    const Seen seen = watch_duck("raiva", 6s, [&](XProbe& probe, const auto& duck) {
        if (!chasing) {
            probe.press_keys({"Super_L", "Shift_L"}, "d");
            chasing = true;
        }
        // The pointer jumps from one side of the duck to the other every
        // second, so that it runs after it and turns round.
        const int side = (step++ / 25) % 2 == 0 ? 1 : -1;
        probe.move_pointer(std::clamp(duck.x + 64 + side * 300, 10, 1270), duck.y + 120);
    });
    EXPECT_GT(seen.captures, 20);
    EXPECT_TRUE(seen.faults.empty()) << faults_text(seen);
    EXPECT_EQ(seen.facings.size(), 2U) << "the duck turned";
    EXPECT_GE(seen.gait_frames.size(), 2U) << "the legs moved";
}

} // namespace
} // namespace lumbo::linux_test
