#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "host/desktop/lab/HeroBuild.h"

// One match of a balance-lab run, as one line of its result file: which match
// (battle type, hero build, seed) and how the hero did in it.
struct LabResult {
    std::string battle = "single";  // single | multi
    HeroBuild build;
    long seed = 0;
    int place = 0;      // the hero's place on the final leaderboard, 1..9
    int teamPlace = 0;  // the hero's team's rank, 1..3 (1 = won)
    int weight = 0, kills = 0, assists = 0, deaths = 0;
    std::vector<int> learned;  // skill ids the hero learned in the match, ascending
    uint64_t frames = 0;
    uint64_t worldHash = 0;

    // What names the match: no two lines of a run share it.
    auto key() const { return std::tie(battle, build, seed); }
    bool operator==(const LabResult&) const = default;
};
