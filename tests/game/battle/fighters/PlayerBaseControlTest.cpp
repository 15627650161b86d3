#include <gtest/gtest.h>

#include <string>

#include "game/app/EventArgs.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/fighters/AiPlayer.h"
#include "game/battle/fighters/PlayerCommand.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

using Flag = bool PlayerBase::*;

// The member pointer lets one loop set any flag through f->*flag; the name is there for the
// failure message.
struct FlagName {
    Flag flag;
    const char* name;
};

// The order matters: entry i belongs to character i of every refuses string in GATES. A flag added
// or moved here needs the same change in all those strings.
const FlagName FLAGS[] = {
    {&PlayerBase::knockedBack, "knockedBack"}, {&PlayerBase::knockedDown, "knockedDown"},
    {&PlayerBase::pushed, "pushed"},           {&PlayerBase::invulnerable, "invulnerable"},
    {&PlayerBase::rolling, "rolling"},         {&PlayerBase::parrying, "parrying"},
    {&PlayerBase::flyKicking, "flyKicking"},   {&PlayerBase::spinning, "spinning"},
    {&PlayerBase::throwing, "throwing"},
};

struct GateCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    bool (*ask)(PlayerBase*);
    const char* refuses;  // one 'x' per flag of FLAGS that refuses, '.' otherwise
};

// Read against FLAGS, "xxx.x.x.." for isCanMove means refused when knocked back, knocked down,
// pushed, rolling or fly kicking, and allowed when invulnerable, parrying, spinning or throwing.
const GateCase GATES[] = {
    {"isCanMove", [](PlayerBase* f) { return f->isCanMove(); }, "xxx.x.x.."},
    {"isCanRoll", [](PlayerBase* f) { return f->isCanRoll(); }, "xxx.xxxx."},
    {"isCanAttack", [](PlayerBase* f) { return f->isCanAttack(); }, "xx...xxx."},
    {"isCanRotateAttack", [](PlayerBase* f) { return f->isCanRotateAttack(); }, "xx...x.x."},
    {"isCanParry", [](PlayerBase* f) { return f->isCanParry(); }, "xx..xxxx."},
    {"isCanFlyKick", [](PlayerBase* f) { return f->isCanFlyKick(); }, "xx..xxxx."},
    {"isCanUseProp", [](PlayerBase* f) { return f->isCanUseProp(); }, "xx..xxxxx"},
    {"isCanThrowProp", [](PlayerBase* f) { return f->isCanThrowProp(); }, "xx..xxxx."},
    {"isCanUseBlood", [](PlayerBase* f) { return f->isCanUseBlood(); }, "xx..xxxxx"},
    {"isCanTarget", [](PlayerBase* f) { return f->isCanTarget(); }, "xx......."},
    {"isCanBeAttacked", [](PlayerBase* f) { return f->isCanBeAttacked(); }, ".x.x....."},
    {"isCanBeTorAttacked", [](PlayerBase* f) { return f->isCanBeTorAttacked(); }, "...x....."},
};

TEST_F(FighterTest, EachGateRefusesExactlyOnItsFlags) {
    PlayerBase* f = make<AiPlayer>();
    // Above the dearest cost in MANA_GATES, 65, so the queries that also look at mana can refuse
    // only because of a flag.
    f->mp = 100;
    for (const GateCase& gate : GATES) {
        EXPECT_TRUE(gate.ask(f)) << gate.name << " with no flag set";
        for (std::size_t i = 0; i < std::size(FLAGS); ++i) {
            // One flag at a time, cleared again before the next, so a refusal can be blamed on
            // that flag alone.
            f->*(FLAGS[i].flag) = true;
            bool refuses = gate.refuses[i] == 'x';
            EXPECT_EQ(gate.ask(f), !refuses) << gate.name << " with " << FLAGS[i].name;
            f->*(FLAGS[i].flag) = false;
        }
        f->alive = false;
        EXPECT_FALSE(gate.ask(f)) << gate.name << " on a dead fighter";
        // The same fighter serves all gates, so it has to be alive again for the next one.
        f->alive = true;
    }
}

struct ManaCase {
    const char* name;
    bool (*ask)(PlayerBase*);
    float need;
};

const ManaCase MANA_GATES[] = {
    {"isCanRoll", [](PlayerBase* f) { return f->isCanRoll(); }, 40},
    {"isCanParry", [](PlayerBase* f) { return f->isCanParry(); }, 65},
    {"isCanFlyKick", [](PlayerBase* f) { return f->isCanFlyKick(); }, 60},
};

TEST_F(FighterTest, ManaGatesNeedTheirCostExactly) {
    PlayerBase* f = make<AiPlayer>();
    for (const ManaCase& gate : MANA_GATES) {
        // For the parry this tries 64.9, which is refused, and then 65, which is enough.
        f->mp = gate.need - 0.1f;
        EXPECT_FALSE(gate.ask(f)) << gate.name;
        f->mp = gate.need;
        EXPECT_TRUE(gate.ask(f)) << gate.name;
    }
}

TEST_F(FighterTest, HealGateRefusesWhileAHealRuns) {
    PlayerBase* f = make<AiPlayer>();
    BuffBase* heal = f->buffs.attach(std::make_unique<BuffBase>(BUFF_ADD_BLOOD));
    heal->reset(f);
    EXPECT_FALSE(f->isCanUseBlood());
    heal->cleanup();  // a done heal no longer counts
    EXPECT_TRUE(f->isCanUseBlood());
}

TEST_F(FighterTest, APlainBuffNumberedAsTargetingIsNoTarget) {
    PlayerBase* f = make<AiPlayer>();
    f->buffs.attach(std::make_unique<BuffBase>(BUFF_TARGET))->reset(f);
    EXPECT_FALSE(f->isTarget());
}

// --- the command table ------------------------------------------------------

struct CommandCase {
    const char* name;
    int command;
    Flag state;  // set before the command; null: none
    // What control() returns. It does not tell whether a reaction was added: a team push returns 0
    // and still appends a buff.
    int result;
    // True when the target loses exactly the 100 points of attack in the payload.
    bool damaged;
    int reactions;  // buffs appended
};

// Rows differ in which part a state blocks. A fighter already knocked back takes a first punch's
// damage without a second reaction, while the third punch still adds one. The tornado hurts a
// fighter on the ground, but punches and bombs do not. Growing works in spite of invulnerability
// or a knockdown, and parrying does not lessen a fly kick.
const CommandCase COMMANDS[] = {
    {"punch1", CMD_PUNCH1, nullptr, 1, true, 1},
    {"punch1 on knocked back", CMD_PUNCH1, &PlayerBase::knockedBack, 1, true, 0},
    {"punch2", CMD_PUNCH2, nullptr, 1, true, 1},
    {"punch3 on knocked back knocks down", CMD_PUNCH3, &PlayerBase::knockedBack, 1, true, 1},
    {"punch on knocked down", CMD_PUNCH1, &PlayerBase::knockedDown, 0, false, 0},
    {"punch on invulnerable", CMD_PUNCH3, &PlayerBase::invulnerable, 0, false, 0},
    {"team push", CMD_TEAM_PUSH, nullptr, 0, false, 1},
    {"team push on pushed", CMD_TEAM_PUSH, &PlayerBase::pushed, 0, false, 0},
    {"team push on knocked down", CMD_TEAM_PUSH, &PlayerBase::knockedDown, 0, false, 0},
    {"team push on invulnerable", CMD_TEAM_PUSH, &PlayerBase::invulnerable, 0, false, 0},
    {"grow on invulnerable", CMD_GROW, &PlayerBase::invulnerable, 1, false, 0},
    {"grow on knocked down", CMD_GROW, &PlayerBase::knockedDown, 1, false, 0},
    {"tornado", CMD_TORNADO_HIT, nullptr, 1, true, 1},
    {"tornado on knocked down", CMD_TORNADO_HIT, &PlayerBase::knockedDown, 1, true, 0},
    {"tornado on invulnerable", CMD_TORNADO_HIT, &PlayerBase::invulnerable, 0, false, 0},
    {"parry counter", CMD_PARRY_COUNTER, nullptr, 1, true, 1},
    {"fly kick", CMD_FLY_KICK_HIT, nullptr, 1, true, 1},
    {"fly kick on parrying", CMD_FLY_KICK_HIT, &PlayerBase::parrying, 1, true, 1},
    {"fly kick on knocked back", CMD_FLY_KICK_HIT, &PlayerBase::knockedBack, 1, true, 0},
    {"spin", CMD_SPIN_HIT, nullptr, 1, true, 0},
    {"hammer", CMD_HAMMER_HIT, nullptr, 1, true, 1},
    {"bomb", CMD_BOMB_HIT, nullptr, 1, true, 1},
    {"bomb on knocked down", CMD_BOMB_HIT, &PlayerBase::knockedDown, 0, false, 0},
    {"unknown 0", 0, nullptr, 0, false, 0},
    {"unknown 12", 12, nullptr, 0, false, 0},
};

// A fighter just placed is invulnerable for 2 s; the cases start after that.
PlayerBase* pastReviveInvulnerability(PlayerBase* f) {
    for (BuffBase* b : f->buffs)
        if (b->getType() == BUFF_NO_MATCH && !b->isDone()) b->cleanup();
    // Zero seconds pass, but the walk drops the finished buff here. Otherwise it could vanish
    // later and upset the count of reactions.
    f->step1(0);
    return f;
}

TEST_F(FighterTest, CommandsFollowTheirGateDamageAndReaction) {
    for (const CommandCase& c : COMMANDS) {
        // A new fighter for each row, because damage, flags and reaction buffs would carry over to
        // the next.
        PlayerBase* f = pastReviveInvulnerability(make<AiPlayer>());
        // Set after the step above, so that nothing in that step can change the flag again.
        if (c.state) f->*(c.state) = true;
        float hp = f->getHp();
        std::size_t buffs = f->buffs.size();
        EventArgs args;
        // One payload serves all commands. The count of 0 lets the grow rows succeed without
        // changing weight or health.
        args.setFloat("att", 100);
        args.setFloat("dirX", 1);
        args.setFloat("dirY", 0);
        args.setInt("cnt", 0);
        EXPECT_EQ(f->control(c.command, &args), c.result) << c.name;
        EXPECT_FLOAT_EQ(f->getHp(), c.damaged ? hp - 100 : hp) << c.name;
        // The difference is unsigned, so a shrinking list would give a huge number and fail as
        // well.
        EXPECT_EQ(f->buffs.size() - buffs, static_cast<std::size_t>(c.reactions)) << c.name;
    }
}

TEST_F(FighterTest, GrowCommandAddsWeight) {
    PlayerBase* f = make<AiPlayer>();
    EventArgs args;
    args.setInt("cnt", 30);
    EXPECT_EQ(f->control(CMD_GROW, &args), 1);
    EXPECT_EQ(f->weight, 30);
    args.setInt("cnt", 0);  // recomputes only
    EXPECT_EQ(f->control(CMD_GROW, &args), 1);
    EXPECT_EQ(f->weight, 30);
}

TEST_F(FighterTest, CommandWithoutPayloadReadsZero) {
    PlayerBase* f = pastReviveInvulnerability(make<AiPlayer>());
    float hp = f->getHp();
    // The result 1 shows that the hit was carried out, not refused; its attack was read as 0, so
    // no health is lost.
    EXPECT_EQ(f->control(CMD_SPIN_HIT, nullptr), 1);
    EXPECT_FLOAT_EQ(f->getHp(), hp);
}

TEST_F(FighterTest, ExactlyZeroHealthIsStillAlive) {
    PlayerBase* f = make<AiPlayer>();
    // Death needs health below zero, so a hit for exactly what is left does not kill.
    f->addHp(-f->getHp());
    EXPECT_FLOAT_EQ(f->getHp(), 0);
    EXPECT_TRUE(f->alive);
}

// --- queries and credit -------------------------------------------------------

TEST_F(FighterTest, AssistWindowCollectsDistinctAttackersAndExpiresAfterSixSeconds) {
    PlayerBase* f = make<AiPlayer>();
    f->assistCount(3);
    f->assistCount(5);
    // A repeated attacker is not listed twice, and the order of first hits is kept.
    f->assistCount(3);
    EXPECT_EQ(f->recentAttackers, (std::vector<int>{3, 5}));
    // 179 steps are about 5.97 s. The next step passes 6 s, with 0.01 s extra against float
    // rounding, and the whole list is emptied at once.
    for (int i = 0; i < 179; ++i) f->step1(1.0f / 30);
    EXPECT_EQ(f->recentAttackers.size(), 2u);
    f->step1(1.0f / 30 + 0.01f);
    EXPECT_TRUE(f->recentAttackers.empty());
}

TEST_F(FighterTest, FreshFighterHasNoTargetAndIsNotAttacking) {
    PlayerBase* f = make<AiPlayer>();
    EXPECT_FALSE(f->isTarget());
    EXPECT_FALSE(f->isAttacking());
    f->spinning = true;
    EXPECT_TRUE(f->isAttacking());
}

}  // namespace
