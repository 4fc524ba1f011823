#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace lumbo::linux_test {

// An Xvfb of the test's own (a free display number chosen by the server),
// optionally with openbox on it; both end with the object.
class XServer {
public:
    struct Options {
        std::vector<std::string> extra_arguments;
        bool window_manager = false;
    };

    explicit XServer(Options options);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& display() const { return display_; }

private:
    pid_t server_ = -1;
    pid_t window_manager_ = -1;
    std::string display_;
};

// Starts a program with arguments and extra environment entries; -1 on
// failure.
pid_t spawn_process(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                    bool quiet = false);
// Ends a process this test started and reaps it.
void end_process(pid_t pid);

} // namespace lumbo::linux_test
