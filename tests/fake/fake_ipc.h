#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_page_events.h"
#include "platform/ipc.h"

namespace lumbo::fake {

struct ReplyRecord {
    enum class Kind { Resolve, Reject };
    Kind kind = Kind::Resolve;
    std::string json;

    friend bool operator==(const ReplyRecord&, const ReplyRecord&) = default;
};

// One call's reply. It goes into the page events' record as
// "reply:<command>", in one order with the events, as the backend's one
// UI-thread queue delivers both; every reply is kept, so a test sees a
// second one.
class FakeIpcReply final : public platform::IpcReply {
public:
    FakeIpcReply(std::shared_ptr<RecordingPageEvents> events, std::string command)
        : events_(std::move(events)), command_(std::move(command))
    {
    }

    void resolve(std::string answer_json) override { record(ReplyRecord::Kind::Resolve, std::move(answer_json)); }
    void reject(std::string error_json) override { record(ReplyRecord::Kind::Reject, std::move(error_json)); }

    std::vector<ReplyRecord> replies() const
    {
        std::lock_guard lock(mutex_);
        return replies_;
    }

private:
    void record(ReplyRecord::Kind kind, std::string json)
    {
        {
            std::lock_guard lock(mutex_);
            replies_.push_back({kind, json});
        }
        events_->record("reply:" + command_, std::move(json));
    }

    const std::shared_ptr<RecordingPageEvents> events_;
    const std::string command_;
    mutable std::mutex mutex_;
    std::vector<ReplyRecord> replies_;
};

struct FakeCall {
    platform::IpcCall call;
    std::shared_ptr<FakeIpcReply> reply;
};

inline FakeCall make_call(const std::shared_ptr<RecordingPageEvents>& events, std::string command,
                          std::string args_json = "{}")
{
    auto reply = std::make_shared<FakeIpcReply>(events, command);
    return {platform::IpcCall{std::move(command), std::move(args_json), reply}, reply};
}

} // namespace lumbo::fake
