/*
 * Starts child processes for Linux tests, ends them again, and runs a private Xvfb display for a
 * test. XServer's constructor gives Xvfb the write end of a pipe through -displayfd and reads back
 * the display number the server writes there. When asked, it then starts openbox on that display
 * and waits until a probe sees it running. Both children are forked with a parent-death signal,
 * and the destructor ends and reaps them through end_process. spawn_process instead uses
 * posix_spawnp with the caller's extra environment entries.
 */
#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/linux/testing/x_probe.h"

extern char** environ;

namespace lumbo::linux_test {

namespace {

// Copies the current environment, dropping each entry whose "NAME=" prefix starts an entry of
// extra, then appends all of extra. With DISPLAY=:0 inherited and extra {"DISPLAY=:5"}, the child
// sees only DISPLAY=:5. An inherited entry without '=' gives an empty prefix (npos + 1 wraps to
// 0), which every override matches, so it is dropped whenever extra is non-empty.
std::vector<std::string> merged_environment(const std::vector<std::string>& extra)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const auto& override_entry : extra) {
            if (override_entry.rfind(name, 0) == 0) {
                replaced = true;
            }
        }
        if (!replaced) {
            merged.push_back(text);
        }
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// Fork and exec, for a child that must end with this process: the kernel
// sends it SIGTERM when the test process is gone, however it ended.
pid_t spawn_bound_to_parent(const std::vector<std::string>& arguments, int keep_fd)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // Recorded before fork so the child can tell whether its parent already exited before the
    // death signal was set.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died between fork and prctl, no SIGTERM will ever come, so the child quits
    // instead of outliving the test.
    if (getppid() != parent) {
        _exit(1);
    }
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    // Closes inherited descriptors 3 to 1023, except keep_fd, which Xvfb needs to write its
    // display number; -1 keeps none of them.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keep_fd) {
            close(fd);
        }
    }
    execvp(argv[0], argv.data());
    // Reached only when execvp fails; 127 is the shell's usual code for a command that was not
    // found.
    _exit(127);
}

pid_t spawn_with(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 posix_spawn_file_actions_t* actions)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const auto merged = merged_environment(environment);
    std::vector<char*> envp;
    for (const auto& entry : merged) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp searches PATH for argv[0]; any non-zero return means no child exists, and that
    // is reported as -1.
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) {
        return -1;
    }
    return pid;
}

} // namespace

pid_t spawn_process(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                    bool quiet)
{
    if (!quiet) {
        return spawn_with(arguments, environment, nullptr);
    }
    // In quiet mode the child opens /dev/null over its stdout and stderr; the file actions are
    // freed once the spawn has returned.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const pid_t pid = spawn_with(arguments, environment, &actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void end_process(pid_t pid)
{
    // Skips 0 and negative pids, the value a member keeps when nothing started; kill with 0 or -1
    // would signal this process group or every process it may reach.
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    // Waits up to 100 × 20 ms, about 2 s, for the child to exit on SIGTERM, then kills it and
    // reaps it with a blocking wait.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

XServer::XServer(Options options)
{
    // If no pipe can be made, nothing is started and display() stays empty.
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return;
    }
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", std::to_string(pipe_ends[1]), "-screen", "0",
                                          "1280x1024x24", "-nolisten", "tcp", "-noreset"};
    arguments.insert(arguments.end(), options.extra_arguments.begin(), options.extra_arguments.end());
    server_ = spawn_bound_to_parent(arguments, pipe_ends[1]);
    // Only the child keeps the write end open, so a server that exits makes read return 0 and ends
    // the wait at once instead of at the deadline.
    close(pipe_ends[1]);

    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd ready{pipe_ends[0], POLLIN, 0};
    // Polls in 200 ms steps for at most 20 s; a failed fork leaves server_ at -1 and skips the
    // loop entirely.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server_ > 0 && std::chrono::steady_clock::now() < deadline) {
        if (poll(&ready, 1, 200) <= 0) {
            continue;
        }
        char chunk[16];
        const auto count = read(pipe_ends[0], chunk, sizeof chunk);
        if (count <= 0) {
            break;
        }
        number.append(chunk, static_cast<std::size_t>(count));
        // The number may arrive over several reads; a newline marks it complete.
        if (number.find('\n') != std::string::npos) {
            break;
        }
    }
    close(pipe_ends[0]);
    // Trailing newlines and spaces are stripped, so "1\n" becomes the display ":1".
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) {
        number.pop_back();
    }
    if (number.empty()) {
        return;
    }
    display_ = ":" + number;
    if (options.window_manager) {
        // Set in this process's environment so openbox inherits the display through fork; it stays
        // set for the rest of the test run.
        setenv("DISPLAY", display_.c_str(), 1);
        window_manager_ = spawn_bound_to_parent({"openbox", "--sm-disable"}, -1);
        platform::linux_x11::testing::XProbe probe(display_);
        // Waits up to 200 × 25 ms, about 5 s, for openbox to register, and stops early if the
        // probe cannot connect; the constructor returns either way.
        for (int attempt = 0; attempt < 200 && probe.connected() && !probe.window_manager_running(); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
}

XServer::~XServer()
{
    // Ends the window manager before the server it is connected to.
    end_process(window_manager_);
    end_process(server_);
}

} // namespace lumbo::linux_test
