#include "game/ui/battle/KeyboardPadAdapter.h"

#include "game/app/AppEvent.h"
#include "game/app/RotateCache.h"

namespace {
// A thumb offset about the size of the pad's knob travel.
constexpr float DRAG_REACH = 100.0f;

struct ButtonEvent {
    engine::PadAction action;
    int event;
};

constexpr ButtonEvent BUTTON_EVENTS[] = {
    {engine::PAD_ATTACK, EVT_ATTACK},
    {engine::PAD_SKILL1, EVT_SKILL1},
    {engine::PAD_SKILL2, EVT_SKILL2},
    {engine::PAD_SKILL3, EVT_SKILL3},
};
}  // namespace

KeyboardPadAdapter::KeyboardPadAdapter(engine::VirtualPad& pad) : pad_(pad) {
    pad_.setOnDirection(&KeyboardPadAdapter::postDirection);
    pad_.setOnStop(&KeyboardPadAdapter::postStop);
    pad_.setOnButton(&KeyboardPadAdapter::postButton);
}

KeyboardPadAdapter::~KeyboardPadAdapter() {
    pad_.setOnDirection(nullptr);
    pad_.setOnStop(nullptr);
    pad_.setOnButton(nullptr);
}

void KeyboardPadAdapter::postDirection(engine::Vec2 direction) {
    // The touch pad posts DirNormalize of the thumb's offset in pixels. Its
    // 3-decimal rounding is lopsided for negative components of a unit
    // vector, so the direction goes in as a drag of DRAG_REACH pixels would.
    engine::Vec2 n = RotateCache::GetInstance()->DirNormalize(direction * DRAG_REACH);
    EventArgs args;
    args.setFloat("x", n.x);
    args.setFloat("y", n.y);
    AppEvent::GetInstance()->DispatchEvent(EVT_MOVE_DIR, &args);
}

void KeyboardPadAdapter::postStop() {
    EventArgs args;
    AppEvent::GetInstance()->DispatchEvent(EVT_MOVE_STOP, &args);
}

void KeyboardPadAdapter::postButton(engine::PadAction action) {
    for (const ButtonEvent& b : BUTTON_EVENTS) {
        if (b.action != action) continue;
        EventArgs args;
        AppEvent::GetInstance()->DispatchEvent(b.event, &args);
    }
}
