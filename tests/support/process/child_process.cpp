// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/process/child_process.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPollInterval = 10ms;
constexpr int kExtraDescriptorInChild = 3;
// The exit code of a child whose program could not be started, as a shell has it.
constexpr int kCannotStart = 127;

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (auto& text : strings)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Puts the descriptor at `target` in the child, kept open across exec. Async-signal-safe.
void placeDescriptor(int fd, int target)
{
    if (fd == target)
        fcntl(fd, F_SETFD, 0);
    else
        dup2(fd, target);
}

// Where a child's descriptors come from: descriptors of this process, or -1 for the defaults
// (/dev/null for input, the log file for output and errors, nothing for the extra one).
struct Redirections {
    int input = -1;
    int output = -1;
    int errors = -1;
    int extra = -1;
    std::string logPath;
};

// Starts the command in a new process group with its descriptors redirected. The child is
// killed should this process die before stopping it (a crash, or the test runner killing the
// test), so that no server outlives the test.
pid_t spawnInGroup(
    std::vector<std::string> command, Environment environment, const Redirections& redirect)
{
    const auto argv = pointers(command);
    const auto envp = pointers(environment);
    const std::string target
        = redirect.logPath.empty() ? std::string("/dev/null") : redirect.logPath;
    std::array<int, 2> failure {};
    if (pipe2(failure.data(), O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(kCannotStart);
        const int log = redirect.output < 0 || redirect.errors < 0
            ? open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600)
            : -1;
        placeDescriptor(
            redirect.input >= 0 ? redirect.input : open("/dev/null", O_RDONLY), STDIN_FILENO);
        placeDescriptor(redirect.output >= 0 ? redirect.output : log, STDOUT_FILENO);
        placeDescriptor(redirect.errors >= 0 ? redirect.errors : log, STDERR_FILENO);
        if (redirect.extra >= 0)
            placeDescriptor(redirect.extra, kExtraDescriptorInChild);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execvpe(argv[0], argv.data(), envp.data());
        const int error = errno;
        [[maybe_unused]] const auto written = write(failure[1], &error, sizeof error);
        _exit(kCannotStart);
    }
    close(failure[1]);
    if (pid < 0) {
        close(failure[0]);
        throw std::runtime_error("cannot start " + command[0]);
    }
    // The pipe closes at exec; an errno arrives instead when exec failed.
    int error = 0;
    ssize_t got = 0;
    do
        got = read(failure[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(failure[0]);
    if (got > 0) {
        waitpid(pid, nullptr, 0);
        throw std::runtime_error(
            "cannot start " + command[0] + " (is it installed?): " + std::strerror(error));
    }
    return pid;
}

// The group's id is the child's pid, which stays reserved until the child is reaped: the
// children are therefore reaped only after their group has been killed.
void killGroup(pid_t pid, int signal) { ::kill(-pid, signal); }

// The exit code, or 128 + the signal number, of an ended child (as a shell reports it).
int exitCodeOf(const siginfo_t& info)
{
    return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

} // namespace

ChildProcess::ChildProcess(std::vector<std::string> command, const SpawnOptions& options)
    : pid_(spawnInGroup(std::move(command), options.environment,
        Redirections { options.inputDescriptor, options.outputDescriptor, -1,
            options.extraDescriptor, options.logPath }))
{
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::running()
{
    if (status_)
        return false;
    siginfo_t info {};
    // WNOWAIT leaves the child a zombie, so that its pid (the group's id) is not reused before
    // stop() has killed the group.
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0
        && info.si_pid == pid_)
        status_ = exitCodeOf(info);
    return !status_;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (running()) {
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(kPollInterval);
    }
    return status_;
}

void ChildProcess::stop(std::chrono::milliseconds grace)
{
    // The group may hold more than the child (a shell's pipeline), so it is signalled even
    // when the child itself has already ended.
    if (reaped_)
        return;
    killGroup(pid_, SIGTERM);
    if (!waitForExit(grace)) {
        killGroup(pid_, SIGKILL);
        waitForExit(grace);
    }
    killGroup(pid_, SIGKILL);
    if (reaped_)
        return;
    siginfo_t info {};
    waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED);
    if (!status_)
        status_ = exitCodeOf(info);
    reaped_ = true;
}

CommandResult runCommand(const std::vector<std::string>& command, const Environment& environment,
    std::chrono::milliseconds limit)
{
    std::array<int, 2> outPipe {};
    std::array<int, 2> errPipe {};
    if (pipe2(outPipe.data(), O_CLOEXEC) != 0 || pipe2(errPipe.data(), O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");
    pid_t pid = -1;
    try {
        pid = spawnInGroup(
            command, environment, Redirections { -1, outPipe[1], errPipe[1], -1, {} });
    } catch (...) {
        for (int fd : { outPipe[0], outPipe[1], errPipe[0], errPipe[1] })
            close(fd);
        throw;
    }
    close(outPipe[1]);
    close(errPipe[1]);

    CommandResult result;
    std::array<pollfd, 2> fds { pollfd { outPipe[0], POLLIN, 0 },
        pollfd { errPipe[0], POLLIN, 0 } };
    std::array<std::string*, 2> sinks { &result.output, &result.errors };
    const auto deadline = Clock::now() + limit;
    int open = 2;
    bool timedOut = false;
    while (open > 0) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            std::array<char, 4096> chunk {};
            const ssize_t got = read(fds[i].fd, chunk.data(), chunk.size());
            if (got > 0) {
                sinks[i]->append(chunk.data(), static_cast<std::size_t>(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const auto& entry : fds)
        if (entry.fd >= 0)
            close(entry.fd);
    if (timedOut)
        killGroup(pid, SIGKILL);
    siginfo_t info {};
    waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    killGroup(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!timedOut && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

Environment environmentWith(const Environment& additions, const std::vector<std::string>& removed)
{
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    auto replaced = [&](const std::string& name) {
        return std::find(removed.begin(), removed.end(), name) != removed.end()
            || std::any_of(additions.begin(), additions.end(),
                [&](const std::string& added) { return nameOf(added) == name; });
    };
    Environment result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        if (!replaced(nameOf(text)))
            result.push_back(text);
    }
    result.insert(result.end(), additions.begin(), additions.end());
    return result;
}
