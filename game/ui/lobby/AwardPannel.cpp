#include "game/ui/lobby/AwardPannel.h"

#include <string>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/director/Director.h"
#include "engine/scene/DigitLabel.h"
#include "engine/scene/Sprite.h"
#include "game/ui/lobby/DialogParts.h"

AwardPannel* AwardPannel::create(int, int amount) {
    auto* panel = new AwardPannel();
    // Deleting directly is right here because autorelease comes only after both steps succeed;
    // later the pool would release it too.
    if (!panel->init() || !panel->build(amount)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool AwardPannel::build(int amount) {
    amount_ = amount;
    setName("award");
    if (!DialogParts::addMask(this, MASK_PRIORITY, [this] { closePannel(); })) return false;
    setKeypadEnabled(true);
    engine::Size size = engine::Director::instance().getVisibleSize();
    engine::Vec2 centre(size.width / 2, size.height / 2);
    if (engine::Sprite* shine = engine::Sprite::create("common/award_shine.png")) {
        shine->setPosition(centre);
        shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, 60)));
        addChild(shine);
    }
    engine::Vec2 diamondAt = centre - engine::Vec2(30, 0);
    if (engine::Sprite* diamond = engine::Sprite::create("common/diamond.png")) {
        diamond->setPosition(diamondAt);
        addChild(diamond);
    }
    if (engine::DigitLabel* digits = DialogParts::digits(std::to_string(amount))) {
        digits->setAnchorPoint(engine::Vec2(0, 0.5f));
        digits->setPosition(diamondAt + engine::Vec2(30, 0));
        addChild(digits);
    }
    return true;
}

void AwardPannel::closePannel() {
    removeFromParent();
}
