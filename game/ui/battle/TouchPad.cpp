/*
 * Turns the engine's touch into a moving joystick and into movement events. A touch in the zone
 * brings the pad under the thumb, moves place the knob and post a direction, and the end recentres
 * the knob and posts the stop. Touches are measured from the layer's position, while the knob
 * lives in the pad sprite's own space; home() serves both as the pad's resting place and as the
 * knob's centre.
 */
#include "game/ui/battle/TouchPad.h"

#include "engine/actions/FadeTo.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppEvent.h"
#include "game/app/EventArgs.h"
#include "game/app/RotateCache.h"

namespace {
constexpr float FADE_SECONDS = 0.6f;
constexpr uint8_t SHOWN = 255;
constexpr uint8_t DIMMED = 25;
}  // namespace

TouchPad* TouchPad::create() {
    return initOrDiscard(new TouchPad());
}

bool TouchPad::init() {
    padBase = engine::Sprite::create("ui/controlPad.png");
    padSize = padBase->getContentSize();
    // The knob travels 80% of half the pad's width: a pad 200 wide gives a radius of 80.
    knobRadius = static_cast<float>(padSize.width * 0.5 * 0.8);
    padBase->setPosition(home());
    padBase->setOpacity(0);
    addChild(padBase);
    padKnob = engine::Sprite::create("ui/padCenter.png");
    padKnob->setPosition(home());
    padKnob->setOpacity(0);
    padBase->addChild(padKnob);
    // Claims every touch (so it sees moves and ends) but lets others have it too.
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// Turning it on changes nothing on screen until the next touch; turning it off brings the pad home
// and fades it in.
void TouchPad::setMoveFollow(bool on) {
    moveFollow = on;
    if (on) return;
    padBase->setPosition(home());
    fadeTo(SHOWN);
}

engine::Vec2 TouchPad::offsetFromPad(const engine::Touch* touch) const {
    return touch->location - getPosition();
}

// With a 200 x 200 pad and touchSize 1, margin 0 accepts x from 0 to below 300 and y to below 200;
// margin 0.5 extends these to 400 and 300.
bool TouchPad::inZone(engine::Vec2 d, double margin) const {
    double w = padSize.width, h = padSize.height, s = touchSize;
    return d.x >= 0 && d.x < 1.5 * s * w + margin * w && d.y >= 0 && d.y < s * h + margin * h;
}

void TouchPad::fadeTo(uint8_t opacity) {
    for (engine::Sprite* s : {padBase, padKnob}) {
        // An unfinished fade would otherwise go on changing the opacity against the new one.
        s->stopAllActions();
        s->runAction(engine::FadeTo::create(FADE_SECONDS, opacity));
    }
}

bool TouchPad::onTouchBegan(engine::Touch* touch) {
    // Returns true even when disabled, so the touch is claimed either way.
    if (!touchEnable) return true;
    engine::Vec2 d = offsetFromPad(touch);
    if (moveFollow && inZone(d, 0)) {
        padBase->setPosition(d);
        fadeTo(SHOWN);
        trackedTouch = SINGLE_TOUCH_ID;
    }
    // Lets onTouchEnded tell a plain tap, which posts no stop, from a drag.
    dragMoved = false;
    return true;
}

void TouchPad::onTouchMoved(engine::Touch* touch) {
    if (!touchEnable) return;
    engine::Vec2 d = offsetFromPad(touch);
    // Moves are followed in the zone grown by half a pad to the right and top.
    if (!inZone(d, 0.5) || !padBase->isVisible()) {
        // The last posted direction stays in force.
        if (moveFollow && trackedTouch == SINGLE_TOUCH_ID) fadeTo(DIMMED);
        return;
    }
    engine::Vec2 o = d - padBase->getPosition();
    engine::Vec2 n = RotateCache::GetInstance()->DirNormalize(o);
    // Within the radius the knob sits under the thumb; beyond it, it stops at the rim. With radius
    // 80, an offset of (120, 0) puts it 80 right of centre. The posted direction is the same unit
    // vector in both cases, so distance does not affect it.
    if (o.x * o.x + o.y * o.y <= knobRadius * knobRadius)
        padKnob->setPosition(o + home());
    else
        padKnob->setPosition(n * knobRadius + home());
    dragMoved = true;
    // Also picks up a touch that began outside the zone and slid in.
    trackedTouch = SINGLE_TOUCH_ID;
    EventArgs args;
    args.setFloat("x", n.x);
    args.setFloat("y", n.y);
    AppEvent::GetInstance()->DispatchEvent(EVT_MOVE_DIR, &args);
}

void TouchPad::onTouchEnded(engine::Touch*) {
    if (!touchEnable || trackedTouch != SINGLE_TOUCH_ID) return;
    padKnob->setPosition(home());
    if (moveFollow) fadeTo(DIMMED);
    if (dragMoved) {
        EventArgs args;
        AppEvent::GetInstance()->DispatchEvent(EVT_MOVE_STOP, &args);
    }
}
