/*
 * Keeps a layer's entry in the touch dispatcher in step with its running state and touch settings.
 * Setters called outside a running scene just store their values, and onEnter() registers with
 * whatever is stored by then.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"

namespace engine {

Layer::Layer() {
    // Position then places the bottom-left corner, while scale and rotation still work about the
    // centre anchor.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::instance().getVisibleSize());
}

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->autorelease();
    return layer;
}

void Layer::registerTouch() {
    // Has no registered_ check, as the setters call it again to pass on a changed priority or
    // swallowing.
    Director::instance().touchDispatcher().addTargetedHandler(this, touchPriority_,
                                                              swallowsTouches_);
    registered_ = true;
}

void Layer::unregisterTouch() {
    if (!registered_) return;
    registered_ = false;
    if (Director* d = Director::current()) d->touchDispatcher().removeHandler(this);
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // running state decides here: onEnter() will register a layer that has not entered yet.
    if (!isRunning()) return;
    if (enabled) {
        registerTouch();
    } else {
        unregisterTouch();
    }
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    if (registered_) registerTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
    swallowsTouches_ = swallows;
    if (registered_) registerTouch();
}

bool Layer::onTouchBegan(Touch*) {
    return false;
}

void Layer::onEnter() {
    // Registered before the children enter, so at equal priority the parent asks first.
    if (touchEnabled_) registerTouch();
    Node::onEnter();
}

void Layer::onExit() {
    unregisterTouch();
    Node::onExit();
}

}  // namespace engine
