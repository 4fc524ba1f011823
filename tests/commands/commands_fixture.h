#pragma once

#include <gtest/gtest.h>

#include <string>

#include "commands/dispatcher.h"
#include "fake/fake_platform.h"
#include "model/config.h"

namespace lumbo::test {

// Runs one call to its end through the dispatcher; the reply it gave,
// exactly one, after everything else it sent.
inline fake::ReplyRecord call_on(fake::FakeShell& shell, const std::string& command, const std::string& args_json)
{
    auto fake_call = fake::make_call(shell.page_events, command, args_json);
    EXPECT_TRUE(invoke_handler(shell.app, fake_call.call)) << command;
    shell.settle();
    const auto replies = fake_call.reply->replies();
    EXPECT_EQ(replies.size(), 1U) << command;
    const auto names = shell.page_events->names();
    EXPECT_TRUE(!names.empty() && names.back() == "reply:" + command) << command << " replied before it was done";
    return replies.empty() ? fake::ReplyRecord{} : replies.back();
}

// Calls commands through the dispatcher, as the bridge does, and reads the
// one reply back from the bridge log.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.install_state(initial_config());
        frontend_ready.store(false);
    }

    virtual Config initial_config() { return default_config(); }

    fake::ReplyRecord call(const std::string& command, const std::string& args_json = "{}")
    {
        return call_on(shell, command, args_json);
    }

    Config saved_config()
    {
        const auto text = shell.settings_text();
        if (!text) {
            ADD_FAILURE() << "no settings file";
            return default_config();
        }
        return config_from_json_text(*text).value_or(default_config());
    }

    fake::FakeShell shell;
};

} // namespace lumbo::test
