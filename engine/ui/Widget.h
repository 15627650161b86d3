#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

struct Touch;

// The base of the widgets a UI layout is made of (see LayoutReader.h).
//
// Touch: a widget with touch enabled can be pressed through the UiLayer
// that holds it; the touch-end handler runs when a press ends inside the
// widget. Only the topmost widget under the touch is pressed (the last one
// drawn), and only when it and every ancestor are visible. Setting a handler
// replaces the previous one; it may remove the widget or its layer.
//
// Clone contract: clone() copies the widget's properties (node transform,
// visibility, colour, opacity, tag, name, touch flag, handler) and clones
// every child that is a widget, in order; other child nodes are not copied.
// Subclasses override cloneEmpty() to make the right type and copyFrom() to
// copy their own fields, calling the base.
class Widget : public Node {
public:
    using TouchEndHandler = std::function<void(Widget* widget)>;

    static Widget* create();

    // An autoreleased deep copy (see the clone contract above).
    Widget* clone() const;

    // The first widget named `name` below this one, depth first in child
    // order (this widget itself excluded); null if none.
    Widget* findWidget(const std::string& name) const;
    static Widget* findWidget(const Node* root, const std::string& name);

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEndHandler(TouchEndHandler handler) { onTouchEnd_ = std::move(handler); }
    bool hasTouchEndHandler() const { return static_cast<bool>(onTouchEnd_); }

    // The widget rectangle (0, 0) to its content size, edges included,
    // against a point in world (design) coordinates.
    bool hitTest(Vec2 worldPoint) const;
    // This widget and all its ancestors visible.
    bool isShownOnScreen() const;

    // Called by UiLayer. Pressed widgets may show it (buttons do).
    virtual void setPressed(bool pressed) { pressed_ = pressed; }
    bool isPressed() const { return pressed_; }
    void fireTouchEnd();

protected:
    Widget() = default;
    virtual Widget* cloneEmpty() const;
    virtual void copyFrom(const Widget& other);
    // Where cloned widget children go; scroll views redirect to their container.
    virtual void addClonedChild(Widget* child);
    // The children clone() copies (a scroll view: its container's).
    virtual const std::vector<Node*>& cloneSources() const { return getChildren(); }

private:
    bool touchEnabled_ = false;
    bool pressed_ = false;
    TouchEndHandler onTouchEnd_;
};

}  // namespace engine
