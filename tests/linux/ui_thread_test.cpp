/*
 * Checks the GTK UI thread through a shell's loop. Posts from several threads all run, each
 * thread's in the order posted, and a post made on the UI thread runs before post returns. After
 * the loop ends, posts and waiting queries are refused. The first exit status asked is the one the
 * loop returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/linux/gtk_ui_thread.h"
#include "platform/linux/wait_for_ui.h"
#include "shell_harness.h"

namespace lumbo::linux_test {
namespace {

using platform::linux_x11::LinuxShell;
using platform::linux_x11::run_on_ui_and_wait;

TEST(GtkUiThread, RunsPostsFromEveryThreadInTheirOrderAndOwnPostsAtOnce)
{
    auto shell = LinuxShell::create(probe_setup(), probe_hooks(std::make_shared<Reports>()));
    ASSERT_TRUE(shell) << shell.error();
    auto ui = (*shell)->roles().ui;

    constexpr int posters = 3;
    constexpr int per_poster = 500;
    std::vector<std::pair<int, int>> seen;
    bool ran_at_once = false;
    bool answered_on_ui = false;
    const int status = drive(**shell, [&] {
        std::vector<std::thread> threads;
        for (int poster = 0; poster < posters; ++poster) {
            threads.emplace_back([&, poster] {
                for (int index = 0; index < per_poster; ++index) {
                    // Posted tasks append to seen. The check below needs each poster's indices 0
                    // to 499 to appear in order, with the three posters free to interleave.
                    EXPECT_TRUE(ui->post([&, poster, index] { seen.emplace_back(poster, index); }));
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        // A post made on the UI thread runs before the post returns.
        answered_on_ui = run_on_ui_and_wait(*ui, [&] {
                             bool inner = false;
                             ui->post([&] { inner = true; });
                             ran_at_once = inner;
                             return ui->is_ui_thread();
                         }).value_or(false);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ran_at_once);
    EXPECT_TRUE(answered_on_ui);
    // 3 × 500 = 1500 tasks must all have run.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(posters * per_poster));
    std::vector<int> next(posters, 0);
    for (const auto& [poster, index] : seen) {
        EXPECT_EQ(index, next[poster]) << "poster " << poster;
        next[poster] = index + 1;
    }
    // Once the loop has ended nothing is handed over, and a waiting query
    // gets no answer instead of waiting for ever.
    std::thread late([&] {
        // Made from a thread that is not the UI thread, so the post cannot take the run-at-once
        // path an own post takes.
        EXPECT_FALSE(ui->post([] {}));
        EXPECT_FALSE(run_on_ui_and_wait(*ui, [] { return 1; }).has_value());
    });
    late.join();
}

TEST(GtkUiThread, ExitStatusIsTheFirstAsked)
{
    auto shell = LinuxShell::create(probe_setup(), probe_hooks(std::make_shared<Reports>()));
    ASSERT_TRUE(shell) << shell.error();
    auto ui = (*shell)->roles().ui;
    const int status = drive(**shell, [&] {
        // Both calls come before drive's own exit(0), and only the first, 7, decides the status.
        ui->exit(7);
        ui->exit(3);
    });
    EXPECT_EQ(status, 7);
}

} // namespace
} // namespace lumbo::linux_test
