#include "game/ui/battle/OverPanel.h"

#include "engine/scene/ControlButton.h"
#include "engine/scene/Sprite.h"
#include "game/ui/battle/BattleExit.h"
#include "game/ui/battle/BattleWidgets.h"

OverPanel* OverPanel::create() {
    return initOrDiscard(new OverPanel());
}

bool OverPanel::init() {
    engine::Size visible = BattleWidgets::visible();
    addChild(BattleWidgets::mask());
    engine::Sprite* board = engine::Sprite::create("ui/tuichu.png");
    board->setPosition(visible.width / 2, visible.height / 2);
    addChild(board);
    cancelButton =
        BattleWidgets::button("common/quxiao.png", engine::Vec2(235, 65),
                              [this](engine::ControlButton* sender) { onCancel(sender); });
    confirmButton =
        BattleWidgets::button("common/queding.png", engine::Vec2(435, 65),
                              [this](engine::ControlButton* sender) { onConfirm(sender); });
    board->addChild(cancelButton);
    board->addChild(confirmButton);
    return true;
}

void OverPanel::onCancel(engine::ControlButton*) {
    if (!leaving) removeFromParent();
}

void OverPanel::onConfirm(engine::ControlButton*) {
    // Stores the result of toLobby: if it returns false, the panel stays usable and another tap
    // tries again.
    if (!leaving) leaving = BattleExit::toLobby();
}
