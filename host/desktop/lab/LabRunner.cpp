#include "host/desktop/lab/LabRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "host/desktop/lab/LabResultFile.h"

namespace {

volatile sig_atomic_t stopAsked = 0;
constexpr int POLL_MS = 200;

void stopHandler(int) {
    stopAsked = 1;
}

// SIGINT and SIGTERM ask the run to stop while it runs; the old handlers come back after.
class StopSignals {
public:
    StopSignals() {
        stopAsked = 0;
        struct sigaction sa {};
        sa.sa_handler = stopHandler;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;  // no restart: poll() returns at once
        sigaction(SIGINT, &sa, &oldInt_);
        sigaction(SIGTERM, &sa, &oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

template <class Workers>
void stopAll(Workers& workers) {
    for (auto& w : workers) {
        kill(w.pid, SIGTERM);
        w.stopped = true;
    }
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

std::string exitText(int status) {
    if (WIFSIGNALED(status))
        return std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

std::vector<std::string> LabMatch::arguments() const {
    std::vector<std::string> args = {
        "--headless",     "--battle",           battle,
        "--seed",         std::to_string(seed), "--profile",
        ":memory:",       "--hero-skill",       std::to_string(build.skill),
        "--hero-talents", build.talentText()};
    if (!res.empty()) {
        args.push_back("--res");
        args.push_back(res);
    }
    if (frames >= 0) {
        args.push_back("--frames");
        args.push_back(std::to_string(frames));
    }
    return args;
}

std::string LabMatch::commandText() const {
    std::string text = "brawler";
    for (const std::string& a : arguments()) text += " " + a;
    return text;
}

LabRunner::Outcome LabRunner::run(const std::vector<LabMatch>& matches, const Done& done) {
    StopSignals signals;
    Outcome outcome;
    std::vector<Worker> workers;
    std::size_t next = 0;
    bool stopping = false;
    while (next < matches.size() || !workers.empty()) {
        if (stopAsked && !stopping) {
            stopping = true;
            outcome.interrupted = true;
            stopAll(workers);
        }
        while (!stopping && next < matches.size() && int(workers.size()) < jobs_) {
            Worker w;
            if (!start(matches[next], next, w, outcome.stopError)) {
                stopping = true;
                break;
            }
            ++next;
            workers.push_back(std::move(w));
        }
        if (stopping && workers.empty()) break;
        std::vector<pollfd> fds;
        for (const Worker& w : workers) fds.push_back({w.fd, POLLIN, 0});
        // Woken by a signal, or within POLL_MS if one came just before the wait.
        if (poll(fds.data(), fds.size(), POLL_MS) < 0) {
            if (errno == EINTR) continue;
            outcome.stopError = std::string("poll: ") + std::strerror(errno);
            stopping = true;
            stopAll(workers);
            continue;
        }
        for (std::size_t i = fds.size(); i-- > 0;) {
            if (!fds[i].revents) continue;
            if (!collect(workers[i], matches, done, outcome)) continue;
            workers.erase(workers.begin() + long(i));
            if (!outcome.stopError.empty() && !stopping) {
                stopping = true;
                stopAll(workers);
            }
        }
    }
    return outcome;
}

bool LabRunner::start(const LabMatch& match, std::size_t index, Worker& worker,
                      std::string& error) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe for a worker: ") + std::strerror(errno);
        return false;
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start a worker process: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        child(match, fds[1]);
    }
    ::close(fds[1]);
    worker.pid = pid;
    worker.fd = fds[0];
    worker.match = index;
    return true;
}

void LabRunner::child(const LabMatch& match, int fd) {
    // The worker dies with the run, whatever ends the parent.
    pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    // The match's own output (leaderboard, progress, warnings) would bury the lab's.
    int quiet = ::open("/dev/null", O_RDWR);
    if (quiet >= 0) {
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        if (quiet > STDERR_FILENO) ::close(quiet);
    }
    LabResult result;
    std::string error;
    bool ok = play_(match, result, error);
    std::string message = ok ? LabResultFile::line(result) : "!" + error + "\n";
    bool sent = writeAll(fd, message);
    _exit(ok && sent ? 0 : 1);
}

bool LabRunner::collect(Worker& w, const std::vector<LabMatch>& matches, const Done& done,
                        Outcome& outcome) {
    char buffer[4096];
    ssize_t n = ::read(w.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return false;
    if (n > 0) {
        w.output.append(buffer, std::size_t(n));
        return false;
    }
    ::close(w.fd);
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    const LabMatch& match = matches[w.match];
    auto fail = [&](const std::string& why) {
        outcome.failures.push_back(why + " (" + match.commandText() + ")");
    };
    bool whole = !w.output.empty() && w.output.back() == '\n';
    std::string text = whole ? w.output.substr(0, w.output.size() - 1) : w.output;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (whole && text.rfind('!', 0) == 0)
            fail("the match failed: " + text.substr(1));
        else if (!w.stopped && !stopAsked)  // Ctrl-C reaches the workers too
            fail("the match's process ended with " + exitText(status));
        return true;
    }
    LabResult result;
    std::string why;
    if (!whole || !LabResultFile::parseLine(text, result, why)) {
        fail("the match sent no result line" + (why.empty() ? "" : ": " + why));
        return true;
    }
    if (result.key() != std::tie(match.battle, match.build, match.seed)) {
        fail("the match's result names another match");
        return true;
    }
    ++outcome.played;
    done(result, outcome.stopError);  // a refusal sets stopError, which stops the run
    return true;
}
