#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/desktop/lab/HeroBuild.h"

// The command line of the balance lab: a batch run (--lab) or a report over
// result files (--lab-report). Either takes the whole command line.
struct LabOptions {
    enum class Mode { RUN, REPORT };

    Mode mode = Mode::RUN;
    // --lab
    long matches = 0;  // per build and battle type
    long seed = 1;     // first seed
    int jobs = 0;      // processes at a time; 0 until parsed (then the number of cores)
    std::vector<std::string> battles{"single"};
    std::vector<int> skills{1};
    std::array<int, 3> talents{0, 0, 0};
    int shard = 1, shards = 1;  // the shard-th of `shards` slices of the seed range
    std::string out;
    bool resume = false;
    long frames = -1;  // stop each match after this many frames; -1 = play it out
    // --lab-report
    std::vector<std::string> inputs;
    std::string chart;
    std::string csv;
    // both
    std::string res;
    std::string error;  // set when the arguments were refused

    // Whether the arguments are the lab's (--lab or --lab-report among them).
    static bool wanted(int argc, const char* const* argv);
    static LabOptions parse(int argc, const char* const* argv);

    // The first and one past the last seed of this shard.
    long firstSeed() const;
    long endSeed() const;
    // The hero builds the run plays, in this order.
    std::vector<HeroBuild> builds() const;
};
