// The pipeline as the build runs it: the tool over a folder of pages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "file_io.h"

namespace lumbo::tools {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs the built pipeline tool, whose path comes from LUMBO_ASSET_PIPELINE, as a separate process
// over a scratch tree: sources go under web, output under dist and the generated table source
// under gen.
class AssetPipelineTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name joins the process id and the test name so that runs and tests do not
        // share it; remove_all first clears anything left by an earlier failed run.
        root_ = fs::temp_directory_path() /
                ("lumbo-pipeline-" + std::to_string(::getpid()) + "-" + std::string(test->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "web" / "assets");
    }
    void TearDown() override { fs::remove_all(root_); }

    void write_source(const std::string& path, const std::string& bytes)
    {
        std::ofstream(root_ / "web" / path, std::ios::binary) << bytes;
    }

    int run_tool()
    {
        // Each path is wrapped in single quotes for the shell so that spaces survive; stderr is
        // discarded, and std::system's raw status is returned, which is 0 on success.
        const std::string command = std::string("'") + LUMBO_ASSET_PIPELINE + "' '" + (root_ / "web").string() +
                                    "' '" + dist().string() + "' '" + generated().string() + "' 2>/dev/null";
        return std::system(command.c_str());
    }

    fs::path dist() const { return root_ / "dist"; }
    fs::path generated() const { return root_ / "gen" / "asset_table.cpp"; }

    // Collects the relative paths of all regular files under dist; std::set sorts them, so the
    // results of two runs compare equal whatever the traversal order.
    std::set<std::string> dist_files() const
    {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dist())) {
            if (entry.is_regular_file()) {
                files.insert(fs::relative(entry.path(), dist()).string());
            }
        }
        return files;
    }

    fs::path root_;
};

TEST_F(AssetPipelineTool, WritesTheOutputFolderAndTheTableSource)
{
    write_source("index.html", "<script type=\"module\" src=\"/assets/duck.js\"></script>\n");
    // duck.js imports sprites.js by a relative path, while index.html refers to duck.js by an
    // absolute path.
    write_source("assets/duck.js", "import { a } from './sprites.js';\n");
    write_source("assets/sprites.js", "export const a = 1;\n");
    ASSERT_EQ(run_tool(), 0);

    const auto files = dist_files();
    ASSERT_EQ(files.size(), 3U);
    std::string duck_name;
    for (const auto& file : files) {
        if (file.starts_with("assets/duck-")) {
            duck_name = file;
        }
    }
    // The renamed module carries a fixed-length hash, checked against a sample name of the same
    // shape, and the page's src must be rewritten to point at it.
    ASSERT_EQ(duck_name.size(), std::string("assets/duck-01234567.js").size());
    EXPECT_THAT(*read_whole_file(dist() / "index.html"), HasSubstr("src=\"/" + duck_name + "\""));

    const auto source = read_whole_file(generated());
    ASSERT_TRUE(source.has_value());
    EXPECT_THAT(*source, HasSubstr("\"/" + duck_name + "\""));
    EXPECT_THAT(*source, HasSubstr("embedded_asset_table()"));
    // A successful run leaves no temporary table file and no staging folder.
    EXPECT_FALSE(fs::exists(generated().string() + ".tmp"));
    EXPECT_FALSE(fs::exists(dist().string() + ".new"));
}

TEST_F(AssetPipelineTool, LeavesAnUnchangedSourceAloneAndDropsStaleFiles)
{
    write_source("assets/duck.css", "a { color: red; }\n");
    ASSERT_EQ(run_tool(), 0);
    const auto first_files = dist_files();
    // The table source's modification time shows whether the second run rewrote it.
    const auto first_time = fs::last_write_time(generated());

    ASSERT_EQ(run_tool(), 0);
    EXPECT_EQ(fs::last_write_time(generated()), first_time) << "an untouched source is not rebuilt";
    EXPECT_EQ(dist_files(), first_files);

    write_source("assets/duck.css", "a { color: blue; }\n");
    ASSERT_EQ(run_tool(), 0);
    const auto second_files = dist_files();
    // Once the content changes, dist holds only the new hashed file and nothing under the old
    // name.
    ASSERT_EQ(second_files.size(), 1U) << "the old hashed file is gone";
    EXPECT_NE(second_files, first_files);
}

TEST_F(AssetPipelineTool, BuildsAnEmptyTableFromAnEmptyFolder)
{
    ASSERT_EQ(run_tool(), 0);
    EXPECT_TRUE(dist_files().empty());
    // With no sources at all, the table is still emitted as a zero-length array.
    EXPECT_THAT(*read_whole_file(generated()), HasSubstr("std::array<AssetEntry, 0>"));
}

TEST_F(AssetPipelineTool, RefusesAWrongCommandLine)
{
    // Called with no arguments, the tool must exit with a non-zero status.
    EXPECT_NE(std::system((std::string("'") + LUMBO_ASSET_PIPELINE + "' 2>/dev/null").c_str()), 0);
}

} // namespace
} // namespace lumbo::tools
