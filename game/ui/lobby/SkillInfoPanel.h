#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class TextWidget;
class UiLayer;
class Widget;
}  // namespace engine

// The skill detail panel: the skill's description and, for a locked skill,
// a fragment counter with buttons to choose how many fragments to buy with
// diamonds. It swallows every touch, so nothing behind it reacts.
class SkillInfoPanel : public engine::Layer {
public:
    static constexpr const char* LAYOUT = "skillInfo.json";
    static constexpr int TOUCH_PRIORITY = -20;
    static constexpr int UI_TOUCH_PRIORITY = -21;
    static constexpr int Z_ORDER = 6;  // under the tips
    static constexpr const char* MAX_TIP = "Max quantity reached";
    static constexpr const char* NO_DIAMONDS_TIP = "Insufficient Diamonds";

    static SkillInfoPanel* create();

    void setDes(int id);
    void updateByChipNum();
    void leftBtn();
    void rightBtn();
    void skillInfoSureBtn();
    void skillInfoCancelBtn();
    // The back key (Esc on the desktop) closes the panel.
    void onKeyBack() override { skillInfoCancelBtn(); }

    bool onTouchBegan(engine::Touch* touch) override;

    int getChosen() const { return chosen_; }
    int getTotalCost() const { return totalCost_; }
    engine::Widget* getRoot() const { return root_; }

protected:
    SkillInfoPanel() = default;
    bool init() override;

private:
    int cell(const char* column) const;
    void onRelease(const char* name, void (SkillInfoPanel::*handler)());

    engine::UiLayer* ui_ = nullptr;
    engine::Widget* root_ = nullptr;
    engine::TextWidget* countLabel_ = nullptr;
    engine::TextWidget* costLabel_ = nullptr;
    int chosen_ = 0;
    int totalCost_ = 0;
    int id_ = 0;
};
