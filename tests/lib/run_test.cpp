/*
 * Tests the start-up path without linking the web-view library. It covers a task run on its own
 * thread with a chosen stack size, the ShellHooks built from core parts, and three outcomes of
 * run_app_with. The death tests run each start-up in a child process because every path ends the
 * process: a shell that cannot be built, a configuration builder that throws, or a built shell
 * whose run loop exits.
 */
#include <pthread.h>

#include <thread>

#include "commands/dispatcher.h"
#include "lib/setup_fixture.h"
#include "threads/named_thread.h"

namespace lumbo {

// The web-view library is not linked here; the shell under test never looks
// inside the configuration it is handed.
struct WebviewConfiguration {
    // Passed through to the shell builder, so BuiltShellRunsTheLoop can print it and expect 7 in
    // the output.
    int marker = 7;
};

namespace {

std::shared_ptr<const WebviewConfiguration> a_configuration() { return std::make_shared<WebviewConfiguration>(); }

TEST(ConfigThreadTest, RunsOnItsOwnThreadWithTheGivenStackAndIsAwaited)
{
    std::size_t stack_bytes = 0;
    std::thread::id ran_on;
    run_on_thread_with_stack(
        8 * 1024 * 1024,
        [&] {
            // Reads back the running thread's actual stack size with the glibc call
            // pthread_getattr_np; a failed ASSERT here returns only from the lambda.
            pthread_attr_t attributes;
            ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
            ASSERT_EQ(pthread_attr_getstacksize(&attributes, &stack_bytes), 0);
            pthread_attr_destroy(&attributes);
            ran_on = std::this_thread::get_id();
        },
        "sem thread");

    // The matching stack size and a different thread id show the task ran on a new thread with the
    // requested stack, and both values being set shows the call waited for it.
    EXPECT_EQ(stack_bytes, 8U * 1024 * 1024);
    EXPECT_NE(ran_on, std::this_thread::get_id());
}

TEST(ShellHooksTest, WireTheDispatcherTheSetupAndTheHandlers)
{
    fake::FakeShell shell;
    test::CoreStandIn core;
    // core records the messages the hooks send to it, read through sent().
    const platform::ShellHooks hooks = make_shell_hooks(core.parts());

    EXPECT_EQ(hooks.unknown_command_error("nada"), unknown_command_error("nada"));
    auto unknown = fake::make_call(shell.page_events, "nada");
    EXPECT_FALSE(hooks.invoke_handler(shell.app, unknown.call));

    Expected<void, std::string> setup_result = unexpected(std::string("not run"));
    // setup runs on the UI thread, where the shell calls it.
    shell.ui_thread->run_and_wait([&] { setup_result = hooks.setup(shell.app); });
    ASSERT_TRUE(setup_result.has_value());
    (void)core.sent();

    // The messages sent by setup were discarded just above, so the final check sees only what
    // follows this call.
    auto ready = fake::make_call(shell.page_events, "duck_ready");
    EXPECT_TRUE(hooks.invoke_handler(shell.app, ready.call));
    shell.settle();
    EXPECT_EQ(ready.reply->replies().size(), 1U);

    hooks.on_run_event(shell.app, platform::RunEvent::Exit);
    // Only Wake and then Shutdown reach the core after setup.
    EXPECT_EQ(core.sent(), (std::vector<std::string>{"Wake", "Shutdown"}));
}

class RunAppDeathTest : public ::testing::Test {
protected:
    // The threadsafe style re-runs the test binary in the child instead of forking a process that
    // already has threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(RunAppDeathTest, ShellThatCannotBeBuiltEndsTheProgram)
{
    const platform::AppShellBuilder no_display = [](const WebviewConfiguration&, platform::ShellHooks)
        -> Expected<std::unique_ptr<platform::AppShell>, std::string> { return unexpected(std::string("sem tela")); };
    // The pattern must match from the very start of stderr.
    EXPECT_DEATH(run_app_with(a_configuration, no_display, {}), "^erro ao iniciar o Lumbo: sem tela\n");
}

TEST_F(RunAppDeathTest, ConfigurationThatFailsEndsWithStatus101)
{
    const platform::AppShellBuilder unused = [](const WebviewConfiguration&, platform::ShellHooks)
        -> Expected<std::unique_ptr<platform::AppShell>, std::string> { return unexpected(std::string("unused")); };
    const WebviewConfigBuilder failing = [] () -> std::shared_ptr<const WebviewConfiguration> {
        throw std::runtime_error("tabela de páginas vazia");
    };
    // A throw from the configuration builder must not escape; the process ends with status 101.
    EXPECT_EXIT(run_app_with(failing, unused, {}), ::testing::ExitedWithCode(101),
                "a configuração gerada falhou durante a criação");
}

// A shell that shows what it was handed, then ends as the real loop does.
class ReportingShell final : public platform::AppShell {
public:
    explicit ReportingShell(int marker) : marker_(marker) {}
    // _Exit(0) ends the child at once, skipping destructors and atexit handlers, like a run loop
    // that never returns.
    [[noreturn]] void run() override
    {
        std::fprintf(stderr, "run with configuration %d\n", marker_);
        std::_Exit(0);
    }

private:
    int marker_;
};

TEST_F(RunAppDeathTest, BuiltShellRunsTheLoop)
{
    const platform::AppShellBuilder reporting = [](const WebviewConfiguration& configuration, platform::ShellHooks hooks)
        -> Expected<std::unique_ptr<platform::AppShell>, std::string> {
        // The builder refuses unless every hook is set, and then no exit with status 0 follows.
        if (!hooks.invoke_handler || !hooks.setup || !hooks.on_run_event || !hooks.on_shortcut ||
            !hooks.unknown_command_error) {
            return unexpected(std::string("hooks missing"));
        }
        return std::make_unique<ReportingShell>(configuration.marker);
    };
    EXPECT_EXIT(run_app_with(a_configuration, reporting, {}), ::testing::ExitedWithCode(0),
                "run with configuration 7");
}

} // namespace
} // namespace lumbo
