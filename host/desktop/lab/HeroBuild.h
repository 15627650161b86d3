#pragma once

#include <array>
#include <string>

class AppCenter;

// What the hero brings into a match from the profile: the equipped skill and the
// three talent levels. A build is put into a profile the way a player gets it in
// the lobby (levels earned for talent points, points spent, fragments compounded,
// the skill equipped), so the arena reads it at set-up as it reads any profile.
struct HeroBuild {
    int skill = 1;                        // 1..SKILL_COUNT
    std::array<int, 3> talents{0, 0, 0};  // each 0..MAX_TECH_LVL

    // "3" -> 3; false when the text is not a skill id.
    static bool parseSkill(const char* text, int& skill);
    // "1,0,5" -> {1, 0, 5}; false unless three levels 0..MAX_TECH_LVL.
    static bool parseTalents(const char* text, std::array<int, 3>& talents);
    // "1,0,5"
    std::string talentText() const;

    // Brings `profile` to this build. False with `error` when the profile cannot
    // hold it (talents already above it, or a refused step).
    bool applyTo(AppCenter& profile, std::string& error) const;

    bool operator==(const HeroBuild&) const = default;
    auto operator<=>(const HeroBuild&) const = default;
};
