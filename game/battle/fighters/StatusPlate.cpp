#include "game/battle/fighters/StatusPlate.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Color.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/RadialProgress.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {

struct GroupStyle {
    engine::Color3B nameColor;
    const char* hpFrame;
};

// By group number.
constexpr GroupStyle GROUP_STYLES[] = {
    {{40, 240, 87}, "lvse.png"},  {{225, 137, 51}, "chenngse.png"},
    {{134, 0, 225}, "zise.png"},  {{255, 0, 0}, "blue_white.png"},
    {{165, 42, 42}, "blue.png"},  {{139, 69, 19}, "gray.png"},
    {{255, 255, 0}, "green.png"}, {{255, 255, 255}, "white_blue.png"},
    {{0, 0, 0}, "yellow.png"},
};
constexpr int LAST_STYLE = static_cast<int>(std::size(GROUP_STYLES)) - 1;

// The anchor is the middle of the left end, so setPosition places that end and it stays put while
// the bar shrinks.
engine::ProgressBar* makeBar(const char* frame) {
    engine::ProgressBar* bar =
        engine::ProgressBar::create(engine::Sprite::createWithSpriteFrameName(frame));
    bar->setMidpoint(engine::Vec2(0, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1, 0));  // shrinks along x towards its left end
    bar->setPercentage(100);
    bar->setAnchorPoint(engine::Vec2(0, 0.5f));
    return bar;
}

// Plates stand on the arena: the text keeps an outline that sets it apart.
constexpr float OUTLINE = 2;

engine::TextLabel* makeLabel(const std::string& text, engine::Color3B color) {
    engine::TextLabel* label = engine::TextLabel::create(text, "Arial", 14);
    label->setColor(color);
    label->setOutline(engine::TextLabel::outlineFor(color), OUTLINE);
    return label;
}

}  // namespace

void StatusPlate::build(engine::Node* fighter, int group) {
    const GroupStyle& style = GROUP_STYLES[std::clamp(group, 0, LAST_STYLE)];
    if (isBuilt()) {
        nameLabel_->setColor(style.nameColor);
        hpBar_->getSprite()->setSpriteFrame(style.hpFrame);
        if (nameSprite_) setName(nameLabel_->getString());  // drawn again in the new colour
        return;
    }
    expRing_ =
        engine::RadialProgress::create(engine::Sprite::createWithSpriteFrameName("jingdutiao.png"));
    expRing_->setMidpoint(engine::Vec2(0.5f, 0.5f));
    expRing_->setPercentage(0);
    expRing_->setPosition(-65, 75);
    fighter->addChild(expRing_);

    plate_ = engine::Sprite::createWithSpriteFrameName("di.png");
    plate_->setPosition(-10, 75);
    fighter->addChild(plate_);
    nameLabel_ = makeLabel("xxxxxxxx", style.nameColor);
    nameLabel_->setAnchorPoint(engine::Vec2(0, 0));
    plate_->addChild(nameLabel_);
    hpBar_ = makeBar(style.hpFrame);
    hpBar_->setPosition(36, 20);
    plate_->addChild(hpBar_);
    mpBar_ = makeBar("tili.png");
    mpBar_->setPosition(36, 11);
    plate_->addChild(mpBar_);
    gradeLabel_ = makeLabel("0", engine::Color3B::white());
    gradeLabel_->setPosition(16, 17);
    plate_->addChild(gradeLabel_);
}

void StatusPlate::setName(const std::string& name) {
    if (!nameLabel_) return;
    if (nameSprite_) nameSprite_->removeFromParent();
    nameLabel_->setString(name);
    // Drawn once into a texture so no text is laid out per frame.
    // With room for the outline around the text.
    engine::Size size = nameLabel_->getContentSize();
    nameLabel_->setPosition(OUTLINE, OUTLINE);
    engine::RenderTarget* target = engine::RenderTarget::create(
        static_cast<int>(size.width + 2 * OUTLINE), static_cast<int>(size.height + 2 * OUTLINE));
    target->renderNode(nameLabel_);
    nameSprite_ = engine::Sprite::createWithTexture(target->getTexture());
    nameSprite_->setPosition(87, 37);
    nameSprite_->setScaleY(-1);  // render targets store their rows upside down
    plate_->addChild(nameSprite_);
    nameLabel_->setVisible(false);
}

void StatusPlate::showHp(float percent) {
    if (hpBar_) hpBar_->setPercentage(percent);
}

void StatusPlate::showMp(float percent) {
    if (mpBar_) mpBar_->setPercentage(percent);
}

void StatusPlate::showExp(float percent) {
    if (expRing_) expRing_->setPercentage(percent);
}

void StatusPlate::showGrade(int grade) {
    if (gradeLabel_) gradeLabel_->setString(std::to_string(grade));
}
