#pragma once

#include <string>
#include <vector>

#include "host/desktop/lab/LabOptions.h"
#include "host/desktop/lab/LabResult.h"

// What a set of lab results says: per battle type and hero build, how often the
// hero's team won (with a 95 % Wilson interval), the hero's mean place and
// weight, kills and deaths per match; per battle type and skill, the win rate
// of heroes that learned it against those that did not. Sums are whole
// numbers, so the report does not depend on the order of the results: shards
// merged in any order give the same bytes.
class LabReport {
public:
    struct Interval {
        double low = 0, high = 0;
    };
    // The 95 % Wilson score interval of `wins` out of `matches` (0..1).
    static Interval wilson(long wins, long matches);

    struct Group {
        long matches = 0, wins = 0;
        long placeSum = 0, weightSum = 0, killSum = 0, deathSum = 0;
        void add(const LabResult& r);
        double winRate() const { return matches ? double(wins) / double(matches) : 0; }
        double mean(long sum) const { return matches ? double(sum) / double(matches) : 0; }
    };
    struct BuildRow {
        std::string battle;
        HeroBuild build;
        Group group;
    };
    struct SkillRow {
        std::string battle;
        int skill = 0;
        Group learned, notLearned;
    };

    std::vector<BuildRow> builds;  // by battle type, then build
    std::vector<SkillRow> skills;  // by battle type, then skill id

    static LabReport of(const std::vector<LabResult>& results);
    // One result per match (battle, build, seed): later copies are dropped;
    // `duplicates` counts the copies equal to the kept one, `conflicts` the others.
    static std::vector<LabResult> merge(std::vector<LabResult> results, long& duplicates,
                                        long& conflicts);

    // Aligned text tables.
    std::string text() const;
    // One table: section (build, learned, not_learned), battle, skill, skill_name,
    // talents, matches, wins, win_rate, ci_low, ci_high, mean_place, mean_weight,
    // kills_per_match, deaths_per_match.
    std::string csv() const;

    // `--lab-report`: reads and merges the files, prints the tables, writes the
    // CSV and the chart if asked; the exit status.
    static int run(const LabOptions& options);
};
