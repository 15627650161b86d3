#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Director;
using engine::Node;
using engine::Vec2;

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { Director::instance().reset(); }
};

// Children are listed in their sorted order, so distinct tags are enough to describe the drawing
// order.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}

Node* child(Node* parent, int z, int tag) {
    Node* n = Node::create();
    parent->addChild(n, z, tag);
    return n;
}

// Sorting by z must be stable: the two nodes at z 0 stay 20, 50 and the two at z 1 stay 10, 30, as
// they were added.
TEST_F(NodeTest, ChildrenSortByZThenArrival) {
    Node* root = Node::create();
    child(root, 1, 10);
    child(root, 0, 20);
    child(root, 1, 30);
    child(root, -1, 40);
    child(root, 0, 50);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{40, 20, 50, 10, 30}));
}

TEST_F(NodeTest, ReorderedChildGoesAfterOlderNodesOfItsZ) {
    Node* root = Node::create();
    Node* a = child(root, 0, 1);
    child(root, 0, 2);
    child(root, 0, 3);
    // Same z again: still moves behind the others, as a fresh arrival.
    root->reorderChild(a, 0);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 3, 1}));
    Node* c = root->getChildByTag(3);
    // Changing z on the node itself re-sorts its parent at once, just as reorderChild does.
    c->setLocalZOrder(-5);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{3, 2, 1}));
    c->setLocalZOrder(0);  // back among z 0, after the two older ones
    EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(c->getLocalZOrder(), 0);
}

TEST_F(NodeTest, AddChildKeepsPresetZAndTag) {
    Node* root = Node::create();
    child(root, 2, 1);
    Node* n = Node::create();
    n->setLocalZOrder(1);
    n->setTag(7);
    // Without z and tag arguments, addChild takes both from the node, so the tag 7 survives and z
    // 1 sorts ahead of z 2.
    root->addChild(n);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{7, 1}));
}

// Two nodes carry tag 9. The one at z 0 arrived later but sorts before the one at z 5, so lookup
// and removal both pick it, and the other stays.
TEST_F(NodeTest, TagLookupFindsFirstInDrawingOrderAndRemovesByTag) {
    Node* root = Node::create();
    child(root, 5, 9);
    Node* front = child(root, 0, 9);
    child(root, 0, 4);
    EXPECT_EQ(root->getChildByTag(9), front);
    EXPECT_EQ(root->getChildByTag(123), nullptr);
    root->removeChildByTag(9);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{4, 9}));
    root->removeChildByTag(123);  // absent: no effect
    EXPECT_EQ(root->getChildrenCount(), 2u);
}

TEST_F(NodeTest, AddRetainsRemoveReleases) {
    Node* root = Node::create();
    // Draining the pool below gives up the reference that came with create, so the root needs one
    // of its own to survive it.
    root->retain();
    Node* n = Node::create();
    root->addChild(n);
    engine::ReleasePool::current().drain();
    // The pool's reference is gone and the parent's is the one that remains.
    EXPECT_EQ(n->referenceCount(), 1u);
    EXPECT_EQ(n->getParent(), root);
    // Without this reference, removeChild would release the last one and the checks after it would
    // read a destroyed node.
    n->retain();
    root->removeChild(n);
    EXPECT_EQ(n->referenceCount(), 1u);
    EXPECT_EQ(n->getParent(), nullptr);
    n->release();
    root->release();
}

// A node has at most one parent. The second addChild changes nothing on either side; moving a node
// means removing it first.
TEST_F(NodeTest, AddingANodeWithAParentIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* n = Node::create();
    a->addChild(n);
    b->addChild(n);
    EXPECT_EQ(n->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

// Records lifecycle calls into a shared journal.
class Probe : public Node {
public:
    static Probe* create(std::vector<std::string>* journal, std::string name) {
        auto* p = new Probe(journal, std::move(name));
        p->autorelease();
        return p;
    }
    void onEnter() override {
        journal_->push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override {
        journal_->push_back("exit " + name_);
        Node::onExit();
    }
    void onCleanup() override { journal_->push_back("cleanup " + name_); }

private:
    Probe(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    std::vector<std::string>* journal_;
    std::string name_;
};

TEST_F(NodeTest, EnterExitCleanupOnRunningSubtrees) {
    std::vector<std::string> journal;
    engine::Scene* scene = engine::Scene::create();
    Director::instance().runWithScene(scene);
    Probe* parent = Probe::create(&journal, "p");
    parent->addChild(Probe::create(&journal, "c1"));
    parent->addChild(Probe::create(&journal, "c2"));
    EXPECT_TRUE(journal.empty());  // not running yet
    scene->addChild(parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter p", "enter c1", "enter c2"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren()[1]->isRunning());

    journal.clear();
    // Holds the subtree while it has no parent; released again once the scene has taken it back.
    parent->retain();
    // Passing false means exit without clean-up, so no "cleanup" entries may appear.
    scene->removeChild(parent, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit p", "exit c1", "exit c2"}));
    EXPECT_FALSE(parent->getChildren()[0]->isRunning());

    journal.clear();
    scene->addChild(parent);
    parent->release();
    // Drops the "enter" entries written by adding the subtree again.
    journal.clear();
    parent->removeFromParent();  // with clean-up
    // The whole subtree exits before clean-up begins; the two passes are not interleaved node by
    // node.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit p", "exit c1", "exit c2", "cleanup p",
                                                 "cleanup c1", "cleanup c2"}));
}

TEST_F(NodeTest, CleanupRemovesSchedulesAndExitPausesThem) {
    engine::Scene* scene = engine::Scene::create();
    Director::instance().runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    int runs = 0;
    // An interval of 0 means once per frame, so `runs` counts the frames in which the node was
    // running. The callback refers to a local variable, and the removal with clean-up at the end
    // unschedules it before that variable goes away.
    n->schedule([&](float) { ++runs; }, 0, "tick");
    Director::instance().drawFrame();
    EXPECT_EQ(runs, 1);
    n->retain();
    scene->removeChild(n, false);  // exit only: paused, kept
    Director::instance().drawFrame();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(n->isScheduled("tick"));
    // Entering again resumes the kept schedule; it is not registered a second time, and one frame
    // adds exactly one run.
    scene->addChild(n);
    Director::instance().drawFrame();
    EXPECT_EQ(runs, 2);
    scene->removeChild(n, true);
    EXPECT_FALSE(n->isScheduled("tick"));
    n->release();
}

TEST_F(NodeTest, NodeScheduledBeforeEnteringWaitsUntilRunning) {
    Node* n = Node::create();
    // The frame drawn before the node has a parent drains the pool, which would otherwise destroy
    // it.
    n->retain();
    int runs = 0;
    // A one-shot callback must not be used up or lost while its node is outside a running scene;
    // it fires in the first frame after the node enters.
    n->scheduleOnce([&](float) { ++runs; }, 0, "once");
    Director::instance().drawFrame();
    EXPECT_EQ(runs, 0);
    engine::Scene* scene = engine::Scene::create();
    Director::instance().runWithScene(scene);
    scene->addChild(n);
    Director::instance().drawFrame();
    EXPECT_EQ(runs, 1);
    n->release();
}

// Rotations go through sine and cosine in single precision, so results are compared with a
// tolerance.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(NodeTest, TransformOfAnchorScaleAndRotation) {
    // Each case maps a local point to the parent. Scaling about the anchor (50, 25) sends (100,
    // 50) to (200 + 50 x 2, 300 + 25 x 3) = (300, 375). With scaleX 2 and a quarter turn, (10, 0)
    // is first scaled to (20, 0) and then turned clockwise to (0, -20), giving (200, 280).
    // Ignoring the anchor puts the unscaled corner at the position but keeps the pivot at (250,
    // 325), so doubling moves the corner to (150, 275).
    struct Case {
        const char* what;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        bool ignoreAnchor;
        Vec2 local, expectedInParent;
    };
    // A 100 x 50 node at (200, 300).
    const Case cases[] = {
        {"origin at position", {0, 0}, 1, 1, 0, false, {0, 0}, {200, 300}},
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, false, {0, 0}, {150, 275}},
        {"anchor maps to position", {0.5f, 0.5f}, 2, 3, 37, false, {50, 25}, {200, 300}},
        {"scale about anchor", {0.5f, 0.5f}, 2, 3, 0, false, {100, 50}, {300, 375}},
        {"rotation is clockwise", {0, 0}, 1, 1, 90, false, {10, 0}, {200, 290}},
        {"rotation then scale", {0, 0}, 2, 1, 90, false, {10, 0}, {200, 280}},
        {"ignore anchor: corner at position", {0.5f, 0.5f}, 1, 1, 0, true, {0, 0}, {200, 300}},
        {"ignore anchor still pivots", {0.5f, 0.5f}, 2, 2, 0, true, {0, 0}, {150, 275}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize({100, 50});
        n->setPosition(200, 300);
        n->setAnchorPoint(c.anchor);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        expectNear(n->nodeToParentTransform().apply(c.local), c.expectedInParent);
    }
}

// Unequal scales, turns and off-centre anchors are stacked so that a wrong multiplication order or
// a faulty inverse shows up.
TEST_F(NodeTest, NestedWorldAndNodeSpaceRoundTrip) {
    Node* a = Node::create();
    a->setPosition(100, 50);
    a->setRotation(30);
    a->setScale(1.5f);
    Node* b = Node::create();
    b->setContentSize({40, 20});
    b->setAnchorPoint({0.25f, 0.75f});
    b->setPosition(-20, 70);
    b->setRotation(-110);
    b->setScaleX(0.5f);
    b->setScaleY(2);
    a->addChild(b);
    Node* c = Node::create();
    c->setPosition(5, 5);
    b->addChild(c);

    for (Vec2 p : {Vec2(0, 0), Vec2(13, -7), Vec2(400, 220)}) {
        expectNear(c->convertToNodeSpace(c->convertToWorldSpace(p)), p);
        expectNear(c->convertToWorldSpace(c->convertToNodeSpace(p)), p);
    }
    // World of a nested point equals walking up the parents by hand.
    Vec2 local(3, 4);
    // The innermost transform is applied first: from c to b, from b to a, and from a to the world.
    Vec2 byHand = a->nodeToParentTransform().apply(
        b->nodeToParentTransform().apply(c->nodeToParentTransform().apply(local)));
    expectNear(c->convertToWorldSpace(local), byHand);
    // The AR forms measure from the anchor.
    expectNear(b->convertToWorldSpaceAR({0, 0}), b->convertToWorldSpace({10, 15}));
    // The anchor (0.25, 0.75) of a 40 x 20 node is the local point (10, 15), which is the origin
    // for the AR forms.
    expectNear(b->convertToNodeSpaceAR(b->convertToWorldSpace({10, 15})), {0, 0});
}

TEST_F(NodeTest, OpacityCascadesAndBoundingBox) {
    Node* a = Node::create();
    a->setOpacity(128);
    Node* b = Node::create();
    b->setOpacity(128);
    a->addChild(b);
    // 128 x 128 / 255 is about 64.25, stored as 64. Cascading affects the displayed value and
    // leaves the node's own opacity at 128.
    EXPECT_EQ(b->getDisplayedOpacity(), 64);
    EXPECT_EQ(b->getOpacity(), 128);

    Node* n = Node::create();
    n->setContentSize({10, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    n->setRotation(90);
    // A quarter turn swaps the sides of the 10 x 20 node, so the box is 20 x 10 around (100, 100)
    // and starts at (90, 95).
    engine::Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.minX(), 90, 1e-3);
    EXPECT_NEAR(box.minY(), 95, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 10, 1e-3);
}

}  // namespace
