#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/desktop/lab/LabResult.h"

class GameLayer;

// The result of one battle as the host prints it: the final leaderboard, the
// team ranking, the rewards the result panel granted and the world hash.
struct BattleReport {
    struct Row {
        int place = 0;  // 1..9
        std::string name;
        int team = 0;
        int weight = 0, kills = 0, assists = 0, deaths = 0;
        bool hero = false;
    };
    struct Team {
        int place = 0;  // 1..3
        int team = 0;
        int weight = 0;
    };

    std::string battle;  // single | multi
    long seed = 0;
    uint64_t frames = 0;
    bool timeUp = false;
    std::vector<Row> board;
    std::vector<Team> teams;
    int heroTeamPlace = 0;  // 1..3
    // The hero's build as the profile held it, and the skills it learned in the match.
    int heroSkill = 0;
    std::array<int, 3> heroTalents{};
    std::vector<int> heroLearned;  // skill ids, ascending
    bool rewarded = false;         // a multi battle reached its result
    int exp = 0;
    int fragmentSkill = 0;  // 0 = no fragment
    // The profile just after the rewards: level, experience, fragments of that skill.
    int profileLevel = 0, profileExp = 0, profileFragments = 0;
    uint64_t hash = 0;

    // The leaderboard and team ranking as the battle screen orders them.
    static BattleReport of(const GameLayer& arena);

    std::string text() const;
    std::string json() const;
    // The balance lab's line for this battle.
    LabResult labResult() const;
};
