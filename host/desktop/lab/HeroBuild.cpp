#include "host/desktop/lab/HeroBuild.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "game/data/AppCenter.h"
#include "game/data/ConfigurationMgr.h"

namespace {

bool smallNumber(std::string_view text, int min, int max, int& out) {
    if (text.empty() || text.size() > 3) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < min || v > max) return false;
    out = v;
    return true;
}

// Experience until the next level-up gives one more talent point; false at the top level.
bool earnTalentPoint(AppCenter& profile) {
    int level = profile.getPlayerLvl();
    if (level < 0 || level >= MAX_PLAYER_LVL) return false;
    int missing = EXP_UPGRADE_NEED[level] - profile.getPlayerExp();
    profile.addPlayerExp(missing > 0 ? missing : 0);
    return profile.getPlayerLvl() == level + 1;
}

}  // namespace

bool HeroBuild::parseSkill(const char* text, int& skill) {
    return text && smallNumber(text, 1, SKILL_COUNT, skill);
}

bool HeroBuild::parseTalents(const char* text, std::array<int, 3>& talents) {
    if (!text) return false;
    std::string_view rest = text;
    std::array<int, 3> levels{};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::size_t comma = rest.find(',');
        bool last = i + 1 == levels.size();
        if (last != (comma == std::string_view::npos)) return false;
        if (!smallNumber(rest.substr(0, comma), 0, MAX_TECH_LVL, levels[i])) return false;
        rest = last ? std::string_view() : rest.substr(comma + 1);
    }
    talents = levels;
    return true;
}

std::string HeroBuild::talentText() const {
    return std::to_string(talents[0]) + "," + std::to_string(talents[1]) + "," +
           std::to_string(talents[2]);
}

bool HeroBuild::applyTo(AppCenter& profile, std::string& error) const {
    int points = 0;
    for (int t = 1; t <= TECH_COUNT; ++t) {
        int have = profile.getTechLvl(t);
        if (have > talents[t - 1]) {
            error = "the profile's talent " + std::to_string(t) + " is at level " +
                    std::to_string(have) + ", above the build's " + std::to_string(talents[t - 1]);
            return false;
        }
        points += talents[t - 1] - have;
    }
    while (profile.getLeftTech() < points) {
        if (!earnTalentPoint(profile)) {
            error = "the profile cannot earn the " + std::to_string(points) +
                    " talent points the build needs";
            return false;
        }
    }
    for (int t = 1; t <= TECH_COUNT; ++t) {
        while (profile.getTechLvl(t) < talents[t - 1]) {
            if (!profile.addTechLvl(t)) {
                error = "the profile refused to raise talent " + std::to_string(t);
                return false;
            }
        }
    }
    if (!profile.isSkillUnLock(skill)) {
        std::string chip =
            ConfigurationMgr::GetInstance()->get("skill", std::to_string(skill).c_str(), "chip");
        int need = std::atoi(chip.c_str()) - profile.getSkillPiece(skill);
        if (need > 0 && !profile.addSkillPiece(skill, need)) {
            error = "the profile refused the fragments of skill " + std::to_string(skill);
            return false;
        }
        if (!profile.compoundSkill(skill)) {
            error = "the profile refused to unlock skill " + std::to_string(skill);
            return false;
        }
    }
    profile.setCurSkill(skill);
    if (profile.getCurSkill() != skill) {
        error = "the profile refused to equip skill " + std::to_string(skill);
        return false;
    }
    return true;
}
