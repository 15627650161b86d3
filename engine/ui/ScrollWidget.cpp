#include "engine/ui/ScrollWidget.h"

#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/ui/PanelWidget.h"

namespace engine {

namespace {

// Compares exactly, for corners that run around the quad with edge 0-1 horizontal. A quad turned
// by 90 degrees has that edge vertical, so it does not count as aligned.
bool isAxisAligned(const DrawQuad& q) {
    return q.corners[0].y == q.corners[1].y && q.corners[2].y == q.corners[3].y &&
           q.corners[0].x == q.corners[3].x && q.corners[1].x == q.corners[2].x;
}

// Cuts an axis-aligned quad to `clip` (world space), moving its texture
// coordinates with the edges; false when nothing is left.
bool clipQuad(DrawQuad& q, const Rect& clip) {
    const Vec2 c0 = q.corners[0];
    const float x0 = c0.x, x1 = q.corners[1].x, y0 = c0.y, y1 = q.corners[3].y;
    // Gives the kept part of the edge a-b as fractions from a. An edge from 0 to 100 cut to 20..80
    // gives 0.2 and 0.8; the mirrored edge from 100 to 0 gives the same fractions, so flipped
    // quads keep their orientation.
    auto range = [](float a, float b, float lo, float hi, float& s0, float& s1) {
        float mn = std::min(a, b), mx = std::max(a, b);
        float cmn = std::max(mn, lo), cmx = std::min(mx, hi);
        if (cmn >= cmx) return false;
        if (a == b) return false;
        s0 = (a <= b ? cmn - a : cmx - a) / (b - a);
        s1 = (a <= b ? cmx - a : cmn - a) / (b - a);
        return true;
    };
    float s0, s1, t0, t1;
    if (!range(x0, x1, clip.minX(), clip.maxX(), s0, s1)) return false;
    if (!range(y0, y1, clip.minY(), clip.maxY(), t0, t1)) return false;
    const Vec2 uv0 = q.uv[0], du = q.uv[1] - q.uv[0], dv = q.uv[3] - q.uv[0];
    auto at = [&](float s, float t, Vec2& corner, Vec2& uv) {
        corner = Vec2(x0 + (x1 - x0) * s, y0 + (y1 - y0) * t);
        uv = uv0 + du * s + dv * t;
    };
    at(s0, t0, q.corners[0], q.uv[0]);
    at(s1, t0, q.corners[1], q.uv[1]);
    at(s1, t1, q.corners[2], q.uv[2]);
    at(s0, t1, q.corners[3], q.uv[3]);
    return true;
}

// Tests the quad's bounding box, so a turned quad is kept whole or dropped, not cut. Boxes that
// merely touch at an edge do not intersect.
bool boundsIntersect(const DrawQuad& q, const Rect& clip) {
    float mnx = q.corners[0].x, mxx = mnx, mny = q.corners[0].y, mxy = mny;
    for (const Vec2& c : q.corners) {
        mnx = std::min(mnx, c.x);
        mxx = std::max(mxx, c.x);
        mny = std::min(mny, c.y);
        mxy = std::max(mxy, c.y);
    }
    return mnx < clip.maxX() && mxx > clip.minX() && mny < clip.maxY() && mxy > clip.minY();
}

}  // namespace

ScrollWidget* ScrollWidget::create() {
    return initOrDiscard(new ScrollWidget());
}

bool ScrollWidget::init() {
    setTouchEnabled(true);
    inner_ = PanelWidget::create();
    // The qualified call makes the container a direct child. This class's own addChild() would add
    // it to itself.
    Node::addChild(inner_, 0, TAG_INVALID);
    return true;
}

// The gap between the view's top edge and the container's is kept across
// resizes, so a list laid out from the top stays in place.
float ScrollWidget::topGap() const {
    return getContentSize().height - (inner_->getPositionY() + inner_->getContentSize().height);
}

void ScrollWidget::placeInner(Size innerSize, float gap) {
    // The new size goes in first because clamp() reads it. With a view 300 high, a gap of 0 and a
    // container 500 high, y is -200, which puts the container's top at the view's top.
    inner_->setContentSize(innerSize);
    float y = getContentSize().height - gap - innerSize.height;
    inner_->setPosition(clamp(Vec2(inner_->getPositionX(), y)));
}

void ScrollWidget::setContentSize(Size size) {
    if (!inner_) return Widget::setContentSize(size);
    // Measured before the view changes, since topGap() depends on the old height. If the view then
    // grows from 300 to 400 over a 500 high container with gap 0, y goes from -200 to -100. The
    // container grows when the view outgrows it, but does not shrink with the view.
    float gap = topGap();
    Widget::setContentSize(size);
    Size inner = inner_->getContentSize();
    placeInner(Size(std::max(inner.width, size.width), std::max(inner.height, size.height)), gap);
}

void ScrollWidget::setInnerContainerSize(Size size) {
    placeInner(size, topGap());
}

Size ScrollWidget::getInnerContainerSize() const {
    return inner_->getContentSize();
}

Vec2 ScrollWidget::clamp(Vec2 p) const {
    Size view = getContentSize(), inner = inner_->getContentSize();
    // Capping the minimum at 0 keeps it from exceeding the maximum, which std::clamp requires. A
    // view of 300 over 500 allows -200..0; over 200 it allows only 0.
    float minX = std::min(0.0f, view.width - inner.width);
    float minY = std::min(0.0f, view.height - inner.height);
    return Vec2(std::clamp(p.x, minX, 0.0f), std::clamp(p.y, minY, 0.0f));
}

Vec2 ScrollWidget::getInnerPosition() const {
    return inner_->getPosition();
}

void ScrollWidget::setInnerPosition(Vec2 position) {
    inner_->setPosition(clamp(position));
}

Vec2 ScrollWidget::scrollBy(Vec2 delta) {
    if (direction_ == SCROLL_VERTICAL) delta.x = 0;
    if (direction_ == SCROLL_HORIZONTAL) delta.y = 0;
    Vec2 before = inner_->getPosition();
    inner_->setPosition(clamp(before + delta));
    // Reports the movement left after clamping: from y = -10 a delta of 30 returns 10. UiLayer
    // counts this value to tell a drag from a tap.
    return inner_->getPosition() - before;
}

void ScrollWidget::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}

void ScrollWidget::removeChild(Node* child, bool cleanup) {
    // Nodes added through addChild() have the container as parent, not this view. Others, and
    // null, go to the base method.
    if (child && child->getParent() == inner_)
        inner_->removeChild(child, cleanup);
    else
        Widget::removeChild(child, cleanup);
}

void ScrollWidget::removeAllChildrenWithCleanup(bool cleanup) {
    inner_->removeAllChildrenWithCleanup(cleanup);
}

Node* ScrollWidget::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}

void ScrollWidget::copyFrom(const Widget& other) {
    Widget::copyFrom(other);
    if (auto* s = dynamic_cast<const ScrollWidget*>(&other)) {
        direction_ = s->direction_;
        // Set directly rather than through placeInner(), so the copy takes over the source's
        // scroll offset as it is.
        inner_->setContentSize(s->inner_->getContentSize());
        inner_->setPosition(s->inner_->getPosition());
    }
}

void ScrollWidget::addClonedChild(Widget* child) {
    inner_->addChild(child);
}

// Counterpart of addClonedChild(): children are read from the source's container and put into the
// copy's, which create() has already made.
const std::vector<Node*>& ScrollWidget::cloneSources() const {
    return inner_->getChildren();
}

void ScrollWidget::visit(DrawList& list, const Affine& parentTransform, uint8_t parentOpacity) {
    if (!isVisible()) return;
    DrawList inside;
    Widget::visit(inside, parentTransform, parentOpacity);
    // The view rectangle in world space; exact for views that are not rotated.
    Affine t = parentTransform.concat(nodeToParentTransform());
    Size size = getContentSize();
    Vec2 a = t.apply({0, 0}), b = t.apply({size.width, size.height});
    Rect clip(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (DrawQuad q : inside.quads()) {
        // A nested view's clip, and this one.
        Rect c = clip;
        if (q.clip) {
            const Rect& inner = inside.clipRect(q.clip);
            const float x0 = std::max(inner.minX(), clip.minX()),
                        y0 = std::max(inner.minY(), clip.minY());
            const float x1 = std::min(inner.maxX(), clip.maxX()),
                        y1 = std::min(inner.maxY(), clip.maxY());
            c = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        }
        // An upright quad is cut here; a turned one only a scissor can cut.
        if (isAxisAligned(q)) {
            if (!clipQuad(q, c)) continue;
            q.clip = 0;
        } else {
            if (!boundsIntersect(q, c)) continue;
            q.clip = list.addClip(c);
        }
        list.add(q);
    }
}

}  // namespace engine
