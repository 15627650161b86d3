#include "game/battle/fighters/FighterGrowth.h"

#include <algorithm>
#include <cstdlib>

#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/actions/UseFactory.h"
#include "game/battle/fighters/PlayerBase.h"

namespace {

constexpr int SKILL_COUNT = 10;
constexpr int SKILLS_OFFERED_UNTIL = 4;  // skillCnt up to 4 still learns: five skills in all
constexpr int BRUTAL_CHARGE = 9;
constexpr int SHIELD = 10;
// A gem (more than 3) heals less per limit point and gives a flat 5 experience.
constexpr int MUSHROOM_MAX = 3;
constexpr int GEM_EXP = 5;

// Computer fighters' first skill: the highest draw (of 0..99) each one takes.
struct FirstSkill {
    long upToDraw;
    int skill;
};
constexpr FirstSkill FIRST_SKILLS[] = {
    {39, 1},   // "Magnet" 40 %
    {69, 10},  // "Shield" 30 %
    {89, 9},   // "Brutal Charge" 20 %
    {95, 2},   // "Tornado" 6 %
    {99, 4},   // "Vortex Slash" 4 %
};

}  // namespace

void FighterGrowth::addWeight(PlayerBase& f, int n) {
    float old = f.getHpLmt();
    f.weight += n;
    f.recomputeStats();
    if (n < 0) return;
    float gain = f.getHpLmt() - old;
    if (n > MUSHROOM_MAX) {
        f.addHp(gain * 1.25f);
        f.addExp(GEM_EXP);
    } else {
        f.addHp(gain * 2.5f);
        if (n != 0) f.addExp(n);
    }
}

void FighterGrowth::addExp(PlayerBase& f, int n) {
    f.exp += n;
    int need = expNeeded(f.grade);
    if (f.exp >= need) {
        f.exp -= need;
        f.upgrade();
    }
    f.statusPlate.showExp(static_cast<float>(static_cast<int>(
        static_cast<float>(f.exp) / static_cast<float>(expNeeded(f.grade)) * 100)));
}

void FighterGrowth::upgrade(PlayerBase& f) {
    f.raiseGrade();
    if (f.skillCnt <= SKILLS_OFFERED_UNTIL) {
        std::array<int, 3> offer = f.getSkillSelect();
        f.learnSkill(offer[lrand48() % 3] + 1);
        ++f.skillCnt;
    }
    f.playUpgradeEffect();
}

std::array<int, 3> FighterGrowth::skillSelect() {
    std::array<int, 3> offer{};
    int count = 0;
    while (count < 3) {
        int v = static_cast<int>(lrand48() % SKILL_COUNT);
        if (std::find(offer.begin(), offer.begin() + count, v) == offer.begin() + count)
            offer[count++] = v;
    }
    return offer;
}

void FighterGrowth::learnSkill(PlayerBase& f, int id) {
    if (id < 1 || id > SKILL_COUNT) return;
    ++f.skillLvl[id];
    if (id == BRUTAL_CHARGE || id == SHIELD) f.setSkill2(id);
}

int FighterGrowth::firstSkillOfDraw(long r) {
    for (const FirstSkill& row : FIRST_SKILLS)
        if (r <= row.upToDraw) return row.skill;
    return 0;
}

// Each binding replaces the slot's action; a kind without an action (0 among
// them) leaves the slot empty.
void FighterGrowth::setSkill2(PlayerBase& f, int id) {
    f.bindUse(f.skill2Use, UseFactory::makeSkill(id, &f));
}

void FighterGrowth::setSkill3(PlayerBase& f, int prop) {
    f.bindUse(f.skill3Use, UseFactory::makeProp(prop, &f));
}
