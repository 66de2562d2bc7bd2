/*
 * Runs other programs for the tests, each at the head of its own process group so that whatever it
 * starts can be killed with it. A ChildProcess is long-lived, writes to a log and is polled;
 * runCommand handles one short command and gathers its output through pipes until they close or
 * the limit passes. Both start through spawnInGroup and end in the same order: kill the group,
 * then reap the child. status_ keeps the exit code once it is known, and reaped_ marks the pid as
 * given up, after which nothing may be signalled.
 */
#include "child_process.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPollInterval = 10ms;
constexpr int kExtraDescriptorInChild = 3;

// The array exec expects, closed by a null pointer. It points into the strings themselves, so they
// must outlive it unchanged.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (auto& text : strings)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Starts the command in a new process group with the given descriptors for its output.
pid_t spawnInGroup(std::vector<std::string> command, Environment environment, int outFd, int errFd,
    const std::string& logPath, int extraDescriptor)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    } else {
        const std::string& target = logPath.empty() ? std::string("/dev/null") : logPath;
        // Appending keeps what an earlier run left in the same log.
        posix_spawn_file_actions_addopen(
            &actions, STDOUT_FILENO, target.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    if (extraDescriptor >= 0)
        posix_spawn_file_actions_adddup2(&actions, extraDescriptor, kExtraDescriptorInChild);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 means a new group numbered as the child's pid. The empty signal mask keeps the child
    // from inheriting signals blocked in the calling thread, which could leave a SIGTERM pending.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);

    const auto argv = pointers(command);
    const auto envp = pointers(environment);
    pid_t pid = -1;
    // The error comes back as the return value, not in errno. The command must hold at least the
    // program's name, since argv[0] would otherwise be null.
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + command[0] + " (is it installed?)");
    return pid;
}

// The group's id is the child's pid, which stays reserved until the child is reaped: the
// children are therefore reaped only after their group has been killed.
void killGroup(pid_t pid, int signal) { ::kill(-pid, signal); }

// The exit code, or 128 + the signal number, of an ended child (as a shell reports it).
int exitCodeOf(const siginfo_t& info)
{
    // A child killed by SIGKILL (9) gives 137.
    return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

} // namespace

ChildProcess::ChildProcess(std::vector<std::string> command, const SpawnOptions& options)
    : pid_(spawnInGroup(
        std::move(command), options.environment, -1, -1, options.logPath, options.extraDescriptor))
{
}

ChildProcess::~ChildProcess() { stop(); }

// Once the end has been seen, status_ answers without another system call, which also keeps a
// reaped pid from being asked about.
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

// The state is checked before the clock, so a child that has already ended gives its code even
// with a limit of zero.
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
    // Sent even after a clean exit, for group members that ignored SIGTERM or outlived the child.
    // The unreaped child still holds the group's number here.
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
        pid = spawnInGroup(command, environment, outPipe[1], errPipe[1], {}, -1);
    } catch (...) {
        for (int fd : { outPipe[0], outPipe[1], errPipe[0], errPipe[1] })
            close(fd);
        throw;
    }
    // The child has its own copies. While this process held a write end, read would never report
    // the end of the output.
    close(outPipe[1]);
    close(errPipe[1]);

    CommandResult result;
    std::array<pollfd, 2> fds { pollfd { outPipe[0], POLLIN, 0 },
        pollfd { errPipe[0], POLLIN, 0 } };
    std::array<std::string*, 2> sinks { &result.output, &result.errors };
    const auto deadline = Clock::now() + limit;
    int open = 2;
    bool timedOut = false;
    // Both pipes are drained together, because a command blocks once a pipe it writes to is full.
    // A descendant that keeps a pipe open keeps the loop going until the deadline, even when the
    // command itself has ended.
    while (open > 0) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Checked before poll, which would take a negative timeout as no timeout at all.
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
                // poll skips negative descriptors, so the other pipe can go on alone.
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
    // WNOWAIT waits for the end without reaping, so the pid still names the group for the kill
    // below; waitpid then reaps.
    waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    killGroup(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // After a timeout or a death by signal, exitCode keeps its initial value.
    if (!timedOut && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

// Additions win over inherited entries of the same name: with "DISPLAY=:5" added, an inherited
// "DISPLAY=:0" is left out. `removed` holds bare names and filters only what is inherited, so a
// name in both lists still gets its added value.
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
