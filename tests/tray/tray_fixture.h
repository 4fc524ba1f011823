#pragma once

#include <memory>
#include <utility>

#include "fake/fake_tray.h"
#include "fake/fake_ui_thread.h"
#include "model/app_state.h"
#include "platform/app.h"
#include "sim/sim_channel.h"

namespace lumbo::testing {

// An App over a real-thread fake UI thread and the fake tray, with its
// AppState registered and the simulation channel's receiving end kept.
struct TrayFixture {
    explicit TrayFixture(Config config = default_config())
    {
        platform::Platform platform;
        platform.ui_thread = ui_thread;
        platform.tray = tray;
        app = std::make_shared<App>(std::move(platform));
        auto [sender, receiver] = make_sim_channel();
        sim_receiver = std::make_unique<SimReceiver>(std::move(receiver));
        state = std::make_shared<AppState>(std::move(sender), std::move(config));
        app->set_state(state);
    }

    std::shared_ptr<fake::FakeUiThread> ui_thread = std::make_shared<fake::FakeUiThread>();
    std::shared_ptr<fake::FakeTrayHost> tray = std::make_shared<fake::FakeTrayHost>(ui_thread.get());
    AppHandle app;
    std::shared_ptr<AppState> state;
    std::unique_ptr<SimReceiver> sim_receiver;
};

} // namespace lumbo::testing
