#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/battle/arena/Standings.h"

namespace engine {
class ControlButton;
class DigitLabel;
class RenderTarget;
class Scene;
class Sprite;
class TextLabel;
}  // namespace engine

class EventArgs;
class GameLayer;
class Listener;
class TouchPad;

// Leaderboard text colour by the fighter's group.
inline constexpr engine::Color3B GROUP_COLORS[3] = {{40, 240, 87}, {225, 137, 51}, {134, 0, 225}};

// The battle screen: the arena as first child and the heads-up display above
// it. Button presses become bus events for the arena; the hero's and the
// match loop's events update the display and open the in-battle panels.
class GameScene : public engine::Layer {
public:
    static constexpr int LEARNED_SLOTS = 5;
    static constexpr int BOARD_ROWS = 10;
    static constexpr int BOARD_WIDTH = 187;
    static constexpr int BOARD_HEIGHT = 201;
    static constexpr int LEADER_POINTER_WEIGHT = 350;
    static constexpr int CLOCK_RED_SECONDS = 30;
    static constexpr float TEXTURE_CLEANUP_DELAY = 1.6f;

    static GameScene* create();
    // A new scene holding one GameScene.
    static engine::Scene* scene();
    ~GameScene() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void onKeyBack() override {}

    void onAttack(engine::ControlButton* sender);
    void onSkill1(engine::ControlButton* sender);
    void onSkill2(engine::ControlButton* sender);
    void onSkill3(engine::ControlButton* sender);
    void onOver(engine::ControlButton* sender);

    void learnSkillEvt(EventArgs* args);
    void showSkillSelectEvt(EventArgs* args);
    void skillIcon2Evt(EventArgs* args);
    void skillIcon3Evt(EventArgs* args);
    void timeUpdateEvt(EventArgs* args);
    void timeUpEvt(EventArgs* args);
    void playerDieEvt(EventArgs* args);
    void killCntEvt(EventArgs* args);
    void assistCntEvt(EventArgs* args);
    void deathCntEvt(EventArgs* args);

    // --- the rules, as plain functions (the ranking is Standings') ----------
    // Where the leader pointer sits for the unit direction d from the hero to
    // the leader, on a screen of `visible` size.
    static engine::Vec2 leaderPointerPosition(engine::Vec2 d, engine::Size visible);

    // --- what the display shows (read by tests and the host) ---------------
    GameLayer* getArena() const { return arena; }
    engine::DigitLabel* getClockLabel() const { return clockLabel; }
    engine::DigitLabel* getKillLabel() const { return killLabel; }
    engine::DigitLabel* getAssistLabel() const { return assistLabel; }
    engine::DigitLabel* getDeathLabel() const { return deathLabel; }
    engine::TextLabel* getRankName(int row) const { return rankNames[row]; }
    engine::TextLabel* getRankScore(int row) const { return rankScores[row]; }
    engine::TextLabel* getHeroRankLabel() const { return heroRankLabel; }
    engine::Sprite* getLeaderPointer() const { return leaderPointer; }
    engine::Sprite* getLeaderArrow() const { return leaderArrow; }
    int getLeaderIndex() const { return leaderIndex; }
    engine::Sprite* getSkillIcon(int button) const;  // 1..3
    engine::Sprite* getLearnedIcon(int slot) const { return learnedIcons[slot]; }
    engine::Sprite* getBoardView() const { return boardView; }
    // The buttons, for input drivers: 0 attack, 1..3 skills, 4 quit.
    engine::ControlButton* getButton(int which) const { return buttons[which]; }
    TouchPad* getTouchPad() const { return touchPad; }

protected:
    GameScene() = default;
    bool init() override;

private:
    struct ListenerSlot {
        int id;
        Listener** slot;
        void (GameScene::*handler)(EventArgs*);
    };
    std::array<ListenerSlot, 10> listenerSlots();
    void addListeners();
    void removeListeners();

    void addLeaderPointer(engine::Size visible);
    void addButtons(engine::Size visible);
    void addCounters(engine::Size visible);
    void addLearnedSlots(engine::Size visible);
    void addClock(engine::Size visible);
    void addBoard(engine::Size visible);
    void showClock(int secs);
    void fillBoard(const std::vector<RankData>& order);
    void placeLeaderPointer();
    void renderBoard();
    void setIcon(engine::Sprite* icon, const char* image);
    // Removes the revive, skill-choice and quit panels that are open.
    void closeMatchPanels();

    GameLayer* arena = nullptr;
    TouchPad* touchPad = nullptr;
    std::array<engine::ControlButton*, 5> buttons{};
    engine::Sprite* skill1Icon = nullptr;
    engine::Sprite* skill2Icon = nullptr;
    engine::Sprite* skill3Icon = nullptr;
    std::array<engine::Sprite*, LEARNED_SLOTS> learnedIcons{};
    Listener* learnSkillListener = nullptr;
    Listener* showSkillSelectListener = nullptr;
    Listener* skillIcon2Listener = nullptr;
    Listener* skillIcon3Listener = nullptr;
    engine::Sprite* clockBackground = nullptr;
    engine::DigitLabel* clockLabel = nullptr;
    bool clockRed = false;
    engine::Sprite* recordBackground = nullptr;
    Listener* timeUpdateListener = nullptr;
    Listener* timeUpListener = nullptr;
    Listener* killCntListener = nullptr;
    Listener* assistCntListener = nullptr;
    Listener* deathCntListener = nullptr;
    Listener* playerDieListener = nullptr;
    engine::Sprite* boardSource = nullptr;
    engine::Sprite* boardView = nullptr;
    engine::RenderTarget* boardTarget = nullptr;  // retained; boardView shows its texture
    std::array<engine::TextLabel*, BOARD_ROWS> rankNames{};
    engine::TextLabel* heroRankLabel = nullptr;
    std::array<engine::TextLabel*, BOARD_ROWS> rankScores{};
    engine::Sprite* leaderPointer = nullptr;
    engine::Sprite* leaderArrow = nullptr;
    int32_t leaderIndex = -1;
    engine::DigitLabel* killLabel = nullptr;
    engine::DigitLabel* assistLabel = nullptr;
    engine::DigitLabel* deathLabel = nullptr;
};
