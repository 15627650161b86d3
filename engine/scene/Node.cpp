#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Process-wide, so a re-stamped node is always newer than every sibling.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

uint8_t mulOpacity(uint8_t a, uint8_t b) {
    // Adding 127 rounds to the nearest step, and 255 is neutral: 200 with 255 gives (51000 + 127)
    // / 255 = 200. Two halves, 128 and 128, give 64.
    return uint8_t((unsigned(a) * b + 127) / 255);
}

// Holds references to a snapshot of children, so callbacks run on them may
// remove or add siblings without invalidating the walk.
class ChildSnapshot {
public:
    // Copies the vector as well as retaining its nodes; the original may be reallocated during the
    // walk.
    explicit ChildSnapshot(const std::vector<Node*>& children) : nodes_(children) {
        for (Node* n : nodes_) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : nodes_) n->release();
    }
    const std::vector<Node*>& nodes() const { return nodes_; }

private:
    std::vector<Node*> nodes_;
};
}  // namespace

Node::Node() = default;

Node* Node::create() {
    auto* node = new Node();
    node->autorelease();
    return node;
}

Node::~Node() {
    for (Node* child : children_) {
        // A child that someone else retains outlives this node and must not keep a dangling
        // parent. It gets no onExit() or cleanup() call here.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // Schedules and actions are filed under this node's address, so they have to go before the
    // memory does. current() is tested because the Director may already be gone.
    if (Director* d = Director::current()) {
        d->scheduler().unscheduleAllForTarget(this);
        d->actionManager().removeAllActionsFromTarget(this);
    }
}

// --- tree ---

void Node::addChild(Node* child) {
    if (child) addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        log("Node: addChild refused, the child already has a parent");
        return;
    }
    // The reference, z-order and parent link are in place before onEnter() runs, so its callbacks
    // see a fully attached child. If this node is not running, its own onEnter() brings the child
    // in later.
    child->retain();
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = nextArrival();
    child->parent_ = this;
    insertChild(child);
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child) {
    // The newest arrival sorts last among its z-order.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child->localZOrder_,
                                [](int z, const Node* n) { return z < n->localZOrder_; });
    // Inserting z 0 among children of z 0, 0, 1 gives index 2, behind its equals. The list stays
    // sorted without a separate pass, which visit() relies on.
    children_.insert(pos, child);
}

std::size_t Node::indexOf(const Node* child) const {
    auto it = std::find(children_.begin(), children_.end(), child);
    // Yields the number of children when the node is not found, so callers can compare with
    // size().
    return std::size_t(it - children_.begin());
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    child->retain();  // alive through its own exit callbacks
    // Exit and clean-up run while the child is still linked, so its callbacks can reach the
    // parent. Clean-up comes second, when the subtree has stopped running.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    if (child->parent_ == this) {  // a callback may have detached it already
        std::size_t i = indexOf(child);
        if (i < children_.size()) children_.erase(children_.begin() + std::ptrdiff_t(i));
        child->parent_ = nullptr;
        // Gives back the reference taken in addChild(). If a callback detached the child, that
        // removal has already done so, and a second release here would be one too many.
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    ChildSnapshot snapshot(children_);
    // Children that a callback has already detached are skipped by the parent test in
    // removeChild(); ones added during the walk are not in the snapshot and stay.
    for (Node* child : snapshot.nodes()) removeChild(child, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    std::size_t i = indexOf(child);
    // Moves the pointer within the list without touching the reference count or calling onExit()
    // and onEnter(), so a running child keeps its schedules and actions. The index is valid
    // because parent_ == this means the child is in the list.
    children_.erase(children_.begin() + std::ptrdiff_t(i));
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival();
    insertChild(child);
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // Goes through the virtual call so that a parent overriding reorderChild() learns of the
        // change.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

// --- properties ---

void Node::setPosition(Vec2 position) {
    position_ = position;
}
void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
}
void Node::setContentSize(Size size) {
    contentSize_ = size;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}
void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
}
void Node::setScaleX(float sx) {
    scaleX_ = sx;
}
void Node::setScaleY(float sy) {
    scaleY_ = sy;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    double rad = double(rotation_) * std::numbers::pi / 180.0;
    rotationCos_ = float(std::cos(rad));
    rotationSin_ = float(std::sin(rad));
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

uint8_t Node::getDisplayedOpacity() const {
    uint8_t result = opacity_;
    // Rounds at each step from the node upwards, whereas visit() multiplies from the root down, so
    // results can differ by a step: opacity 1 under two nodes at 128 gives 1 here and 0 there.
    for (const Node* p = parent_; p; p = p->parent_) result = mulOpacity(result, p->opacity_);
    return result;
}

// --- transforms ---

Affine Node::nodeToParentTransform() const {
    // Clockwise on screen with y up: (1, 0) turns towards (0, -1).
    const float cs = rotationCos_, sn = rotationSin_;
    Affine t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = ignoreAnchor_ ? position_ + ap : position_;
    // Chooses the translation so that the anchor point lands on pos after scaling and rotation.
    // For a 100 x 40 node with a centre anchor, scale 2 and position (200, 100), ap is (50, 20)
    // and the translation is (200 - 100, 100 - 40) = (100, 60).
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor goes on the left, so the node's own transform applies first and the root's
    // last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->location) : Vec2();
}

Rect Node::getBoundingBox() const {
    Affine t = nodeToParentTransform();
    // Rotation can make any corner the extreme one, so all four are mapped. A 100 x 40 node turned
    // by 90 degrees gives a box 40 wide and 100 high. Children that stick out are not counted.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                       t.apply({contentSize_.width, contentSize_.height}),
                       t.apply({0, contentSize_.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- lifecycle ---

void Node::onEnter() {
    // Set before the walk, so a child added by a callback enters at once through addChild(). The
    // loop below therefore checks again that a child still belongs here and has not entered, and
    // stops entering children if a callback took this node out.
    running_ = true;
    resumeSchedulerAndActions();
    ChildSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes())
        if (child->parent_ == this && !child->running_ && running_) child->onEnter();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    ChildSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes())
        if (child->parent_ == this && child->running_) child->onExit();
    // Cleared last, so children still see a running parent during their own exit.
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    onCleanup();
    ChildSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes())
        if (child->parent_ == this) child->cleanup();
}

// --- scheduling ---

void Node::update(float) {}

void Node::scheduleUpdateWithPriority(int priority) {
    Scheduler& s = Director::instance().scheduler();
    s.scheduleUpdate(this, priority);
    // The update is registered first and then paused; resumeSchedulerAndActions() in onEnter()
    // starts it.
    if (!running_) s.pauseTarget(this);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::scheduleOnce(ScheduleCallback cb, float delay, const std::string& key) {
    schedule(std::move(cb), 0, 0, delay, key);
}

void Node::schedule(ScheduleCallback cb, float interval, const std::string& key) {
    schedule(std::move(cb), interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(ScheduleCallback cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // The !running_ argument makes the callback start paused on a node outside the running scene,
    // to be resumed by onEnter().
    Director::instance().scheduler().schedule(std::move(cb), this, interval, repeat, delay,
                                              !running_, key);
}

void Node::unschedule(const std::string& key) {
    Director::instance().scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::instance().scheduler().unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    Director& d = Director::instance();
    d.scheduler().pauseTarget(this);
    d.actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director& d = Director::instance();
    d.scheduler().resumeTarget(this);
    d.actionManager().resumeTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    // On a node that is not running the action is added paused, so actions may be set up before
    // the node joins a scene.
    if (action) Director::instance().actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) Director::instance().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::instance().actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::instance().actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::instance().actionManager().numberOfRunningActionsInTarget(this);
}

// --- drawing ---

void Node::visit(DrawList& list, const Affine& parentTransform, uint8_t parentOpacity) {
    // Returns before the children, so hiding a node hides its whole subtree whatever their own
    // flags say.
    if (!visible_) return;
    Affine transform = parentTransform.concat(nodeToParentTransform());
    uint8_t opacity = mulOpacity(opacity_, parentOpacity);
    std::size_t i = 0;
    // Since the list is sorted by z-order, one index splits it: the first loop stops at the first
    // child with z 0 or more, and the loop after draw() carries on from there.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(list, transform, opacity);
    draw(list, transform, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(list, transform, opacity);
}

void Node::draw(DrawList&, const Affine&, uint8_t) {}

void Node::addQuad(DrawList& list, const Affine& transform, const Rect& local,
                   const Texture* texture, const Rect& texRect, bool flipX, bool flipY,
                   Color4B color) {
    // Comes first so that quads outside the view cost no corner or texture arithmetic.
    if (list.culls(transform, local)) return;
    if (texture && (texture->empty() || texture->pixelsWide() == 0 || texture->pixelsHigh() == 0))
        return;
    DrawQuad q;
    q.texture = texture;
    q.color = color;
    // Corners run bottom-left, bottom-right, top-right, top-left in node space, and the uv entries
    // below must follow the same order.
    q.corners[0] = transform.apply({local.minX(), local.minY()});
    q.corners[1] = transform.apply({local.maxX(), local.minY()});
    q.corners[2] = transform.apply({local.maxX(), local.maxY()});
    q.corners[3] = transform.apply({local.minX(), local.maxY()});
    if (texture) {
        float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
        float u0 = texRect.minX() / w, u1 = texRect.maxX() / w;
        float v0 = texRect.minY() / h, v1 = texRect.maxY() / h;  // v0: top edge
        if (flipX) std::swap(u0, u1);
        if (flipY) std::swap(v0, v1);
        // Bottom corners take v1, because image rows count downwards and node y upwards. For a 64
        // x 64 texture and texRect (16, 0, 16, 32), u runs from 0.25 to 0.5 and v from 0 to 0.5,
        // so the bottom-left corner gets (0.25, 0.5).
        q.uv[0] = {u0, v1};
        q.uv[1] = {u1, v1};
        q.uv[2] = {u1, v0};
        q.uv[3] = {u0, v0};
    }
    list.add(q);
}

}  // namespace engine
