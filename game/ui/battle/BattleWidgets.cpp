#include "game/ui/battle/BattleWidgets.h"

#include "engine/director/Director.h"
#include "engine/scene/NineSliceSprite.h"

engine::ControlButton* BattleWidgets::button(const std::string& image, engine::Vec2 position,
                                             Handler handler, int priority) {
    engine::NineSliceSprite* background = engine::NineSliceSprite::create(image);
    engine::ControlButton* b = engine::ControlButton::create(background);
    b->setPreferredSize(background->getOriginalSize());
    b->setPosition(position);
    b->setTouchPriority(priority);
    // The nullptr from mask() becomes an empty std::function, which tests false, so no callback is
    // set for it.
    if (handler) b->setOnTouchUpInside(std::move(handler));
    return b;
}

engine::ControlButton* BattleWidgets::mask() {
    engine::Size size = visible();
    engine::ControlButton* m =
        button("mask.png", engine::Vec2(size.width / 2, size.height / 2), nullptr);
    m->setPreferredSize(size);
    return m;
}

engine::Size BattleWidgets::visible() {
    return engine::Director::instance().getVisibleSize();
}
