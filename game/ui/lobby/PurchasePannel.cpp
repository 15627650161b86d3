#include "game/ui/lobby/PurchasePannel.h"

#include <string>

#include "engine/director/Director.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/DigitLabel.h"
#include "engine/scene/Sprite.h"
#include "game/data/AppCenter.h"
#include "game/data/PlatformBridge.h"
#include "game/ui/lobby/DialogParts.h"

PurchasePannel* PurchasePannel::create() {
    return initOrDiscard(new PurchasePannel());
}

bool PurchasePannel::init() {
    if (!engine::Layer::init()) return false;
    setName("shop");
    if (!DialogParts::addMask(this, DialogParts::TOUCH_PRIORITY, nullptr)) return false;
    setKeypadEnabled(true);
    engine::Size size = engine::Director::instance().getVisibleSize();
    float cx = size.width / 2, cy = size.height / 2;
    if (engine::Sprite* background = engine::Sprite::create("common/diamond_pannel_bg.png")) {
        background->setPosition(cx, cy);
        addChild(background);
    }
    close_ =
        DialogParts::addButton(this, "common/diamond_close.png", engine::Vec2(cx + 241, cy + 103),
                               BUTTON_PRIORITY, [this] { closePannel(); });
    for (int i = 0; i < PlatformBridge::PACK_COUNT; ++i) {
        float x = cx + (i - 1.5f) * 120;
        const std::string n = std::to_string(i + 1);
        if (engine::Sprite* frame = engine::Sprite::create("common/diamond_icon_bg.png")) {
            frame->setPosition(x, cy + 25);
            addChild(frame);
        }
        if (engine::Sprite* pack = engine::Sprite::create("common/diamond_" + n + ".png")) {
            pack->setPosition(x + 5, cy + 25);
            addChild(pack);
        }
        if (engine::DigitLabel* amount =
                DialogParts::digits(std::to_string(PlatformBridge::DIAMOND_PACKS[i]))) {
            amount->setScale(0.7f);
            amount->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            amount->setPosition(x + 5, cy - 10);
            addChild(amount);
        }
        engine::ControlButton* buy =
            DialogParts::addButton(this, "common/btn_diamond_" + n + ".png",
                                   engine::Vec2(x, cy - 55), BUTTON_PRIORITY, nullptr);
        if (!buy) continue;
        buy->setTag(i);
        buy->setOnTouchUpInside([this](engine::ControlButton* sender) { purchase(sender); });
        buy_[i] = buy;
    }
    return close_ != nullptr;
}

void PurchasePannel::purchase(engine::ControlButton* button) {
    // The overlay goes up before the request, so an answer that came during the call would already
    // find it there.
    AppCenter::promptLoadingUI();
    // Without a host there is no answer to wait for: the overlay goes at once.
    if (!call_java_test(button->getTag())) AppCenter::dissmissLoadingUI();
}

void PurchasePannel::closePannel() {
    removeFromParent();
}

bool PurchasePannel::call_java_test(int pack) {
    return PlatformBridge::startPurchase(pack);
}
