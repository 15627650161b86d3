#pragma once

#include <array>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class ControlButton;
class TextLabel;
}  // namespace engine

// The choice of one of three skills at an in-match level-up. Offers travel as
// table indexes (skill id - 1). The match goes on behind it; it has no mask.
class SkillSelect : public engine::Layer {
public:
    static constexpr int CHOICES = 3;
    // Ahead of the touch pad (priority 0).
    static constexpr int CHOICE_PRIORITY = -1;

    static SkillSelect* create();

    // Shows the offers; an index outside the skill table is logged and its
    // button hidden, so it cannot be chosen. Returns the number of offers shown.
    int setSkills(const std::vector<int>& ids);
    void onSelect(engine::ControlButton* sender);

    engine::ControlButton* getChoiceButton(int i) const { return choiceButtons[i]; }
    engine::TextLabel* getChoiceName(int i) const { return choiceNames[i]; }
    engine::TextLabel* getChoiceLevel(int i) const { return choiceLevels[i]; }

protected:
    SkillSelect() = default;
    bool init() override;

private:
    std::array<engine::ControlButton*, CHOICES> choiceButtons{};
    std::array<engine::TextLabel*, CHOICES> choiceNames{};
    std::array<engine::TextLabel*, CHOICES> choiceLevels{};
    std::array<int, CHOICES> offeredSkills{-1, -1, -1};
};
