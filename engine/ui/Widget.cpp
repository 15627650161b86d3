/*
 * Copies, searches and hit-tests a tree of widgets. A copy runs through virtual hooks:
 * cloneEmpty() picks the type, copyFrom() fills in the fields, and each widget child is then
 * cloned recursively and handed to addClonedChild(). Searches and copies start from the children,
 * while the visibility test walks up the parents.
 */
#include "engine/ui/Widget.h"

namespace engine {

Widget* Widget::create() {
    return initOrDiscard(new Widget());
}

Widget* Widget::clone() const {
    Widget* copy = cloneEmpty();
    copy->copyFrom(*this);
    for (Node* child : cloneSources())
        if (auto* w = dynamic_cast<Widget*>(child)) copy->addClonedChild(w->clone());
    return copy;
}

Widget* Widget::cloneEmpty() const {
    return Widget::create();
}

void Widget::copyFrom(const Widget& other) {
    setName(other.getName());
    setTag(other.getTag());
    setLocalZOrder(other.getLocalZOrder());
    setVisible(other.isVisible());
    setAnchorPoint(other.getAnchorPoint());
    setContentSize(other.getContentSize());
    setIgnoreAnchorPointForPosition(other.isIgnoreAnchorPointForPosition());
    setPosition(other.getPosition());
    setScaleX(other.getScaleX());
    setScaleY(other.getScaleY());
    setRotation(other.getRotation());
    setOpacity(other.getOpacity());
    setColor(other.getColor());
    // pressed_ is left out on purpose of the copied state: a clone taken in the middle of a press
    // starts unpressed.
    touchEnabled_ = other.touchEnabled_;
    onTouchEnd_ = other.onTouchEnd_;
}

void Widget::addClonedChild(Widget* child) {
    addChild(child);
}

Widget* Widget::findWidget(const std::string& name) const {
    return findWidget(this, name);
}

Widget* Widget::findWidget(const Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (Node* child : root->getChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        if (w && w->getName() == name) return w;
        // The descent uses the plain node, not w, so widgets nested under a non-widget child are
        // found too.
        if (Widget* found = findWidget(child, name)) return found;
    }
    return nullptr;
}

bool Widget::hitTest(Vec2 worldPoint) const {
    // Moving the point into the widget's own space lets an upright rectangle serve even when the
    // widget is rotated or scaled.
    Vec2 p = convertToNodeSpace(worldPoint);
    Size size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(p);
}

bool Widget::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Widget::fireTouchEnd() {
    if (!onTouchEnd_) return;
    // The handler may drop the last reference to this widget, or replace
    // itself: run a copy on a widget kept alive until the frame ends.
    TouchEndHandler handler = onTouchEnd_;
    retain();
    autorelease();
    handler(this);
}

}  // namespace engine
