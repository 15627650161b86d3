#pragma once

#include "game/battle/fighters/PlayerBase.h"

class Listener;
class UseBase;

// The fighter the person plays: id 0, group 0. Walks where the touch pad
// points (the arena's padDir), turns the button requests into its actions,
// hits 1.5 times as hard as the base fighter, lets the player choose its
// skills and waits for the player to revive. It tells the battle screen
// everything the screen shows through the bus, announces kill streaks over
// its head and draws the grass around it see-through.
class Player : public PlayerBase {
public:
    static Player* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void step2(float dt) override;
    void step3(float dt) override;
    void revive() override;
    void onPlayerDie() override;
    bool isHero() const override { return true; }
    void setSkill2(int id) override;
    void setSkill3(int prop) override;
    float getAtt() override;
    void setAtt(float v) override;
    void upgrade() override;
    void setFirstSkill(int id) override;
    void addKillCnt() override;
    void addAssistCnt() override;
    void addDeathCnt() override;

    // "skillid": the offered skill index 0 to 9 the player chose; anything
    // else (or no payload) is ignored.
    void skillSelectEvt(EventArgs* args);
    void playerReliveEvt(EventArgs* args);

    int skillNum = 0;  // skills learned this match: the icon slot of the next one
    Listener* skillSelectListener = nullptr;
    Listener* reliveListener = nullptr;
    float streakTime = 0;  // seconds since the last kill or death
    int streakCnt = 0;     // kills since the last death within the streak window
    engine::ArmatureNode* uiEffect = nullptr;  // "UI_effect": kill announcements

protected:
    friend class PlayerBase;
    Player() = default;

private:
    // The cell around which grass was last made see-through.
    engine::Vec2 seeThroughCell;
    bool hasSeeThroughCell = false;

    void seeThroughGrass();
    // Puts back the grass the hero made see-through around its cell.
    void restoreGrassAround(engine::Vec2 cell);
    void announce(int which);  // an ANNOUNCE_* of the UI_EFFECT table
    static void useIfBound(UseBase* action);
};
