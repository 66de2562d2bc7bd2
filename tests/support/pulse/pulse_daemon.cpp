#include "support/pulse/pulse_daemon.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The daemon needs well under a second to come up; the limit only keeps a broken one from
// hanging the test.
constexpr auto kStartLimit = 15s;
constexpr auto kStopLimit = 3s;
constexpr auto kPoll = 20ms;

const char* const kClientVariables[] = { "PULSE_SERVER", "PULSE_COOKIE", "PULSE_CLIENTCONFIG" };

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (auto& text : strings)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Starts program (searched on PATH) with the arguments and environment, its output written to
// logPath (appended, or with O_TRUNC replacing what was there). The child is killed should this
// process die first (a crash, or the test runner killing the test), so that no daemon outlives
// the test. Returns the child's pid; throws when it cannot be started.
pid_t spawn(std::vector<std::string> arguments, std::vector<std::string> environment,
    const std::string& logPath, int logMode = O_APPEND)
{
    const auto argv = pointers(arguments);
    const auto envp = pointers(environment);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(EXIT_FAILURE);
        const int input = open("/dev/null", O_RDONLY);
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | logMode, 0600);
        if (input < 0 || log < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(log, STDOUT_FILENO) < 0
            || dup2(log, STDERR_FILENO) < 0)
            _exit(EXIT_FAILURE);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(EXIT_FAILURE);
    }
    if (pid < 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    return pid;
}

std::vector<std::string> currentEnvironment()
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry)
        result.emplace_back(*entry);
    return result;
}

// Waits for the child until the limit; true when it has ended (and is reaped).
bool reaped(pid_t pid, std::chrono::steady_clock::duration limit, int* status = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int ended = 0;
    while (waitpid(pid, &ended, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPoll);
    }
    if (status)
        *status = ended;
    return true;
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

PulseDaemon::PulseDaemon(PulseDaemonOptions options)
{
    try {
        start(options);
        waitUntilAnswering();
    } catch (...) {
        stop();
        removeDirectory();
        throw;
    }
}

PulseDaemon::~PulseDaemon()
{
    stop();
    removeDirectory();
}

void PulseDaemon::start(const PulseDaemonOptions& options)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pulse-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory for the audio server");
    directory_ = pattern;
    server_ = "unix:" + directory_ + "/native";

    // The socket module comes last: once the socket answers, the devices and defaults are set.
    std::ofstream script(directory_ + "/default.pa");
    if (options.nullSink) {
        script << "load-module module-null-sink sink_name=nul";
        if (!options.sinkDescription.empty())
            script << " sink_properties=\"device.description='" << options.sinkDescription << "'\"";
        script << "\nset-default-sink nul\n";
    }
    if (options.sineSource) {
        script << "load-module module-sine-source source_name=sine frequency="
               << options.sineFrequency << "\nset-default-source sine\n";
    }
    script << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << directory_
           << "/native\n";
    script.close();
    std::ofstream(directory_ + "/client.conf") << "autospawn = no\n";

    // A clean environment: the daemon finds no session bus, display or user configuration.
    const char* path = std::getenv("PATH");
    std::vector<std::string> environment = {
        "HOME=" + directory_,
        "XDG_RUNTIME_DIR=" + directory_,
        "XDG_CONFIG_HOME=" + directory_,
        "PULSE_RUNTIME_PATH=" + directory_,
        "PULSE_STATE_PATH=" + directory_,
        std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
    };
    pid_
        = spawn({ "pulseaudio", "-n", "--daemonize=no", "--system=no", "--exit-idle-time=-1",
                    "--disable-shm=yes", "--use-pid-file=no", "--realtime=no", "--high-priority=no",
                    "--log-target=stderr", "-F", directory_ + "/default.pa" },
            environment, directory_ + "/daemon.log");

    for (const char* name : kClientVariables) {
        if (const char* old = std::getenv(name))
            savedEnvironment_.emplace_back(name, old);
        else
            unsetAfterwards_.emplace_back(name);
    }
    for (const auto& entry : clientEnvironment()) {
        const auto equals = entry.find('=');
        setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
}

void PulseDaemon::waitUntilAnswering()
{
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("the audio server ended at start:\n" + log());
        }
        if (pactl({ "info" }))
            return;
        std::this_thread::sleep_for(kPoll);
    }
    throw std::runtime_error("the audio server does not answer:\n" + log());
}

void PulseDaemon::kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void PulseDaemon::freeze()
{
    if (pid_ > 0)
        ::kill(pid_, SIGSTOP);
}

void PulseDaemon::thaw()
{
    if (pid_ > 0)
        ::kill(pid_, SIGCONT);
}

void PulseDaemon::stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        thaw(); // a frozen daemon acts on the SIGTERM only once it runs again
        if (!reaped(pid_, kStopLimit))
            kill();
        pid_ = -1;
    }
    for (const auto& [name, value] : savedEnvironment_)
        setenv(name.c_str(), value.c_str(), 1);
    for (const auto& name : unsetAfterwards_)
        unsetenv(name.c_str());
    savedEnvironment_.clear();
    unsetAfterwards_.clear();
}

void PulseDaemon::removeDirectory()
{
    if (directory_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::vector<std::string> PulseDaemon::clientEnvironment() const
{
    return {
        "PULSE_SERVER=" + server_,
        "PULSE_COOKIE=" + directory_ + "/cookie",
        "PULSE_CLIENTCONFIG=" + directory_ + "/client.conf",
    };
}

std::optional<std::string> PulseDaemon::pactl(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = { "pactl" };
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::string outputPath = directory_ + "/pactl.out";
    const pid_t child = spawn(command, currentEnvironment(), outputPath, O_TRUNC);
    int status = 0;
    if (!reaped(child, kStartLimit, &status)) {
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return readFile(outputPath);
}

std::string PulseDaemon::log() const { return readFile(directory_ + "/daemon.log"); }
