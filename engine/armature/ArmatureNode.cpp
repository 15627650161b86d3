/*
 * Turns the poses of an ArmaturePlayer into textured quads. useData() installs an armature: it
 * empties the per-bone frame cache, sorts the drawing order and derives the content size. draw()
 * and the measuring in fitContent() share forEachBoneQuad(), which chains transforms from parent
 * to child and then visits the shown bones by z. displays_, drawOrder_ and the player's poses are
 * all indexed by the bones of data_, so the node and its player must switch data together.
 */
#include "engine/armature/ArmatureNode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/armature/ArmatureLibrary.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/render/DrawList.h"

namespace engine {

namespace {

// A bone's transform in its parent's space; rotation clockwise on screen, as for nodes.
Affine boneTransform(const BonePose& pose) {
    // scaleX goes into a and b, scaleY into c and d. At 90 degrees with both scales 1, a and d are
    // near 0, b is -1 and c is 1.
    double rad = double(pose.rotation) * std::numbers::pi / 180.0;
    float cs = float(std::cos(rad)), sn = float(std::sin(rad));
    Affine t;
    t.a = cs * pose.scaleX;
    t.b = -sn * pose.scaleX;
    t.c = sn * pose.scaleY;
    t.d = cs * pose.scaleY;
    t.tx = pose.x;
    t.ty = pose.y;
    return t;
}

Affine translation(Vec2 by) {
    Affine t;
    t.tx = by.x;
    t.ty = by.y;
    return t;
}

void reportUnknownArmature(const std::string& name) {
    FileUtils::instance().reportOnce("armature: no armature \"" + name + "\" registered");
}

}  // namespace

// An unknown name still gives a node, as initWithName() returns true without data.
ArmatureNode* ArmatureNode::create(const std::string& armatureName) {
    auto* node = new ArmatureNode();
    if (!node->initWithName(armatureName)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ArmatureNode::~ArmatureNode() {
    for (BoneDisplay& d : displays_)
        if (d.frame) d.frame->release();
}

bool ArmatureNode::initWithName(const std::string& armatureName) {
    armatureName_ = armatureName;
    setName(armatureName);
    setAnchorPoint({0.5f, 0.5f});
    ArmatureLibrary& library = ArmatureLibrary::instance();
    std::shared_ptr<const ArmatureData> data = library.findArmature(armatureName);
    if (!data) reportUnknownArmature(armatureName);
    // bind() gets its own copy of the pointer, so the move into useData() has to come after it.
    player_.bind(this, data, library.frameRate(armatureName));
    if (data) useData(std::move(data));
    return true;
}

bool ArmatureNode::setArmature(const std::string& armatureName) {
    if (armatureName == armatureName_) return true;
    ArmatureLibrary& library = ArmatureLibrary::instance();
    std::shared_ptr<const ArmatureData> data = library.findArmature(armatureName);
    if (!data) {
        reportUnknownArmature(armatureName);
        return false;
    }
    // Compared before armatureName_ changes, since the old armature name is what marks a node name
    // as the default one.
    if (getName() == armatureName_) setName(armatureName);  // a name of the caller's stays
    armatureName_ = armatureName;
    player_.rebind(data, library.frameRate(armatureName));
    useData(std::move(data));
    return true;
}

void ArmatureNode::useData(std::shared_ptr<const ArmatureData> data) {
    data_ = std::move(data);
    // assign() below overwrites the raw pointers, so their references are given back first.
    for (BoneDisplay& d : displays_)
        if (d.frame) d.frame->release();
    displays_.assign(data_->bones.size(), BoneDisplay{});
    drawOrder_.clear();
    for (std::size_t i = 0; i < data_->bones.size(); ++i) drawOrder_.push_back(i);
    // Stable, so equal z keeps bone order: z values 1, 0, 1 draw as bones 1, 0, 2.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [this](std::size_t a, std::size_t b) {
        return data_->bones[a].z < data_->bones[b].z;
    });
    // Cleared before measuring, because forEachBoneQuad() adds origin_ and the last armature's
    // shift would end up in the new bounds.
    origin_ = Vec2();
    fitContent();
}

// A box-less armature takes the bounds of its default pose as content.
void ArmatureNode::fitContent() {
    if (data_->hasBox) {
        setContentSize(Size(data_->boxWidth, data_->boxHeight));
        return;
    }
    float inf = std::numeric_limits<float>::infinity();
    float minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    // The default pose, whatever the player shows (a node switched to another look).
    std::vector<BonePose> poses;
    for (const BoneData& bone : data_->bones) poses.push_back(bone.pose);
    // The visitor ignores opacity, so a fully transparent bone still widens the bounds; one
    // without a frame does not.
    forEachBoneQuad(poses, Affine::identity(), 255,
                    [&](const Affine& t, const Rect& local, const SpriteFrame*, uint8_t) {
                        const Vec2 corners[4] = {{local.minX(), local.minY()},
                                                 {local.maxX(), local.minY()},
                                                 {local.maxX(), local.maxY()},
                                                 {local.minX(), local.maxY()}};
                        for (Vec2 c : corners) {
                            Vec2 p = t.apply(c);
                            minX = std::min(minX, p.x);
                            minY = std::min(minY, p.y);
                            maxX = std::max(maxX, p.x);
                            maxY = std::max(maxY, p.y);
                        }
                    });
    if (minX > maxX) {  // nothing shown: empty content at the origin
        setContentSize(Size(0, 0));
        return;
    }
    // Bounds from -30 to 50 in x give a shift of 30 and a width of 80, so the leftmost point lands
    // on 0.
    origin_ = Vec2(-minX, -minY);
    setContentSize(Size(maxX - minX, maxY - minY));
}

std::size_t ArmatureNode::boneCount() const {
    return data_ ? data_->bones.size() : 0;
}

// Points into the player's own pose vector, which changes as the animation moves and is rebuilt by
// setArmature(); copy the pose to keep it.
const BonePose* ArmatureNode::bonePose(const std::string& bone) const {
    int index = data_ ? data_->findBone(bone) : -1;
    return index < 0 ? nullptr : &player_.poses()[std::size_t(index)];
}

void ArmatureNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ArmatureNode::update(float dt) {
    // A movement handler may remove this node from its parent: keep it alive
    // until the frame ends.
    retain();
    autorelease();
    player_.advance(dt);
}

// Reuses the retained frame while the display name stays the same. A failed lookup is not
// remembered, so a frame that enters the cache later shows up on a later draw.
SpriteFrame* ArmatureNode::frameOf(std::size_t bone, const std::string& display) {
    BoneDisplay& d = displays_[bone];
    if (d.frame && d.name == display) return d.frame;
    SpriteFrame* frame =
        display.empty() ? nullptr : SpriteFrameCache::instance().getSpriteFrameByName(display);
    assignRetained(d.frame, frame);
    d.name = display;
    return d.frame;
}

void ArmatureNode::forEachBoneQuad(const std::vector<BonePose>& poses, const Affine& transform,
                                   uint8_t opacity, const BoneQuadVisitor& visit) {
    const std::size_t n = data_->bones.size();
    std::vector<Affine> world(n);
    std::vector<float> alpha(n);
    const Affine base = transform.concat(translation(origin_));
    for (std::size_t i = 0; i < n; ++i) {
        const BoneData& bone = data_->bones[i];
        const BonePose& pose = poses[i];
        // A parent's index is below its child's, which readBone() sees to, so its world entry is
        // already filled.
        Affine parent = bone.parent < 0 ? base : world[std::size_t(bone.parent)];
        float parentAlpha = bone.parent < 0 ? float(opacity) : alpha[std::size_t(bone.parent)];
        world[i] = parent.concat(boneTransform(pose));
        // Kept as float and rounded once per quad: 255 for the node and 128 for parent and child
        // gives 128 * 128 / 255 = 64.25, drawn as 64.
        alpha[i] = parentAlpha * std::clamp(pose.opacity, 0.0f, 255.0f) / 255.0f;
    }
    for (std::size_t i : drawOrder_) {
        SpriteFrame* frame = frameOf(i, poses[i].display);
        // A bone without a frame is not drawn, but the loop above has already passed its transform
        // and opacity on to its children.
        if (!frame || frame->empty()) continue;
        const BoneData& bone = data_->bones[i];
        Size size = frame->getOriginalSize();
        Rect local(-bone.anchorX * size.width, -bone.anchorY * size.height, size.width,
                   size.height);
        visit(world[i], local, frame, uint8_t(std::lround(alpha[i])));
    }
}

void ArmatureNode::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    if (!data_) return;
    forEachBoneQuad(player_.poses(), transform, opacity,
                    [&](const Affine& t, const Rect& local, const SpriteFrame* frame, uint8_t a) {
                        addQuad(list, t, local, frame->getTexture(), frame->getRect(), false, false,
                                drawColor(a));
                    });
}

}  // namespace engine
