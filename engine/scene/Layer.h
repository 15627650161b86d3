#pragma once

#include "engine/director/TouchHandler.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node (content size = visible size, position = bottom-left
// corner) that can take the single touch. With touch enabled, the layer is
// registered with the Director's touch dispatcher while it is running, with
// the given priority and swallowing. The default onTouchBegan() claims
// nothing; screens override the touch calls.
class Layer : public Node, public TouchHandler {
public:
    static Layer* create();

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Take effect at once when registered.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }

    // Back key: a running layer with the keypad enabled gets onKeyBack()
    // through Director::dispatchKeyBack().
    void setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }
    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void onKeyBack() {}

    bool onTouchBegan(Touch* touch) override;
    void onEnter() override;
    void onExit() override;

protected:
    Layer();

private:
    void registerTouch();
    void unregisterTouch();

    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = false;
    bool keypadEnabled_ = false;
    bool registered_ = false;
};

}  // namespace engine
