#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

// A program the host tests start and watch: spawned from PATH with the test's
// environment plus overrides, output sent to a file, and never left behind —
// the destructor kills whatever still runs.
class ChildProcess {
public:
    struct Launch {
        std::vector<std::string> args;           // args[0] is looked up in PATH
        std::map<std::string, std::string> env;  // added to / replacing the inherited ones
        std::string outputFile;                  // stdout and stderr; "" = /dev/null
        int inheritFd = -1;                      // one descriptor the child keeps open
        std::string workingDir;                  // "" = the test's own
    };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool start(const Launch& launch);
    bool running() const { return pid_ > 0; }
    // True when the child ended within `seconds`; exitCode() then tells how.
    bool wait(double seconds);
    // Sends the signal to the child (while it runs).
    void signal(int number);
    // SIGTERM, then SIGKILL if it has not ended after `graceSeconds`.
    void stop(double graceSeconds);
    // The exit status, or 128 + signal number when a signal ended it.
    int exitCode() const { return exitCode_; }

    // Runs to the end, or kills it after `seconds` and sets `exitCode` to -1;
    // returns what it wrote.
    static std::string run(const Launch& launch, double seconds, int& exitCode);
    static bool onPath(const std::string& program);

private:
    bool reap(int options);

    pid_t pid_ = -1;
    int exitCode_ = -1;
};
