#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fake/fake_platform.h"
#include "model/config.h"
#include "tray/tray_handles.h"

namespace lumbo::test {

// A shell with its AppState installed and the tray's check items in place,
// so that refreshes show in the fake tray.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override { install(default_config()); }

    void install(const Config& config)
    {
        shell.install_state(config);
        TrayHandles handles;
        const std::array<Mood, 5> moods = {Mood::Feliz, Mood::Raiva, Mood::Triste, Mood::Sozinho, Mood::Sono};
        for (std::size_t i = 0; i < moods.size(); ++i) {
            handles.mood_items[i] = {moods[i], check_item("mood:" + std::string(mood_name(moods[i])))};
        }
        handles.chase_item = check_item("chase");
        handles.roam_item = check_item("roam");
        handles.drag_item = check_item("drag");
        shell.state().tray_handles.store(handles);
    }

    MenuItemHandle check_item(const std::string& id)
    {
        auto item = shell.tray->create_check_item(id, id, false);
        EXPECT_TRUE(item.has_value());
        return *item;
    }

    bool checked(const std::string& id)
    {
        shell.ui_thread->run_until_idle();
        return shell.tray->item(id)->checked();
    }

    // The settings file as read back, or the defaults when it is missing.
    Config saved_config()
    {
        const auto text = shell.settings_text();
        if (!text) {
            ADD_FAILURE() << "no settings file";
            return default_config();
        }
        auto config = config_from_json_text(*text);
        EXPECT_TRUE(config.has_value());
        return config.value_or(default_config());
    }

    fake::FakeShell shell;
};

} // namespace lumbo::test
