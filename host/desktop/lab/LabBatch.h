#pragma once

#include "host/desktop/lab/LabOptions.h"
#include "host/desktop/lab/LabRunner.h"

// A `--lab` run: checks the result file (refusing a file that holds results
// unless the run resumes it), plays the shard's matches not in it yet, appends
// a line per finished match, and at the end, with every match played, rewrites
// the file in a fixed order (battle, build, seed), so the same run always
// leaves the same bytes.
class LabBatch {
public:
    // The exit status: 0 done, 1 a match or a write failed, 2 refused before any
    // match, 130 stopped by a signal.
    static int run(const LabOptions& options, const LabRunner::Play& play);

    // The matches of the options' shard, seed by seed, each with every battle
    // type and build (so a run stopped early holds about as many of each).
    static std::vector<LabMatch> matchesOf(const LabOptions& options);
};
