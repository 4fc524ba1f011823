#pragma once

#include <pthread.h>

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fake/fake_platform.h"
#include "lib/app.h"

namespace lumbo::test {

// The start of a 44 × 44 PNG: enough for the fake tray to decode.
inline constexpr std::array<std::uint8_t, 24> tray_icon_header = {
    0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 44, 0, 0, 0, 44};

// Stands in for the duck core's two threads: notes the names they run
// under and keeps the simulation's end of the channel for the test to read.
// The bodies share their record, so a thread that runs late finds it alive.
class CoreStandIn {
public:
    SetupParts parts(std::span<const std::uint8_t> icon = tray_icon_header)
    {
        SetupParts setup;
        setup.simulation = [record = record_](AppHandle, SimReceiver receiver, Mood mood) {
            std::lock_guard lock(record->mutex);
            record->receiver.emplace(std::move(receiver));
            record->mood = mood;
            record->thread_names.push_back(current_thread_name());
            record->changed.notify_all();
        };
        setup.hold_watcher = [record = record_](AppHandle) {
            std::lock_guard lock(record->mutex);
            record->thread_names.push_back(current_thread_name());
            record->changed.notify_all();
        };
        setup.tray_icon_png = icon;
        return setup;
    }

    // Waits until both bodies ran; the names they ran under.
    std::vector<std::string> wait_for_threads()
    {
        std::unique_lock lock(record_->mutex);
        record_->changed.wait_for(lock, std::chrono::seconds(20), [&] { return record_->thread_names.size() == 2; });
        return record_->thread_names;
    }

    bool started() const
    {
        std::lock_guard lock(record_->mutex);
        return !record_->thread_names.empty();
    }

    Mood mood() const
    {
        std::lock_guard lock(record_->mutex);
        return record_->mood;
    }

    // Everything sent to the simulation so far.
    std::vector<std::string> sent()
    {
        wait_for_threads();
        std::lock_guard lock(record_->mutex);
        std::vector<std::string> texts;
        while (record_->receiver) {
            auto command = record_->receiver->try_receive();
            if (!command) {
                break;
            }
            texts.push_back(fake::sim_command_text(*command));
        }
        return texts;
    }

private:
    struct Record {
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<SimReceiver> receiver;
        Mood mood = Mood::Feliz;
        std::vector<std::string> thread_names;
    };

    static std::string current_thread_name()
    {
        std::array<char, 32> name{};
        pthread_getname_np(pthread_self(), name.data(), name.size());
        return name.data();
    }

    std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

// Runs the set-up hook on the fake UI thread, as the shell does.
inline Expected<void, std::string> run_setup(fake::FakeShell& shell, const SetupParts& parts)
{
    Expected<void, std::string> result;
    shell.ui_thread->run_and_wait([&] { result = setup_app(shell.app, parts); });
    shell.ui_thread->run_until_idle();
    return result;
}

} // namespace lumbo::test
