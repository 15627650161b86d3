#pragma once

#include <string>

namespace engine {
class Node;
class ProgressBar;
class RadialProgress;
class Sprite;
class TextLabel;
}  // namespace engine

// The fighter's status plate: experience ring, plate with health and mana
// bars, grade label and the name, drawn once into a texture. The nodes are
// children of the fighter (ring, plate) and of the plate (the rest), so the
// engine's tree owns them; this object only keeps the pointers. Every show*
// call before build() does nothing.
class StatusPlate {
public:
    // Adds the ring and the plate to `fighter` in the look of `group` (0 to 8;
    // others take the nearest). Built again, the same nodes take the look of
    // the new group and go on showing what they showed.
    void build(engine::Node* fighter, int group);
    bool isBuilt() const { return plate_ != nullptr; }

    // Renders `name` into a sprite on the plate (in place of an earlier one)
    // and hides the label; before build() it does nothing.
    void setName(const std::string& name);

    void showHp(float percent);
    void showMp(float percent);
    void showExp(float percent);
    void showGrade(int grade);

    engine::Sprite* plate() const { return plate_; }
    engine::ProgressBar* hpBar() const { return hpBar_; }
    engine::ProgressBar* mpBar() const { return mpBar_; }
    engine::RadialProgress* expRing() const { return expRing_; }
    engine::TextLabel* gradeLabel() const { return gradeLabel_; }
    engine::TextLabel* nameLabel() const { return nameLabel_; }
    engine::Sprite* nameSprite() const { return nameSprite_; }

private:
    engine::Sprite* plate_ = nullptr;
    engine::ProgressBar* hpBar_ = nullptr;
    engine::ProgressBar* mpBar_ = nullptr;
    engine::RadialProgress* expRing_ = nullptr;
    engine::TextLabel* gradeLabel_ = nullptr;
    engine::TextLabel* nameLabel_ = nullptr;
    engine::Sprite* nameSprite_ = nullptr;
};
