/*
 * Tests load_config and save_config against real files in a fresh temporary directory, which
 * reaches the app through a fake config directory. Loading a missing file gives defaults and
 * creates nothing. Loading text the reader refuses, or a file that exists but cannot be read,
 * gives defaults and renames the file to config.json.bak with its bytes unchanged. Saving writes
 * pretty JSON to config.json.tmp, creating missing directories, then renames it over config.json.
 * A failed step prints one stderr line and leaves the old file as it was.
 */
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fake/fake_config_directory.h"
#include "model/config.h"

namespace lumbo {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;

// An empty optional builds an app with no configuration directory at all, the case
// ConfigFileWithoutDirectory covers.
AppHandle make_app(std::optional<fs::path> dir)
{
    platform::Platform platform;
    platform.config_directory = std::make_shared<fake::FakeConfigDirectory>(std::move(dir));
    return std::make_shared<App>(std::move(platform));
}

// Binary mode, so NUL bytes, CR and bytes that are not UTF-8 compare exactly against the case
// texts.
std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const fs::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A fresh temporary tree per test; the configuration directory inside it
// does not exist yet, so that saves must create it with its parent.
class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lumbo-config-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the created name; the ASSERT
        // ends the test before any path is used.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Two missing levels, so a save must create both parent and lumbo.
        dir_ = root_ / "parent" / "lumbo";
        app_ = make_app(dir_);
    }
    void TearDown() override
    {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // The three names the code under test uses: the file itself, the save's temporary, and the
    // copy a refused file is renamed to.
    fs::path file() const { return dir_ / "config.json"; }
    fs::path temporary() const { return dir_ / "config.json.tmp"; }
    fs::path set_aside() const { return dir_ / "config.json.bak"; }

    void put_file(std::string_view text)
    {
        // dir_ does not exist after SetUp, so it is created before writing.
        fs::create_directories(dir_);
        write_text(file(), text);
    }

    // The save's stderr output.
    std::string save_and_capture(const Config& config)
    {
        ::testing::internal::CaptureStderr();
        save_config(app_, config);
        return ::testing::internal::GetCapturedStderr();
    }

    fs::path root_;
    fs::path dir_;
    AppHandle app_;
};

// Sets nine fields to values the reader accepts, so a save and load round trip covers each of
// them.
Config custom_config()
{
    Config config = default_config();
    config.version = 7;
    config.mood = Mood::Triste;
    config.shortcuts = {"Alt+Shift+1", "Alt+Shift+2"};
    config.accessibility_explained = true;
    config.first_run_done = true;
    config.color = "rosa";
    config.accessories = {"coroa", "oculos"};
    config.free_roam = true;
    config.home = Point{10.0F, 20.5F};
    return config;
}

TEST_F(ConfigFile, MissingFileGivesDefaultsAndTouchesNothing)
{
    EXPECT_EQ(load_config(app_), default_config());
    // Loading must not create the directory either, not only the file.
    EXPECT_FALSE(fs::exists(root_ / "parent"));
}

TEST_F(ConfigFile, FileTextsAndWhatLoadingDoesWithThem)
{
    enum class Outcome { Loaded, SetAside };
    struct Case {
        std::string_view text;
        Outcome outcome;
        // A case with no change expects the plain defaults.
        std::function<void(Config&)> expected = [](Config&) {};
    };
    const Case cases[] = {
        {"{}", Outcome::Loaded},
        {"[]", Outcome::Loaded},
        {"{\"freeRoam\":true}\n\n", Outcome::Loaded, [](Config& c) { c.free_roam = true; }},
        {R"({"version":7,"x":[1]})", Outcome::Loaded, [](Config& c) { c.version = 7; }},
        // Cleaned on load; the file keeps its text until the next save.
        {R"({"color":"AMARELO","accessories":["coroa","cartola","x"]})", Outcome::Loaded,
         [](Config& c) { c.accessories = {"cartola"}; }},
        {R"({"color":"azul"})", Outcome::Loaded, [](Config& c) { c.color = "azul"; }},
        {"", Outcome::SetAside},
        {" \n\t\r ", Outcome::SetAside},
        {R"({"mood":"bravo"})", Outcome::SetAside},
        {R"({"freeRoam":true,"freeRoam":false})", Outcome::SetAside},
        {"{} x", Outcome::SetAside},
        {"\xEF\xBB\xBF{}", Outcome::SetAside},
        {"{}\0"sv, Outcome::SetAside},
        // Bytes that are not UTF-8 are set aside as well: the first-run save
        // would otherwise replace them with no copy kept.
        {"\xFF{}", Outcome::SetAside},
        {"{\"color\":\"\xC0\xAF\"}", Outcome::SetAside},     // overlong form
        {"{\"color\":\"\xED\xA0\x80\"}", Outcome::SetAside}, // surrogate
        {"{\"color\":\"\xF4\x90\x80\x80\"}", Outcome::SetAside},
        {"{\"color\":\"\xE2\x82\"}", Outcome::SetAside}, // cut short
        {"{\"x\":\"caf\xE9\",\"freeRoam\":true}", Outcome::SetAside}, // Latin-1, in a member not ours
        {"{\"color\":\"\xF0\x9F\xA6\x86\"}", Outcome::Loaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from an empty tree, so a .bak left by the previous case cannot satisfy
        // this one.
        fs::remove_all(dir_);
        put_file(c.text);
        // For the AMARELO case, config_from_json_text alone keeps that colour and all three
        // accessories, so the difference expected here comes from load_config.
        Config expected = default_config();
        c.expected(expected);
        const Config loaded = load_config(app_);
        // Set-aside texts must give the defaults even when part of them would have read, as in the
        // case with two freeRoam members.
        EXPECT_EQ(loaded, c.outcome == Outcome::Loaded ? expected : default_config());
        if (c.outcome == Outcome::SetAside) {
            EXPECT_FALSE(fs::exists(file()));
            EXPECT_EQ(read_text(set_aside()), c.text);
        } else {
            EXPECT_EQ(read_text(file()), c.text);
            EXPECT_FALSE(fs::exists(set_aside()));
        }
        // Loading never leaves a temporary file, whatever the outcome.
        EXPECT_FALSE(fs::exists(temporary()));
    }
}

TEST_F(ConfigFile, ALaterDamagedFileReplacesTheSetAsideCopy)
{
    put_file("first");
    // The first load already creates config.json.bak, so the later loads test replacing an
    // existing copy, once through a parse refusal and once through the UTF-8 check.
    load_config(app_);
    for (const std::string_view later : {"second"sv, "\xFFthird"sv}) {
        SCOPED_TRACE(later);
        put_file(later);
        EXPECT_EQ(load_config(app_), default_config());
        EXPECT_EQ(read_text(set_aside()), later);
        EXPECT_FALSE(fs::exists(file()));
    }
}

TEST_F(ConfigFile, AFileThatCannotBeReadIsSetAside)
{
    // A directory opens but does not read.
    fs::create_directories(file() / "inside");
    EXPECT_EQ(load_config(app_), default_config());
    // The whole directory, with its contents, is renamed aside.
    EXPECT_TRUE(fs::is_directory(set_aside() / "inside"));
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(ConfigFile, AFileThatExistsButCannotBeOpenedIsSetAsideAMissingOneIsNot)
{
    // Tests run as root, where no permission bit stops a read: a symlink
    // loop is a file that is there and cannot be opened.
    struct Case {
        const char* name;
        fs::path target;
        bool set_aside;
    };
    const Case cases[] = {
        {"symlink loop", "config.json", true},
        {"dangling symlink", "nowhere.json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The loop case points config.json at itself, so opening fails while the link exists; the
        // dangling one points at a missing name and counts as no file.
        fs::create_symlink(c.target, file());

        EXPECT_EQ(load_config(app_), default_config());
        const fs::path kept = c.set_aside ? set_aside() : file();
        const fs::path gone = c.set_aside ? file() : set_aside();
        ASSERT_TRUE(fs::is_symlink(kept));
        EXPECT_EQ(fs::read_symlink(kept), c.target);
        // symlink_status looks at the link itself rather than following it to a missing or looping
        // target.
        EXPECT_FALSE(fs::exists(fs::symlink_status(gone)));
    }
    // Without root, a file with no permission bits cannot be opened, and it is set aside like the
    // loop.
    if (::geteuid() != 0) {
        SCOPED_TRACE("no read permission");
        fs::remove_all(dir_);
        put_file(R"({"freeRoam":true})");
        fs::permissions(file(), fs::perms::none);
        EXPECT_EQ(load_config(app_), default_config());
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_TRUE(fs::exists(set_aside()));
    }
}

TEST_F(ConfigFile, AFailedMoveAsideIsIgnored)
{
    // Nothing can be renamed over a directory that is not empty.
    fs::create_directories(set_aside() / "inside");
    // One text fails parsing and one fails the UTF-8 check, so both set-aside paths meet the
    // failed rename.
    for (const std::string_view text : {"{} x"sv, "\xFF{}"sv}) {
        SCOPED_TRACE(text);
        put_file(text);
        EXPECT_EQ(load_config(app_), default_config());
        EXPECT_EQ(read_text(file()), text);
        EXPECT_TRUE(fs::is_directory(set_aside() / "inside"));
    }
}

TEST_F(ConfigFile, SaveWritesThePrettyTextAndLoadReadsItBack)
{
    const Config config = custom_config();
    // A successful save prints nothing.
    EXPECT_EQ(save_and_capture(config), "");
    EXPECT_EQ(read_text(file()), config_to_pretty_json(config));
    EXPECT_FALSE(fs::exists(temporary()));
    EXPECT_EQ(load_config(app_), config);

    // A second save replaces the whole file.
    save_config(app_, default_config());
    EXPECT_EQ(read_text(file()), config_to_pretty_json(default_config()));
}

TEST_F(ConfigFile, MembersNotOursAreDroppedByTheNextSave)
{
    // 1e400 and -1e400 lie beyond the double range; the unknown members x and shortcuts.x are
    // dropped, and home's first coordinate reads as negative infinity.
    put_file(R"({"x":1e400,"version":7,"shortcuts":{"x":2,"toggleChase":"A","cycleMood":"B"},"home":[-1e400,5]})");
    const Config loaded = load_config(app_);
    save_config(app_, loaded);
    Config expected = default_config();
    expected.version = 7;
    expected.shortcuts = {"A", "B"};
    expected.home = Point{-std::numeric_limits<float>::infinity(), 5.0F};
    EXPECT_EQ(read_text(file()), config_to_pretty_json(expected));
    // JSON has no infinity, so the coordinate is written as null. The expected layout indents
    // top-level members by two spaces and array elements by four. The reader reads null back as
    // NaN, so an infinite coordinate does not survive a second load unchanged.
    EXPECT_NE(read_text(file()).find("\"home\": [\n    null,\n    5.0\n  ]"), std::string::npos);
}

TEST_F(ConfigFile, FilesGetTheModeBitsLessTheMask)
{
    // The umask is restored before any ASSERT can return early. With mask 027, 0640 is 0666 less
    // 027 for the file, and 0750 is 0777 less 027 for the directory.
    const mode_t previous = ::umask(027);
    save_config(app_, default_config());
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640U);
    ASSERT_EQ(::stat(dir_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750U);
}

TEST(ConfigFileWithoutDirectory, LoadGivesDefaultsAndSaveDoesNothing)
{
    const auto app = make_app(std::nullopt);
    EXPECT_EQ(load_config(app), default_config());
    ::testing::internal::CaptureStderr();
    save_config(app, custom_config());
    // Without a directory a save is not an error and prints nothing.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Tests run as root, so no permission bit stops a save: each failure comes
// from a path that is the wrong kind of file.
TEST_F(ConfigFile, AFailedSavePrintsOneLineAndLeavesTheFileAsItWas)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string_view os_text;
    };
    // Each arrange step makes one stage of the save fail. A regular file at parent stops directory
    // creation, and a non-empty directory named config.json.tmp stops creating the temporary. A
    // temporary linked to /dev/full makes the write fail, and a non-empty directory named
    // config.json stops the rename.
    const Case cases[] = {
        {"directory cannot be created",
         [&] {
             fs::create_directories(root_);
             write_text(root_ / "parent", "not a directory");
         },
         "Not a directory"},
        {"temporary file cannot be created",
         [&] {
             put_file("old");
             fs::create_directories(temporary() / "inside");
         },
         "Is a directory"},
        {"write fails",
         [&] {
             put_file("old");
             fs::create_symlink("/dev/full", temporary());
         },
         "No space left on device"},
        {"rename fails",
         [&] {
             fs::create_directories(file() / "inside");
             write_text(file() / "inside" / "kept", "kept");
         },
         "Is a directory"},
    };
    // Only this fixed prefix is compared exactly; the rest of the line carries the system's error
    // text and the errno, checked below.
    const std::string prefix = "[lumbo] não consegui salvar a config: ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Skips the write case on systems without /dev/full.
        if (c.os_text == "No space left on device" && !fs::exists("/dev/full")) {
            continue;
        }
        // root_ itself stays, so the first case can put a regular file at parent.
        fs::remove_all(root_ / "parent");
        c.arrange();
        // Only the cases that leave "old" in a regular config.json check that it is unchanged
        // afterwards.
        const bool had_file = fs::is_regular_file(file());

        // Two saves, so that together with the newline check below, equal halves mean each save
        // printed the same single line.
        const std::string printed = save_and_capture(custom_config()) + save_and_capture(custom_config());

        const std::string line = printed.substr(0, printed.size() / 2);
        EXPECT_EQ(printed, line + line) << "one line per save";
        EXPECT_TRUE(line.starts_with(prefix)) << line;
        EXPECT_NE(line.find(c.os_text), std::string::npos) << line;
        EXPECT_NE(line.find("(errno "), std::string::npos) << line;
        // The only newline is the last character.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        if (had_file) {
            EXPECT_EQ(read_text(file()), "old");
        }
    }
}

TEST_F(ConfigFile, AFailedRenameKeepsTheTemporaryFileAndTheOldFile)
{
    // config.json as a non-empty directory: nothing can be renamed over it.
    fs::create_directories(file());
    // A file inside makes the directory non-empty, so rename cannot replace it.
    write_text(file() / "kept", "kept");
    EXPECT_NE(save_and_capture(custom_config()), "");
    // The temporary keeps the complete new text after the failed rename.
    EXPECT_EQ(read_text(temporary()), config_to_pretty_json(custom_config()));
    EXPECT_EQ(read_text(file() / "kept"), "kept");
}

} // namespace
} // namespace lumbo
