#include "game/battle/fighters/Player.h"

#include <array>

#include "game/app/AppEvent.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/items/ElementBase.h"

namespace {

constexpr float STREAK_WINDOW = 6.0f;
constexpr uint8_t SEE_THROUGH = 127;
constexpr uint8_t SOLID = 255;

void post(int id, std::initializer_list<std::pair<const char*, int>> values) {
    EventArgs args;
    for (const auto& [key, value] : values) args.setInt(key, value);
    AppEvent::GetInstance()->DispatchEvent(id, &args);
}

bool isGrass(const ElementBase* item) {
    return item && item->getType() == ELEM_GRASS;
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
    uiEffect = engine::Node::create();
    uiEffect->setPosition(0, 150);
    uiEffect->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    uiEffect->setVisible(false);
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
    AppEvent::GetInstance()->RemoveEventListener(EVT_SKILL_SELECTED, skillSelectListener);
    AppEvent::GetInstance()->RemoveEventListener(EVT_PLAYER_RELIVE, reliveListener);
    delete skillSelectListener;
    delete reliveListener;
    skillSelectListener = reliveListener = nullptr;
}

void Player::step2(float dt) {
    PlayerBase::step2(dt);
    if (!alive) return;
    seeThroughGrass();
    streakTime += dt;
    if (streakTime > STREAK_WINDOW) {
        streakTime = 0;
        streakCnt = 0;
    }
}

// Grass within one cell of the hero is half transparent; the ring around it
// restores grass the hero walked away from. The hero is see-through in grass.
void Player::seeThroughGrass() {
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return;
    engine::Vec2 cell = getIndex();
    int col0 = static_cast<int>(cell.x), row0 = static_cast<int>(cell.y);
    for (int row = row0 - 2; row <= row0 + 2; ++row) {
        if (row < 0 || row >= ARENA_ROWS) continue;
        for (int col = col0 - 2; col <= col0 + 2; ++col) {
            if (col < 0 || col >= ARENA_COLS) continue;
            ElementBase* item = arena->cellItems[row][col];
            if (!isGrass(item)) continue;
            bool ring = row == row0 - 2 || row == row0 + 2 || col == col0 - 2 || col == col0 + 2;
            item->setOpacity(ring ? SOLID : SEE_THROUGH);
        }
    }
    uint8_t own = isGrass(arena->cellItems[row0][col0]) ? SEE_THROUGH : SOLID;
    for (engine::Node* part : {upArmature, downArmature, allArmature, parryEffect, bloodEffect,
                               upgradeEffect, eatEffect})
        part->setOpacity(own);
}

void Player::step3(float) {
    if (!alive) return;
    GameLayer* arena = GameLayer::_instance;
    engine::Vec2 pad = arena ? arena->padDir : engine::Vec2();
    if (pad == engine::Vec2()) {
        moving = false;
        goIdle();
    } else {
        setMoveDir(pad);
        moving = isCanMove();
    }
    // The button requests (attack, roll, skill 2, prop) become action uses
    // once the action classes exist.
}

void Player::onPlayerDie() {
    EventArgs args;
    AppEvent::GetInstance()->DispatchEvent(EVT_PLAYER_DIE, &args);
}

void Player::playerReliveEvt(EventArgs*) {
    revive();
}

float Player::getAtt() {
    return PlayerBase::getAtt();
}

void Player::setAtt(float v) {
    att = v * 1.5f;
}

void Player::upgrade() {
    raiseGrade();
    if (skillCnt <= 4) {
        std::array<int, 3> offer = getSkillSelect();
        post(EVT_SHOW_SKILL_SELECT,
             {{"select0", offer[0]}, {"select1", offer[1]}, {"select2", offer[2]}});
        ++skillCnt;
    }
    playUpgradeEffect();
}

void Player::setFirstSkill(int id) {
    if (id == 0) return;
    learnSkill(id);
    post(EVT_LEARN_SKILL, {{"skillid", id}, {"skillnum", skillCnt}});
    ++skillCnt;
    ++skillNum;
}

void Player::skillSelectEvt(EventArgs* args) {
    int v = args ? args->getInt("skillid") : 0;
    learnSkill(v + 1);
    post(EVT_LEARN_SKILL, {{"skillid", v + 1}, {"skillnum", skillNum}});
    ++skillNum;
}

void Player::addKillCnt() {
    ++killCnt;
    streakTime = 0;
    ++streakCnt;
    GameLayer* arena = GameLayer::_instance;
    if (arena && !arena->firstBlood) {
        arena->firstBlood = true;
        announce("yixue");
    }
    if (streakCnt == 3)
        announce("sansha");
    else if (streakCnt == 5)
        announce("wusha");
    else if (streakCnt >= 6)
        announce("diaoda");
    post(EVT_KILL_CNT, {{"cnt", killCnt}});
}

void Player::addAssistCnt() {
    ++assistCnt;
    post(EVT_ASSIST_CNT, {{"cnt", assistCnt}});
}

void Player::addDeathCnt() {
    ++deathCnt;
    streakTime = 0;
    streakCnt = 0;
    post(EVT_DEATH_CNT, {{"cnt", deathCnt}});
}

// Playing the named announcement waits for the armature player; the effect
// layer is shown and never hidden again.
void Player::announce(const char*) {
    uiEffect->setVisible(true);
}
