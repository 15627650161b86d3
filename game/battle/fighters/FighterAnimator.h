#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {
class ArmatureNode;
}

class PlayerBase;
struct AnimEntry;

// Draws a fighter: builds its body nodes and switches the armatures' animations.
//
// The body is two half armatures (upper "man", lower "man_down" with the
// direction sprite batch) that walk, idle and throw the first two punches
// independently, and a whole-body armature ("man_all") for knock-backs,
// knock-downs, dying, rolling, flying kicks, the spin and the third punch.
// Exactly one of the two sets is visible at a time. Eight directions are drawn
// with five sets of art: the left half mirrors the right with a negative x
// scale.
//
// The animator keeps no state of its own: the nodes and the direction fields
// (upMvDir, downIdleDir, mvAnimTime, ...) are the fighter's, read by the
// buffs and the arena. The half-body switches return true when they started
// an animation; they never mirror, their callers do after a true result.
class FighterAnimator {
public:
    explicit FighterAnimator(PlayerBase& fighter) : f_(fighter) {}
    FighterAnimator(const FighterAnimator&) = delete;
    FighterAnimator& operator=(const FighterAnimator&) = delete;

    // Adds the body to the fighter in drawing order: shadow, lower body,
    // direction sprites, upper body, whole body (hidden), the four effects
    // (hidden), boss icon (hidden).
    void buildBody();
    // Dresses the three body armatures in the team look of `group`, or the
    // hero's in team 0, in place: what they play and show goes on.
    void wearLook(int group, bool hero);

    // --- half body ---------------------------------------------------------
    // byMove: the caller walks (true) or is the targeting buff (false).
    bool changeUpMvAnimate(int d, bool byMove);
    bool changeUpMvAnimateIdle(int d, bool byMove);
    bool changeDownMvAnimate(int d, bool byMove);
    bool changeDownMvAnimateIdle(int d, bool byMove);
    // Play without any check; nothing for d outside 1 to 8.
    void _changeUpMvAnimate(int d);
    void _changeUpMvAnimateIdle(int d);
    void setMvUpAnimateMirror(bool m);
    // The lower body and its direction sprites together.
    void setMvDownAnimateMirror(bool m);

    // --- whole body and punches --------------------------------------------
    void changeAllAttAnimate(int step);
    void allAttAnimatePlayOver();
    void changeAllBeatBackAnimate();
    void changeAllBeatDownAnimate();
    void changeAllDieAnimate();
    void changeAllRollAnimate();
    void _changeAllRollAnimate(int d);
    void changeFlyKickAnimate();
    void _changeFlyKickAnimate(int d);
    void changeRotateHitAnimate();
    // Every whole-body move ends the same way: the halves show again and
    // resume what they last played.
    void wholeBodyPlayOver() { showHalves(); }

    // --- effects -------------------------------------------------------------
    void changeParryAnimate();
    void parryAnimatePlayOver();
    void changeReturnBloodAnimate();
    void returnBloodAnimatePlayOver();
    void changeMagnetAnimate();
    void changeUpgradeAnimate();
    void runNoMatchAction();
    void stopNoMatchAction();

    // --- revive ----------------------------------------------------------
    void showHalves();
    // Both halves walking towards `d` from the first frame of the walk, with
    // its direction sprite: the pose that goes with upMvDir = downMvDir = d.
    void playHalvesWalking(int d);
    // The halves facing the drawn side, not mirrored.
    void unmirrorHalves();

    // The tag of the invulnerability blink actions.
    static constexpr int NO_MATCH_TAG = 1;

private:
    // Plays `entry` with a blend-in of one frame, then sets its anchor.
    static void play(engine::ArmatureNode* armature, const AnimEntry& entry, int loop = -1);
    // The x scale of a node drawn from a direction at angle `a` degrees.
    float mirroredScaleX(float a) const;
    static bool isMirroredDir(int d);
    void showWhole();
    // Plays entry group + suffix(direction of v) on the whole body, mirrored
    // by v's angle, and shows the whole body.
    void playWholeBody(int group, engine::Vec2 v);
    engine::Vec2 punchDirection() const;
    void showDirSprite(int d);
    void setArmatureOpacity(uint8_t opacity);

    PlayerBase& f_;
};
