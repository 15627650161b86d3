#include "game/ui/battle/RelivePanel.h"

#include "engine/scene/ControlButton.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppEvent.h"
#include "game/ui/battle/BattleWidgets.h"

RelivePanel* RelivePanel::create() {
    return initOrDiscard(new RelivePanel());
}

bool RelivePanel::init() {
    engine::Size visible = BattleWidgets::visible();
    addChild(BattleWidgets::mask());
    engine::Sprite* board = engine::Sprite::create("ui/ui_fuhuo.png");
    board->setAnchorPoint(engine::Vec2(1, 0.5f));
    board->setPosition(visible.width, visible.height / 2);
    addChild(board);
    reliveButton =
        BattleWidgets::button("ui/fuhuo.png", engine::Vec2(150, 175),
                              [this](engine::ControlButton* sender) { onRelive(sender); });
    board->addChild(reliveButton);
    return true;
}

void RelivePanel::onRelive(engine::ControlButton*) {
    EventArgs empty;
    AppEvent::GetInstance()->DispatchEvent(EVT_PLAYER_RELIVE, &empty);
    // Comes last because removal may release the panel; use no member after it.
    removeFromParent();
}
