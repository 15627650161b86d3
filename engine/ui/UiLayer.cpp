/*
 * Turns a touch into a press on one widget. onTouchBegan() finds the topmost touchable widget and
 * retains it, onTouchMoved() scrolls the view around it and may cancel the tap, and onTouchEnded()
 * fires the widget's handler if the tap still holds. Every way out goes through endPress(), which
 * gives back the reference.
 */
#include "engine/ui/UiLayer.h"

#include <cmath>

#include "engine/director/Touch.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollWidget.h"
#include "engine/ui/Widget.h"

namespace engine {

UiLayer::UiLayer() {
    setTouchEnabled(true);
    setSwallowsTouches(true);
}

UiLayer::~UiLayer() {
    endPress();
}

UiLayer* UiLayer::create() {
    return initOrDiscard(new UiLayer());
}

void UiLayer::addWidget(Widget* widget) {
    addChild(widget);
}

Widget* UiLayer::addLayoutFile(const std::string& path) {
    Widget* root = LayoutReader::readFile(path);
    if (root) addWidget(root);
    return root;
}

Widget* UiLayer::getWidgetByName(const std::string& name) const {
    return Widget::findWidget(this, name);
}

// Topmost first: later children draw over earlier ones, and children (z >= 0)
// over their parent.
Widget* UiLayer::widgetAt(Node* node, Vec2 point) const {
    if (!node->isVisible()) return nullptr;
    auto* widget = dynamic_cast<Widget*>(node);
    auto* scroll = dynamic_cast<ScrollWidget*>(node);
    // Ends the search for the whole subtree, so children sticking out of the view cannot be hit.
    if (scroll && !scroll->hitTest(point)) return nullptr;  // clipped away
    const std::vector<Node*>& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->getLocalZOrder() < 0) continue;
        if (Widget* found = widgetAt(*it, point)) return found;
    }
    // A widget with touch disabled does not block the search, which goes on to what lies behind
    // it.
    if (widget && widget->isTouchEnabled() && widget->hitTest(point)) return widget;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->getLocalZOrder() >= 0) continue;
        if (Widget* found = widgetAt(*it, point)) return found;
    }
    return nullptr;
}

void UiLayer::endPress() {
    if (pressed_) {
        pressed_->setPressed(false);
        pressed_->release();
    }
    pressed_ = nullptr;
    scroll_ = nullptr;
}

bool UiLayer::onTouchBegan(Touch* touch) {
    // A new touch replaces a press still in progress, which ends without firing.
    endPress();
    if (!isRunning() || !isVisible()) return false;
    Widget* target = nullptr;
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend() && !target; ++it)
        target = widgetAt(*it, touch->location);
    if (!target || !target->isShownOnScreen()) return false;
    pressed_ = target;
    pressed_->retain();
    pressed_->setPressed(true);
    // Starts at the target itself, so a press on a scroll view's bare area drags that view. With
    // nested views the innermost wins, and scroll_ ends up null if there is none.
    for (Node* n = target; n && n != this; n = n->getParent())
        if ((scroll_ = dynamic_cast<ScrollWidget*>(n))) break;
    dragged_ = 0;
    cancelled_ = false;
    return true;
}

void UiLayer::onTouchMoved(Touch* touch) {
    if (!pressed_) return;
    if (scroll_ && scroll_->isRunning()) {
        Vec2 moved = scroll_->scrollBy(touch->location - touch->previousLocation);
        // Adds up the path really scrolled, not the net distance: 5 forth and 5 back make 10,
        // which passes the limit of 8. Pushing against an edge adds nothing.
        dragged_ += std::abs(moved.x) + std::abs(moved.y);
        if (dragged_ >= ScrollWidget::CANCEL_DISTANCE) cancelled_ = true;
    }
    // Sliding off the widget releases its pressed look and sliding back restores it, unless the
    // tap was cancelled.
    pressed_->setPressed(!cancelled_ && pressed_->hitTest(touch->location));
}

void UiLayer::onTouchEnded(Touch* touch) {
    if (!pressed_) return;
    Widget* target = pressed_;
    bool fire = !cancelled_ && target->isRunning() && target->isShownOnScreen() &&
                target->hitTest(touch->location);
    target->retain();
    target->autorelease();  // alive through the handler, whatever it removes
    // Clears the press before the handler runs, so the handler finds the widget unpressed, and
    // this layer's state is not touched afterwards.
    endPress();
    if (fire) target->fireTouchEnd();
}

void UiLayer::onTouchCancelled(Touch*) {
    endPress();
}

}  // namespace engine
