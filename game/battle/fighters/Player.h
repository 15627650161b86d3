#pragma once

#include "game/battle/fighters/PlayerBase.h"

class Listener;

// The fighter the person plays: id 0, group 0. Walks where the touch pad
// points (the arena's padDir), hits 1.5 times as hard as the base fighter,
// lets the player choose its skills and waits for the player to revive. It
// tells the battle screen everything the screen shows through the bus.
class Player : public PlayerBase {
public:
    static Player* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void step2(float dt) override;
    void step3(float dt) override;
    void onPlayerDie() override;
    float getAtt() override;
    void setAtt(float v) override;
    void upgrade() override;
    void setFirstSkill(int id) override;
    void addKillCnt() override;
    void addAssistCnt() override;
    void addDeathCnt() override;

    void skillSelectEvt(EventArgs* args);
    void playerReliveEvt(EventArgs* args);

    int skillNum = 0;
    Listener* skillSelectListener = nullptr;
    Listener* reliveListener = nullptr;
    float streakTime = 0;
    int streakCnt = 0;
    engine::Node* uiEffect = nullptr;  // kill announcements; a plain node until armatures exist

protected:
    friend class PlayerBase;
    Player() = default;

private:
    void seeThroughGrass();
    void announce(const char* animation);
};
