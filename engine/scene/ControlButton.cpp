/*
 * Turns a touch into a button press. Entering the scene registers the button with the touch
 * dispatcher and leaving it unregisters it; in between, a touch claimed in onTouchBegan() drives
 * the highlight and, on release inside, the handler. The registered_ flag keeps the two
 * registration calls paired, and layout() has to run after a change of size, background or title
 * to keep the children centred.
 */
#include "engine/scene/ControlButton.h"

#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/TextLabel.h"

namespace engine {

ControlButton::ControlButton() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

ControlButton::~ControlButton() {
    unregisterTouch();
}

ControlButton* ControlButton::create(NineSliceSprite* background) {
    return create(nullptr, background);
}

ControlButton* ControlButton::create(TextLabel* title, NineSliceSprite* background) {
    auto* b = new ControlButton();
    b->autorelease();
    if (background) {
        b->setBackgroundSprite(background);
        // Takes the image's own size, since setBackgroundSprite() has just run layout() and
        // stretched the background to the button's still unset content size.
        b->setContentSize(background->getOriginalSize());
    }
    if (title) {
        b->title_ = title;
        b->addChild(title, 1);
    }
    b->layout();
    return b;
}

void ControlButton::setPreferredSize(Size size) {
    setContentSize(size);
    layout();
}

void ControlButton::setBackgroundSprite(NineSliceSprite* background) {
    if (background_) removeChild(background_, true);
    background_ = background;
    if (background_) addChild(background_, -1);
    layout();
}

void ControlButton::layout() {
    Size size = getContentSize();
    Vec2 centre(size.width / 2, size.height / 2);
    if (background_) {
        background_->setPreferredSize(size);
        background_->setPosition(centre);
    }
    if (title_) title_->setPosition(centre);
}

void ControlButton::setTouchPriority(int priority) {
    priority_ = priority;
    // registerTouch() does nothing while registered_ is set, so the new priority gets through only
    // after unregistering.
    if (registered_) {
        unregisterTouch();
        registerTouch();
    }
}

void ControlButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A disabled button stays registered and refuses touches in onTouchBegan(); a press already
    // under way loses its highlight here and fires nothing on release.
    if (!enabled) setHighlighted(false);
}

void ControlButton::registerTouch() {
    if (registered_) return;
    Director::instance().touchDispatcher().addTargetedHandler(this, priority_, true);
    registered_ = true;
}

void ControlButton::unregisterTouch() {
    if (!registered_) return;
    registered_ = false;
    // Also runs from the destructor, which must not bring up a Director.
    if (Director* d = Director::current()) d->touchDispatcher().removeHandler(this);
}

void ControlButton::onEnter() {
    Node::onEnter();
    registerTouch();
}

void ControlButton::onExit() {
    unregisterTouch();
    // A press may still be under way when the button leaves; without this it would come back
    // enlarged.
    setHighlighted(false);
    Node::onExit();
}

bool ControlButton::isShownOnScreen() const {
    // Visibility is a flag on the single node, so a hidden ancestor shows up only by walking to
    // the root.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool ControlButton::isTouchInside(const Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->location);
    Size size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(p);
}

void ControlButton::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    // Scaling the background instead of the button leaves the area measured by isTouchInside()
    // unchanged during a press.
    if (background_) background_->setScale(on ? ZOOM_ON_PRESS : 1.0f);
}

bool ControlButton::onTouchBegan(Touch* touch) {
    if (!enabled_ || !isRunning() || !isShownOnScreen() || !isTouchInside(touch)) return false;
    setHighlighted(true);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch) {
    setHighlighted(enabled_ && isTouchInside(touch));
}

void ControlButton::onTouchEnded(Touch* touch) {
    setHighlighted(false);
    if (!enabled_ || !isTouchInside(touch)) return;
    retain();  // the handler may remove this button
    if (onUpInside_) onUpInside_(this);
    release();
}

void ControlButton::onTouchCancelled(Touch*) {
    setHighlighted(false);
}

}  // namespace engine
