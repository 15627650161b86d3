#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/director/Scheduler.h"

namespace engine {

class Action;
class DrawList;
class Texture;
struct Touch;

// A node of the scene tree. Children are kept sorted by local z-order and,
// among equal z-orders, by order of arrival; a re-ordered child is stamped
// anew, so it goes after the older children of its new z-order. The parent
// retains its children; removal releases them.
//
// Lifecycle contract for overrides: onEnter() runs when the node joins the
// running scene, onExit() when it leaves; an override must call the base
// version, which marks the node running (onEnter, before the children enter)
// or not running (onExit, after the children left), resumes or pauses the
// node's schedules and actions, and passes the call on to the children. cleanup() runs after
// onExit() when a node is removed with clean-up: it stops the node's actions and schedules, calls
// onCleanup(), and passes the call on to the children. It cannot be overridden; a subclass frees
// what it owns in onCleanup() (the base does nothing), so no node can switch the teardown off.
//
// Coordinates: y up; position is the anchor point's place in the parent (or
// the bottom-left corner with ignoreAnchorPointForPosition); rotation is in
// degrees, clockwise as seen on screen.
class Node : public RefCounted {
public:
    static constexpr int TAG_INVALID = -1;

    static Node* create();
    ~Node() override;
    // Second-phase set-up for subclasses' factories (new, init(), autorelease());
    // false makes the factory fail. The base has nothing to set up.
    virtual bool init() { return true; }
    // The body of a create() factory: runs init() on a freshly allocated node,
    // hands it to the release pool on success, deletes it and returns null on
    // failure.
    template <class T>
    static T* initOrDiscard(T* node) {
        if (!static_cast<Node*>(node)->init()) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }

    // --- tree ---
    // addChild(child) keeps the child's own z-order and tag. The shorter forms
    // forward to the three-argument one, the one overrides replace. Adding a
    // node that already has a parent is refused with a log line.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);

    Node* getChildByTag(int tag) const;  // first in drawing order
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }  // drawing order
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    bool isRunning() const { return running_; }

    // Re-sorts this node inside its parent (same as parent->reorderChild).
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- properties ---
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setScale(float scale);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return scaleX_; }  // scaleX; meaningful when both agree
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Opacity cascades: what is drawn is the product with every ancestor's.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }

    // --- transforms ---
    Affine nodeToParentTransform() const;
    Affine parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // Same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onExit();
    void cleanup();

    // --- scheduling (target: this node; paused while the node is not running) ---
    virtual void update(float dt);
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void scheduleOnce(ScheduleCallback cb, float delay, const std::string& key);
    void schedule(ScheduleCallback cb, float interval, const std::string& key);
    void schedule(ScheduleCallback cb, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pause / resume this node's schedules and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- drawing ---
    // Appends this subtree's quads: children with z < 0, then draw(), then the
    // rest. Overrides (batches) must keep that order and skip invisible nodes.
    virtual void visit(DrawList& list, const Affine& parentTransform, uint8_t parentOpacity);
    // Appends this node's own quads; `transform` maps node space to design space
    // and `opacity` already includes the ancestors'. The base draws nothing.
    virtual void draw(DrawList& list, const Affine& transform, uint8_t opacity);

protected:
    // Part of cleanup(), after the node's actions and schedules stopped and
    // before its children are cleaned up.
    virtual void onCleanup() {}
    Node();
    // Appends one quad covering `local` (node space). With a texture, `texRect`
    // is the source rectangle in image pixels (origin top-left); flips mirror
    // the texture coordinates. Empty textures draw nothing; null draws a solid quad.
    static void addQuad(DrawList& list, const Affine& transform, const Rect& local,
                        const Texture* texture, const Rect& texRect, bool flipX, bool flipY,
                        Color4B color);
    // The node colour with `opacity` (already cascaded) as alpha: what a plain quad is tinted with.
    Color4B drawColor(uint8_t opacity) const {
        return Color4B{color_.r, color_.g, color_.b, opacity};
    }

private:
    void insertChild(Node* child);
    void detachChild(std::size_t index, bool cleanup);
    std::size_t indexOf(const Node* child) const;

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    bool running_ = false;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = TAG_INVALID;
    std::string name_;

    bool visible_ = true;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    // cos and sin of rotation_, taken when it is set: the transform is built
    // for every node of every frame, rotations change rarely.
    float rotationCos_ = 1, rotationSin_ = 0;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
};

}  // namespace engine
