#include "tests/host/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

extern char** environ;

namespace {

std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        // An overridden variable is dropped from the inherited list, so it appears once in the
        // child's environment, with the new value.
        if (!overrides.count(name)) env.push_back(entry);
    }
    for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
    return env;
}

// The pointers lead into the strings' own buffers, so `strings` must outlive the result and stay
// unchanged while it is used. The closing null is the end mark that argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ChildProcess::~ChildProcess() {
    if (running()) {
        kill(pid_, SIGKILL);
        // Collecting the killed child keeps it from staying behind as a zombie.
        reap(0);
    }
}

bool ChildProcess::start(const Launch& launch) {
    std::vector<std::string> args = launch.args;
    std::vector<std::string> env = mergedEnvironment(launch.env);
    std::vector<char*> argv = pointers(args), envp = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const char* output = launch.outputFile.empty() ? "/dev/null" : launch.outputFile.c_str();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // This must follow the opening of stdout: stderr then shares its file offset, and the two
    // streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!launch.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, launch.workingDir.c_str());
    // Descriptors of the test process stay out of the child; only inheritFd is passed on.
    if (launch.inheritFd >= 0) fcntl(launch.inheritFd, F_SETFD, 0);
    int status = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, which is why strerror gets `status` and not
    // errno.
    if (status != 0) {
        pid_ = -1;
        ADD_FAILURE() << "cannot start " << args[0] << ": " << std::strerror(status);
        return false;
    }
    exitCode_ = -1;
    return true;
}

bool ChildProcess::reap(int options) {
    int status = 0;
    pid_t got = waitpid(pid_, &status, options);
    // With WNOHANG waitpid gives 0 while the child still runs; pid_ is then kept so that a later
    // call can try again.
    if (got != pid_) return false;
    // A child ended by SIGKILL, signal 9, is reported as 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
    return true;
}

bool ChildProcess::wait(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running()) {
        // Polling comes before the deadline check, so even a limit of 0 seconds notices a child
        // that has already ended.
        if (reap(WNOHANG)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void ChildProcess::stop(double graceSeconds) {
    if (!running()) return;
    kill(pid_, SIGTERM);
    if (wait(graceSeconds)) return;
    kill(pid_, SIGKILL);
    reap(0);
}

std::string ChildProcess::run(const Launch& launch, double seconds, int& exitCode) {
    Launch captured = launch;
    std::string pattern = ::testing::TempDir() + "brawler_child_XXXXXX";
    // mkstemp writes the chosen name over the X characters, so it needs a writable buffer with a
    // terminating zero.
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    int fd = mkstemp(path.data());
    if (fd < 0) {
        exitCode = -1;
        return {};
    }
    close(fd);
    captured.outputFile = path.data();
    ChildProcess child;
    exitCode = -1;
    if (child.start(captured)) {
        if (child.wait(seconds)) {
            exitCode = child.exitCode();
        } else {
            // exitCode stays -1 here even though stop() collects a status, and what the child
            // wrote so far is still returned.
            child.stop(1.0);
        }
    }
    std::ifstream in(path.data());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unlink(path.data());
    return text;
}

void ChildProcess::signal(int number) {
    if (pid_ > 0) kill(pid_, number);
}

bool ChildProcess::onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}
