#include "game/battle/fighters/FighterCombat.h"

#include <algorithm>
#include <cstdlib>

#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/effects/buffs/HitAddSpeed.h"
#include "game/battle/effects/items/Gem.h"
#include "game/battle/effects/weapons/Tornado.h"
#include "game/battle/fighters/PlayerBase.h"

namespace {

// Gem count by dropped weight: more than `above` drops `count` gems.
struct GemStep {
    float above;
    int count;
};
constexpr GemStep GEM_STEPS[] = {{850, 11}, {750, 10}, {650, 9}, {550, 8}, {450, 7},
                                 {350, 6},  {250, 5},  {150, 4}, {50, 3}};
constexpr int FEWEST_GEMS = 2;

PlayerBase* fighterAt(int id) {
    GameLayer* arena = GameLayer::_instance;
    if (!arena || id < 0 || id >= FIGHTER_COUNT) return nullptr;
    return arena->fighters[id];
}

}  // namespace

FighterCombat::GemDrop FighterCombat::gemDrop(int weight, float dropRatio) {
    float dropped = static_cast<float>(weight) * dropRatio;
    int count = FEWEST_GEMS;
    for (const GemStep& step : GEM_STEPS) {
        if (dropped > step.above) {
            count = step.count;
            break;
        }
    }
    return {count, static_cast<int>(dropped / static_cast<float>(count))};
}

int FighterCombat::gemValue(int per) {
    return per + static_cast<int>(lrand48() % (per / 2));
}

void FighterCombat::addHp(PlayerBase& f, float delta) {
    f.hp += delta;
    if (f.hp < 0) {  // exactly 0 does not kill
        f.hp = 0;
        die(f);
    } else if (f.hp > f.getHpLmt()) {
        f.hp = f.getHpLmt();
    }
}

void FighterCombat::die(PlayerBase& f) {
    // The dying buff clears `alive` at once: the command that dealt the blow
    // starts no knock reaction and the sender's assistCount sees a dead fighter.
    f.attachBuff(BUFF_DEATH);
    dropGems(f);
    // The share is lost whether or not gems were scattered.
    f.addWeight(static_cast<int>(static_cast<float>(-f.weight) * f.dropRatio));
}

void FighterCombat::dropGems(PlayerBase& f) {
    GemDrop drop = gemDrop(f.weight, f.dropRatio);
    if (!drop.scatters()) return;
    GameLayer* arena = GameLayer::_instance;
    for (int i = 0; i < drop.count; ++i) {
        int value = gemValue(drop.per);
        if (!arena) continue;  // a fighter outside an arena has nowhere to drop them
        auto* gem = static_cast<Gem*>(arena->prodeceElement(ELEM_GEM));
        gem->start();
        gem->setPosition(f.getPosition());
        gem->setConCnt(value);
        gem->setDirSign(gemSide(i, drop.count));
        arena->droppedGems.push_back(gem);
    }
}

void FighterCombat::assistCount(PlayerBase& victim, int attackerId) {
    PlayerBase* attacker = fighterAt(attackerId);
    // A blow from the victim's own side (its own or an ally's bomb blast)
    // earns no credit: it neither opens an assist nor counts as a kill.
    bool ownSide =
        attackerId == victim.getId() || (attacker && attacker->getGroup() == victim.getGroup());
    if (victim.alive) {
        if (ownSide) return;
        victim.assistTime = 0;
        std::vector<int>& recent = victim.recentAttackers;
        if (std::find(recent.begin(), recent.end(), attackerId) == recent.end())
            recent.push_back(attackerId);
        return;
    }
    if (attacker && !ownSide)
        attacker->addKillCnt();
    else
        ++victim.unclaimedDeathCnt;
    for (int helper : victim.recentAttackers)
        if (helper != attackerId)
            if (PlayerBase* f = fighterAt(helper)) f->addAssistCnt();
    victim.addDeathCnt();
}

void FighterCombat::hitSomeone(PlayerBase& f, float damage) {
    if (int level = f.getSkillLvl(3); level > 0)  // Energy Drain
        f.addMp(static_cast<float>(level * 16));
    if (int level = f.getSkillLvl(8); level > 0)  // Lifesteal
        f.addHp(static_cast<float>(level * 0.25 * damage));
    bool spun = false;
    if (f.getSkillLvl(4) > 0 && f.isCanRotateAttack()) {  // Vortex Slash
        f.attachBuff(BUFF_ROTATE_HIT);
        spun = true;
    }
    if (!spun && f.getSkillLvl(2) > 0) launchTornado(f);
    if (f.getSkillLvl(5) > 0) boostSpeed(f);
}

void FighterCombat::launchTornado(PlayerBase& f) {
    Tornado::launch(&f, f.getTorPoint());
}

void FighterCombat::boostSpeed(PlayerBase& f) {
    // A running boost starts its time again; otherwise a new one is attached.
    HitAddSpeed::onHitLanded(&f);
}

void FighterCombat::addAttNum(PlayerBase& f) {
    ++f.attNum;
    if (f.attNum > 2 || !f.isHaveNextAttack()) f.attNum = 0;
}
