#include "game/battle/fighters/Player.h"

#include <array>
#include <initializer_list>

#include "engine/armature/ArmatureNode.h"
#include "game/app/AppEvent.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/items/ElementBase.h"
#include "game/battle/fighters/AnimationTables.h"

namespace {

constexpr float STREAK_WINDOW = 6.0f;
constexpr uint8_t SEE_THROUGH = 127;
constexpr uint8_t SOLID = 255;
// Grass within one cell is see-through; the ring at two cells is restored.
constexpr int GRASS_RADIUS = 2;
constexpr int SKILL_IDS = 10;
constexpr int SKILL_FLY_KICK = 9, SKILL_PARRY = 10;
constexpr int PROP_FIRST = 1, PROP_LAST = 3;

// The arguments live on this stack frame, so a listener has to copy whatever it wants to keep
// after the dispatch.
void post(int id, std::initializer_list<std::pair<const char*, int>> values) {
    EventArgs args;
    for (const auto& [key, value] : values) args.setInt(key, value);
    AppEvent::GetInstance()->DispatchEvent(id, &args);
}

bool isGrass(const ElementBase* item) {
    return item && item->getType() == ELEM_GRASS;
}

bool inArena(int row, int col) {
    return row >= 0 && row < ARENA_ROWS && col >= 0 && col < ARENA_COLS;
}

}  // namespace

Player* Player::create() {
    return createFighter<Player>();
}

bool Player::init() {
    if (!PlayerBase::init()) return false;
    streakTime = 0;
    streakCnt = 0;
    skillNum = 0;
    moveSpd = 6;
    uiEffect = engine::ArmatureNode::create("UI_effect");
    uiEffect->setPosition(0, 150);
    uiEffect->setVisible(false);
    uiEffect->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(uiEffect);
    return true;
}

void Player::onEnter() {
    PlayerBase::onEnter();
    skillSelectListener = new Listener(this, &Player::skillSelectEvt);
    reliveListener = new Listener(this, &Player::playerReliveEvt);
    AppEvent::GetInstance()->AddEventListener(EVT_SKILL_SELECTED, skillSelectListener);
    AppEvent::GetInstance()->AddEventListener(EVT_PLAYER_RELIVE, reliveListener);
}

void Player::onExit() {
    PlayerBase::onExit();
    // Unregister before deleting: the dispatcher was handed these raw pointers and must not be
    // left with freed ones.
    AppEvent::GetInstance()->RemoveEventListener(EVT_SKILL_SELECTED, skillSelectListener);
    AppEvent::GetInstance()->RemoveEventListener(EVT_PLAYER_RELIVE, reliveListener);
    delete skillSelectListener;
    delete reliveListener;
    skillSelectListener = reliveListener = nullptr;
}

// --- per-frame phases ------------------------------------------------------

void Player::step2(float dt) {
    PlayerBase::step2(dt);
    // A dead hero stops here, so seeThroughCell keeps the last cell it occupied alive and the
    // streak clock stands still.
    if (!alive) return;
    seeThroughGrass();
    streakTime += dt;
    // addKillCnt() sets the clock back to 0, so the window runs from the latest kill, not from the
    // first of the streak.
    if (streakTime > STREAK_WINDOW) {
        streakTime = 0;
        streakCnt = 0;
    }
}

void Player::seeThroughGrass() {
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return;
    engine::Vec2 cell = getIndex();
    seeThroughCell = cell;
    hasSeeThroughCell = true;
    int col0 = static_cast<int>(cell.x), row0 = static_cast<int>(cell.y);
    for (int row = row0 - GRASS_RADIUS; row <= row0 + GRASS_RADIUS; ++row) {
        for (int col = col0 - GRASS_RADIUS; col <= col0 + GRASS_RADIUS; ++col) {
            if (!inArena(row, col)) continue;
            ElementBase* item = arena->cellItems[row][col];
            if (!isGrass(item)) continue;
            // The ring undoes the previous frame's work after a one-cell step. Moving from column
            // 7 to 8 leaves column 6 see-through; it is now col0 - 2, part of the ring, and turns
            // solid again. A longer jump is not covered, which is why revive() restores the old
            // surroundings itself.
            bool ring = row == row0 - GRASS_RADIUS || row == row0 + GRASS_RADIUS ||
                        col == col0 - GRASS_RADIUS || col == col0 + GRASS_RADIUS;
            item->setOpacity(ring ? SOLID : SEE_THROUGH);
        }
    }
    // While invulnerable the blink owns the body's opacity; writing it here
    // would restart each of its fades from the grass value.
    if (invulnerable) return;
    uint8_t own = isGrass(arena->cellItems[row0][col0]) ? SEE_THROUGH : SOLID;
    for (engine::Node* part : {upArmature, downArmature, allArmature, parryEffect, bloodEffect,
                               upgradeEffect, eatEffect})
        part->setOpacity(own);
}

void Player::restoreGrassAround(engine::Vec2 cell) {
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return;
    int col0 = static_cast<int>(cell.x), row0 = static_cast<int>(cell.y);
    // Covers the same 5 x 5 block as seeThroughGrass(). The bounds test has to come first, as
    // cells near the border reach outside the array.
    for (int row = row0 - GRASS_RADIUS; row <= row0 + GRASS_RADIUS; ++row)
        for (int col = col0 - GRASS_RADIUS; col <= col0 + GRASS_RADIUS; ++col)
            if (inArena(row, col) && isGrass(arena->cellItems[row][col]))
                arena->cellItems[row][col]->setOpacity(SOLID);
}

void Player::step3(float) {
    if (!alive) return;
    GameLayer* arena = GameLayer::_instance;
    engine::Vec2 pad = arena ? arena->padDir : engine::Vec2();
    if (pad == engine::Vec2()) {
        moving = false;
        goIdle();
    } else {
        setMoveDir(pad);  // the pad delivers a unit vector
        moving = isCanMove();
    }
    if (!arena) return;
    // In this order; a refused action is lost (the arena clears the
    // requests after every frame).
    if (arena->attackReq) useIfBound(attackUse.get());
    if (arena->skill1Req) useIfBound(rollUse.get());
    if (arena->skill2Req) useIfBound(skill2Use.get());
    if (arena->skill3Req) useIfBound(skill3Use.get());
}

// The action is not touched after use(), because using it may rebind its own slot and thereby
// delete it.
void Player::useIfBound(UseBase* action) {
    if (action) action->use();
}

// --- death and revive --------------------------------------------------------

// Waits for the player: the battle screen offers the revive.
void Player::onPlayerDie() {
    EventArgs args;
    AppEvent::GetInstance()->DispatchEvent(EVT_PLAYER_DIE, &args);
}

// A late or repeated request must not move or heal a living hero.
void Player::playerReliveEvt(EventArgs*) {
    if (alive) return;
    revive();
}

// The grass the hero made see-through where it last stood alive (a dying
// hero slides on) would stay so once it comes back elsewhere.
void Player::revive() {
    // The flag stays false until the first living step2() with an arena, so an unset cell is never
    // used.
    if (hasSeeThroughCell) restoreGrassAround(seeThroughCell);
    PlayerBase::revive();
}

// --- skills and slots ----------------------------------------------------------

void Player::setFirstSkill(int id) {
    // 0 is what firstSkillOfDraw() gives for a draw beyond its table: no skill, and neither
    // counter moves.
    if (id == 0) return;
    learnSkill(id);
    post(EVT_LEARN_SKILL, {{"skillid", id}, {"skillnum", skillCnt}});
    ++skillCnt;
    ++skillNum;
}

// The choice is made in the skill panel (skillSelectEvt), not here.
void Player::upgrade() {
    raiseGrade();
    // skillCnt counts offers and is raised before the player answers; skillNum counts skills
    // actually learned and gives each its place on screen. After a first skill skillCnt is 1, so
    // offers come at 1, 2, 3 and 4, which makes five skills at most.
    if (skillCnt <= 4) {
        std::array<int, 3> offer = getSkillSelect();
        post(EVT_SHOW_SKILL_SELECT,
             {{"select0", offer[0]}, {"select1", offer[1]}, {"select2", offer[2]}});
        ++skillCnt;
    }
    playUpgradeEffect();
}

void Player::skillSelectEvt(EventArgs* args) {
    if (!args || !args->has("skillid")) return;
    int v = args->getInt("skillid");
    if (v < 0 || v >= SKILL_IDS) return;  // not an offered index: nothing to learn or show
    // The panel returns an index from 0 to 9 while skill ids run from 1 to 10, so a choice of 8
    // learns skill 9.
    learnSkill(v + 1);
    post(EVT_LEARN_SKILL, {{"skillid", v + 1}, {"skillnum", skillNum}});
    ++skillNum;
}

void Player::setSkill2(int id) {
    PlayerBase::setSkill2(id);
    // Only these two ids update the icon; for another id the slot is rebound but no event goes
    // out.
    if (id == SKILL_FLY_KICK || id == SKILL_PARRY) post(EVT_SKILL_ICON2, {{"skillid", id}});
}

void Player::setSkill3(int prop) {
    PlayerBase::setSkill3(prop);
    // The event is sent for unbound values as well, so emptying the slot also clears its icon:
    // prop 0 or 5 both go out as 0.
    bool bound = prop >= PROP_FIRST && prop <= PROP_LAST;
    post(EVT_SKILL_ICON3, {{"skillid", bound ? prop : 0}});
}

// --- attack ------------------------------------------------------------------

float Player::getAtt() {
    return PlayerBase::getAtt();
}

void Player::setAtt(float v) {
    // The bonus is part of the stored value: setAtt(10) stores 15. Pass the plain figure, or the
    // factor is applied twice.
    att = v * 1.5f;
}

// --- counts and streaks --------------------------------------------------------

void Player::addKillCnt() {
    ++killCnt;
    streakTime = 0;
    ++streakCnt;
    GameLayer* arena = GameLayer::_instance;
    // The flag belongs to the arena, so this is announced once for as long as it stays set,
    // whatever happens to the hero's streak.
    if (arena && !arena->firstBlood) {
        arena->firstBlood = true;
        announce(ANNOUNCE_FIRST_BLOOD);
    }
    // A fourth kill in a row is silent, and from the sixth on each kill repeats the same
    // announcement.
    if (streakCnt == 3)
        announce(ANNOUNCE_STREAK_3);
    else if (streakCnt == 5)
        announce(ANNOUNCE_STREAK_5);
    else if (streakCnt >= 6)
        announce(ANNOUNCE_STREAK_6_UP);
    post(EVT_KILL_CNT, {{"cnt", killCnt}});
}

void Player::addAssistCnt() {
    ++assistCnt;
    post(EVT_ASSIST_CNT, {{"cnt", assistCnt}});
}

void Player::addDeathCnt() {
    ++deathCnt;
    // Dying ends the streak at once, since the clock does not run while the hero is dead.
    streakTime = 0;
    streakCnt = 0;
    post(EVT_DEATH_CNT, {{"cnt", deathCnt}});
}

// Same parameters as the fighter animations; never hidden again.
void Player::announce(int which) {
    uiEffect->setVisible(true);
    // The value indexes UI_EFFECT unchecked, so it has to be one of the table's ANNOUNCE_
    // constants.
    uiEffect->player().play(UI_EFFECT[static_cast<std::size_t>(which)], 1);
}
