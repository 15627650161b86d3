#include "host/desktop/BattleReport.h"

#include <cinttypes>
#include <cstdio>

#include "game/battle/arena/GameLayer.h"
#include "game/battle/arena/Standings.h"
#include "game/battle/arena/WorldHash.h"
#include "game/battle/fighters/Player.h"
#include "game/data/AppCenter.h"
#include "host/desktop/FormatText.h"

namespace {

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            out += formatText("\\u%04x", c);
        } else {
            out += char(c);
        }
    }
    return out + '"';
}

// Columns a terminal gives the text: one per character, two for the wide
// scripts (CJK, kana, Hangul) and emoji.
int displayWidth(const std::string& utf8) {
    int width = 0;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. The bytes E4 B8 AD give 4, then 0x138, then 0x4E2D, which lies in a wide range
        // and counts two columns.
        uint32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
        // The size check keeps a sequence cut off at the end of the string from reading past it.
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                    (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                    (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x1F300 && cp <= 0x1FAFF);
        width += wide ? 2 : 1;
        i += size_t(length);
    }
    return width;
}

// The name followed by spaces up to `columns` terminal columns.
std::string padded(const std::string& name, int columns) {
    int width = displayWidth(name);
    // Padding by hand is needed because a printf width counts bytes, not columns. A name already
    // wider than the column is kept whole and gets no spaces.
    return name + std::string(width < columns ? size_t(columns - width) : 0, ' ');
}

}  // namespace

BattleReport BattleReport::of(const GameLayer& arena) {
    BattleReport r;
    int place = 0;
    for (const RankData& row : Standings::ranking(arena)) {
        const PlayerBase* f = arena.fighters[row.index];
        r.board.push_back({++place, row.name, row.group, row.score, f->killCnt, f->assistCnt,
                           f->deathCnt, row.index == 0});
    }
    std::array<int, 3> sums = Standings::groupSums(arena);
    std::array<int, 3> places = Standings::groupPlaces(sums);
    r.teams.resize(3);
    for (int g = 0; g < 3; ++g) r.teams[places[g]] = {places[g] + 1, g, sums[g]};
    if (arena.hero) {
        r.heroTeamPlace = places[unsigned(arena.hero->getGroup()) % 3] + 1;
        for (int id = 1; id <= SKILL_COUNT; ++id)
            if (arena.hero->getSkillLvl(id) > 0) r.heroLearned.push_back(id);
    }
    const AppCenter* profile = AppCenter::GetInstance();
    r.heroSkill = profile->getCurSkill();
    for (int t = 0; t < TECH_COUNT; ++t) r.heroTalents[unsigned(t)] = profile->getTechLvl(t + 1);
    r.timeUp = arena.remainTime <= 0;
    r.hash = WorldHash::of(arena);
    return r;
}

std::string BattleReport::text() const {
    std::string s =
        formatText("final leaderboard (%s battle, seed %ld, %s after %" PRIu64 " frames)\n",
                   battle.c_str(), seed, timeUp ? "time up" : "left", frames);
    s += "place  name                  team  weight  kills  assists  deaths\n";
    for (const Row& row : board) {
        s += formatText("%5d  %s  %4d  %6d  %5d  %7d  %6d%s\n", row.place,
                        padded(row.name, 20).c_str(), row.team, row.weight, row.kills, row.assists,
                        row.deaths, row.hero ? "  (hero)" : "");
    }
    s += "team ranking\n";
    for (const Team& t : teams)
        s += formatText("%5d  team %d  weight %d%s\n", t.place, t.team, t.weight,
                        t.place == heroTeamPlace ? "  (hero's team)" : "");
    if (battle == "multi") {
        if (!rewarded) {
            s += "rewards: none (the result panel was not reached)\n";
        } else if (fragmentSkill > 0) {
            s += formatText("rewards: experience +%d, one fragment of skill %d (%s)\n", exp,
                            fragmentSkill, _SKILL_NAMES[fragmentSkill - 1]);
        } else {
            s += formatText("rewards: experience +%d, no fragment (the drawn skill is unlocked)\n",
                            exp);
        }
        if (rewarded) {
            s += formatText("profile now: level %d, experience %d", profileLevel, profileExp);
            if (fragmentSkill > 0)
                s += formatText(", %d fragment(s) of skill %d", profileFragments, fragmentSkill);
            s += "\n";
        }
    }
    s += formatText("world hash %016" PRIx64 "\n", hash);
    return s;
}

std::string BattleReport::json() const {
    std::string s = "{\n";
    s += formatText("  \"battle\": %s,\n  \"seed\": %ld,\n  \"frames\": %" PRIu64 ",\n",
                    jsonString(battle).c_str(), seed, frames);
    s += formatText("  \"timeUp\": %s,\n  \"leaderboard\": [\n", timeUp ? "true" : "false");
    for (std::size_t i = 0; i < board.size(); ++i) {
        const Row& r = board[i];
        s += formatText(
            "    {\"place\": %d, \"name\": %s, \"team\": %d, \"weight\": %d, \"kills\": %d, "
            "\"assists\": %d, \"deaths\": %d, \"hero\": %s}%s\n",
            r.place, jsonString(r.name).c_str(), r.team, r.weight, r.kills, r.assists, r.deaths,
            r.hero ? "true" : "false", i + 1 < board.size() ? "," : "");
    }
    s += "  ],\n  \"teams\": [\n";
    for (std::size_t i = 0; i < teams.size(); ++i)
        s += formatText("    {\"place\": %d, \"team\": %d, \"weight\": %d}%s\n", teams[i].place,
                        teams[i].team, teams[i].weight, i + 1 < teams.size() ? "," : "");
    s += formatText("  ],\n  \"heroTeamPlace\": %d,\n", heroTeamPlace);
    std::string learned;
    for (int id : heroLearned) learned += (learned.empty() ? "" : ", ") + std::to_string(id);
    s += formatText("  \"hero\": {\"skill\": %d, \"talents\": [%d, %d, %d], \"learned\": [%s]},\n",
                    heroSkill, heroTalents[0], heroTalents[1], heroTalents[2], learned.c_str());
    if (rewarded)
        s += formatText(
            "  \"rewards\": {\"experience\": %d, \"fragmentSkill\": %d, \"profileLevel\": %d, "
            "\"profileExperience\": %d, \"profileFragments\": %d},\n",
            exp, fragmentSkill, profileLevel, profileExp, profileFragments);
    else
        s += "  \"rewards\": null,\n";
    s += formatText("  \"worldHash\": \"%016" PRIx64 "\"\n}\n", hash);
    return s;
}

LabResult BattleReport::labResult() const {
    LabResult r;
    r.battle = battle;
    r.seed = seed;
    r.build.skill = heroSkill;
    r.build.talents = heroTalents;
    for (const Row& row : board) {
        if (!row.hero) continue;
        r.place = row.place;
        r.weight = row.weight;
        r.kills = row.kills;
        r.assists = row.assists;
        r.deaths = row.deaths;
    }
    r.teamPlace = heroTeamPlace;
    r.learned = heroLearned;
    r.frames = frames;
    r.worldHash = hash;
    return r;
}
