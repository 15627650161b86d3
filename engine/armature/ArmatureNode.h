#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmaturePlayer.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;

// A node drawing one armature of the ArmatureLibrary: each bone is one
// textured quad of its sprite frame, in bone z order, emitted into the draw
// list by draw() (bones are not child nodes, so a fighter costs a handful of
// quads). Children added to the node draw as usual, before (z < 0) or after
// the bones.
//
// The node's content size is the armature's box (see ArmatureReader.h) and
// its anchor point defaults to (0.5, 0.5); mirroring is a negative x scale.
// The bones' opacity multiplies the node's cascaded opacity, the node colour
// tints them.
//
// An unknown armature name logs one line (once per name) and yields an empty
// armature: it draws nothing, and its player knows no animation. The node
// schedules its own update, so the player follows the node's scheduler.
class ArmatureNode : public Node {
public:
    static ArmatureNode* create(const std::string& armatureName);
    ~ArmatureNode() override;

    const std::string& getArmatureName() const { return armatureName_; }
    // Draws another armature of the library from now on (a look of the same
    // skeleton): the node keeps its place, transform, opacity, actions and
    // handlers, and the animation playing goes on at its frame when the new
    // armature has one of that name (else nothing plays). An unknown name
    // logs like create() and changes nothing; false then.
    bool setArmature(const std::string& armatureName);
    bool empty() const { return data_ == nullptr; }
    ArmaturePlayer& player() { return player_; }
    const ArmaturePlayer& player() const { return player_; }

    std::size_t boneCount() const;
    // The pose a bone shows now, in its parent bone's space; null for an
    // unknown bone.
    const BonePose* bonePose(const std::string& bone) const;

    // Schedules the update on entering, so a node removed with clean-up and
    // added again still plays.
    void onEnter() override;
    void update(float dt) override;
    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    ArmatureNode() = default;
    bool initWithName(const std::string& armatureName);

private:
    struct BoneDisplay {
        std::string name;
        SpriteFrame* frame = nullptr;  // retained
    };
    using BoneQuadVisitor = std::function<void(const Affine& transform, const Rect& local,
                                               const SpriteFrame* frame, uint8_t opacity)>;

    // Takes `data` (not null) as the armature: bone displays, order, content.
    void useData(std::shared_ptr<const ArmatureData> data);
    void fitContent();
    SpriteFrame* frameOf(std::size_t bone, const std::string& display);
    // Calls `visit` for every shown bone of `poses` (one per bone) in drawing order.
    void forEachBoneQuad(const std::vector<BonePose>& poses, const Affine& transform,
                         uint8_t opacity, const BoneQuadVisitor& visit);

    std::string armatureName_;
    std::shared_ptr<const ArmatureData> data_;
    Vec2 origin_;  // added to bone coordinates: the shift of a box-less armature
    ArmaturePlayer player_;
    std::vector<BoneDisplay> displays_;   // per bone: the frame last looked up
    std::vector<std::size_t> drawOrder_;  // bone indices by (z, file order)
};

}  // namespace engine
