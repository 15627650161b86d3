#pragma once

#include "engine/ui/Widget.h"

namespace engine {

class PanelWidget;

enum ScrollDirection { SCROLL_VERTICAL, SCROLL_HORIZONTAL, SCROLL_BOTH };

// A window onto a larger inner container that the touch drags. Children
// added to the scroll view go into the container; getChildByTag() and
// findWidget() see them there. What lies outside the view is clipped when
// drawn and cannot be touched.
//
// The container starts with its top-left corner at the view's top-left
// corner and is kept covering the view: it never moves past its own edges
// (a container smaller than the view along an axis does not move on it).
// Touch is enabled from the start; anchor (0, 0).
class ScrollWidget : public Widget {
public:
    static constexpr float CANCEL_DISTANCE = 8;  // dragged this far, a press is not a tap

    static ScrollWidget* create();

    PanelWidget* getInnerContainer() const { return inner_; }
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection getDirection() const { return direction_; }

    // Moves the container by `delta` along the allowed axes, clamped;
    // returns how far it actually moved.
    Vec2 scrollBy(Vec2 delta);
    // The container's position: (0, view height - container height) at the start.
    Vec2 getInnerPosition() const;
    void setInnerPosition(Vec2 position);

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Node* getChildByTag(int tag) const;
    void setContentSize(Size size) override;

    void visit(DrawList& list, const Affine& parentTransform, uint8_t parentOpacity) override;

protected:
    ScrollWidget() = default;
    bool init() override;
    Widget* cloneEmpty() const override { return create(); }
    void copyFrom(const Widget& other) override;
    void addClonedChild(Widget* child) override;
    const std::vector<Node*>& cloneSources() const override;

private:
    Vec2 clamp(Vec2 position) const;
    float topGap() const;
    void placeInner(Size innerSize, float gap);

    PanelWidget* inner_ = nullptr;  // a child; retained by the tree
    ScrollDirection direction_ = SCROLL_VERTICAL;
};

}  // namespace engine
