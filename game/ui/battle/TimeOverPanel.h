#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class ControlButton;
class Sprite;
}  // namespace engine

// The result at time up: the medal of the hero's team place and, in a multi
// battle, the profile rewards of that place. Its button leaves for the lobby.
class TimeOverPanel : public engine::Layer {
public:
    static constexpr int PLACES = 3;

    // What setRanking granted: place -1 until a ranking was accepted, skill 0
    // when no fragment was added.
    struct Reward {
        int place = -1;
        int exp = 0;
        int fragmentSkill = 0;
    };

    static TimeOverPanel* create();

    // Place 0, 1 or 2; any other value is logged and changes nothing.
    void setRanking(int place);
    void onOver(engine::ControlButton* sender);

    const Reward& getReward() const { return reward; }
    engine::Sprite* getRankSprite() const { return rankSprite; }
    engine::Sprite* getPrize() const { return prize; }
    engine::ControlButton* getOverButton() const { return overButton; }

protected:
    TimeOverPanel() = default;
    bool init() override;

private:
    void grantRewards(int place);

    engine::Sprite* rankSprite = nullptr;
    engine::Sprite* prize = nullptr;
    engine::ControlButton* overButton = nullptr;
    Reward reward;
    bool leaving = false;  // the fade to the lobby started; later taps do nothing
};
