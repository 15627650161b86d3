/*
 * Turns EVT_MID_TIP events into short-lived messages while the layer is in a running scene.
 * onEnter registers the listener; onExit and the destructor both go through removeListener, so it
 * is gone before the object it calls. An event adds a strip and a label to tipHolder at the
 * screen's centre, and both then time and remove themselves, so the layer keeps no list of them.
 */
#include "game/ui/battle/MidTip.h"

#include "engine/actions/Delay.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "game/app/AppEvent.h"
#include "game/data/Utf8Text.h"
#include "game/ui/battle/BattleWidgets.h"

namespace {

void fadeInStayOut(engine::Node* node) {
    node->setOpacity(0);
    node->runAction(engine::Sequence::create(engine::FadeTo::create(MidTip::FADE_IN_SECONDS, 255),
                                             engine::Delay::create(MidTip::STAY_SECONDS),
                                             engine::FadeTo::create(MidTip::FADE_OUT_SECONDS, 0),
                                             engine::RemoveSelf::create()));
}

}  // namespace

MidTip* MidTip::create() {
    return initOrDiscard(new MidTip());
}

MidTip::~MidTip() {
    removeListener();
}

bool MidTip::init() {
    engine::Size visible = BattleWidgets::visible();
    tipHolder = engine::Sprite::create();
    tipHolder->setPosition(visible.width / 2, visible.height / 2);
    addChild(tipHolder);
    return true;
}

void MidTip::onEnter() {
    engine::Layer::onEnter();
    // removeListener resets the pointer, so entering again after an exit makes a fresh listener.
    if (!midTipListener) midTipListener = new Listener(this, &MidTip::midTipEvt);
    AppEvent::GetInstance()->AddEventListener(EVT_MID_TIP, midTipListener);
}

void MidTip::onExit() {
    engine::Layer::onExit();
    removeListener();
}

void MidTip::removeListener() {
    // The destructor usually comes after onExit has done this work; the null check keeps the
    // listener from being deleted twice.
    if (!midTipListener) return;
    AppEvent::GetInstance()->RemoveEventListener(EVT_MID_TIP, midTipListener);
    delete midTipListener;
    midTipListener = nullptr;
}

void MidTip::midTipEvt(EventArgs* args) {
    if (!args) return;
    std::string text = args->getString("tip");
    // The strip grows by 16 a character plus 10: a count of 5 gives 90 x 40.
    int width = getUtf8StrCharLen(text.c_str());
    engine::NineSliceSprite* strip = engine::NineSliceSprite::create("mask.png");
    strip->setPreferredSize(engine::Size(float(16 * width + 10), 40));
    tipHolder->addChild(strip);
    engine::TextLabel* label = engine::TextLabel::create(text, "Arial", 32);
    tipHolder->addChild(label);
    fadeInStayOut(strip);
    fadeInStayOut(label);
}
