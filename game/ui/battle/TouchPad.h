#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

// The on-screen joystick. Its position is the lower-left corner of its touch
// zone; it stays invisible until a touch starts in the zone, then follows the
// thumb and posts the unit direction of the thumb's offset as EVT_MOVE_DIR,
// and EVT_MOVE_STOP when a dragging touch ends. It never talks to the hero.
class TouchPad : public engine::Layer {
public:
    static TouchPad* create();

    void setTouchSize(float size) { touchSize = size; }
    void setTouchEnable(bool on) { touchEnable = on; }
    // Off: a fixed, visible pad at its home position.
    void setMoveFollow(bool on);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Sprite* getPadBase() const { return padBase; }
    engine::Sprite* getPadKnob() const { return padKnob; }
    engine::Size getPadSize() const { return padSize; }
    float getKnobRadius() const { return knobRadius; }

protected:
    TouchPad() = default;
    bool init() override;

private:
    // The engine delivers a single touch; it always carries this id.
    static constexpr int SINGLE_TOUCH_ID = 0;

    engine::Vec2 home() const { return engine::Vec2(padSize.width / 2, padSize.height / 2); }
    engine::Vec2 offsetFromPad(const engine::Touch* touch) const;
    // Whether an offset from the pad's corner lies in the touch zone, grown by
    // margin pad sizes to the right and top.
    bool inZone(engine::Vec2 offset, double margin) const;
    void fadeTo(uint8_t opacity);

    engine::Sprite* padBase = nullptr;
    engine::Size padSize;
    float knobRadius = 0;
    engine::Sprite* padKnob = nullptr;
    float touchSize = 1.0f;
    bool touchEnable = true;
    bool moveFollow = true;
    bool dragMoved = false;
    int trackedTouch = -1;
};
