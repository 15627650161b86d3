#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "host/desktop/lab/HeroBuild.h"
#include "host/desktop/lab/LabResult.h"

// One match the lab plays.
struct LabMatch {
    std::string battle = "single";
    HeroBuild build;
    long seed = 0;
    long frames = -1;  // stop after this many frames; -1 = play it out
    std::string res;   // --res of the run ("" = found as a brawler run finds it)

    // The brawler command line that plays the same match on its own.
    std::vector<std::string> arguments() const;
    std::string commandText() const;
};

// Plays matches in worker processes, `jobs` at a time: each match in a child
// forked for it (so it starts from the same fresh process state as a brawler
// run of its own), which sends its result line back through a pipe. The
// parent hands every result to `done` as the matches finish. SIGINT and
// SIGTERM stop the run: no new match starts, the running ones are stopped, and
// what finished before is kept.
class LabRunner {
public:
    // Runs in the child: plays the match; false with `error` when it could not.
    using Play = std::function<bool(const LabMatch&, LabResult&, std::string& error)>;
    // Runs in the parent for each result; false stops the run with `error`.
    using Done = std::function<bool(const LabResult&, std::string& error)>;

    struct Outcome {
        long played = 0;
        std::vector<std::string> failures;  // one line per failed match
        std::string stopError;              // what stopped the run, if anything did
        bool interrupted = false;
    };

    LabRunner(Play play, int jobs) : play_(std::move(play)), jobs_(jobs) {}

    Outcome run(const std::vector<LabMatch>& matches, const Done& done);

private:
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::size_t match = 0;
        std::string output;
        bool stopped = false;  // killed by the run itself
    };

    bool start(const LabMatch& match, std::size_t index, Worker& worker, std::string& error);
    [[noreturn]] void child(const LabMatch& match, int fd);
    // Reads what the worker sent; true when it is over (reaped).
    bool collect(Worker& worker, const std::vector<LabMatch>& matches, const Done& done,
                 Outcome& outcome);

    Play play_;
    int jobs_;
};
