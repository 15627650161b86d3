#include "game/battle/fighters/FighterAnimator.h"

#include <array>
#include <string>

#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/ArmatureLibrary.h"
#include "engine/armature/ArmatureNode.h"
#include "engine/assets/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "game/app/Direction.h"
#include "game/app/RotateCache.h"
#include "game/battle/fighters/AnimationTables.h"
#include "game/battle/fighters/PlayerBase.h"

namespace {

// A walk is restarted when its direction changes or after this long, not
// every frame.
constexpr double WALK_RESTART = 0.85;

struct DirSpriteLook {
    const char* frame;
    engine::Vec2 anchor;
};

// In suffix order 1, 3, 5, 6, 12, like the animation groups.
constexpr DirSpriteLook DIR_SPRITES[] = {
    {"nbk1.png", {0.52f, -0.28f}}, {"nbk3.png", {0.41f, -0.3f}},   {"nbk5.png", {0.34f, -0.26f}},
    {"nbk6.png", {0.51f, -0.29f}}, {"nbk12.png", {0.51f, -0.21f}},
};

// Invulnerability blink: repeated fades of the body between these opacities.
constexpr uint8_t BLINK_LOW = 100, BLINK_HIGH = 200, BLINK_STOP = 125, OPAQUE = 255;
constexpr float BLINK_UP = 0.85f, BLINK_DOWN = 0.7f, BLINK_FADE_OUT = 0.4f;

// Effect armatures are drawn a little larger than the body.
constexpr double PARRY_EXTRA_SCALE = 0.15, HEAL_EXTRA_SCALE = 0.18;
constexpr int SKILL_MAGNET = 1;

// The body armatures; the plain names show a neutral look, "<name>_g<group>"
// a team's and "<name>_hero" the hero's (team 0 with a star).
constexpr const char* UP_BODY = "man";
constexpr const char* DOWN_BODY = "man_down";
constexpr const char* WHOLE_BODY = "man_all";
constexpr int HERO_GROUP = 0;

// `plain` + `tag` when the library has it, else `plain` (logged once).
std::string lookOf(const char* plain, const std::string& tag) {
    std::string name = plain + tag;
    if (engine::ArmatureLibrary::instance().findArmature(name)) return name;
    engine::FileUtils::instance().reportOnce("fighter: no armature \"" + name + "\", drawing \"" +
                                             plain + "\"");
    return plain;
}

engine::ArmatureNode* makeArmature(PlayerBase& f, const char* name, bool visible) {
    engine::ArmatureNode* armature = engine::ArmatureNode::create(name);
    armature->setVisible(visible);
    f.addChild(armature);
    return armature;
}

// What blinks: the three body armatures and the direction sprites.
std::array<engine::Node*, 4> blinkTargets(PlayerBase& f) {
    return {f.upArmature, f.downArmature, f.allArmature, f.dirBatch};
}

}  // namespace

void FighterAnimator::buildBody() {
    f_.shadow = engine::Sprite::create("game/juese_shadow.png");
    f_.addChild(f_.shadow);
    f_.downArmature = makeArmature(f_, DOWN_BODY, true);
    f_.dirBatch = engine::SpriteBatch::create("game/nbk.png");
    f_.addChild(f_.dirBatch);
    for (std::size_t i = 0; i < f_.dirSprites.size(); ++i) {
        engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(DIR_SPRITES[i].frame);
        s->setAnchorPoint(DIR_SPRITES[i].anchor);
        s->setVisible(false);
        f_.dirBatch->addChild(s);
        f_.dirSprites[i] = s;
    }
    f_.upArmature = makeArmature(f_, UP_BODY, true);
    f_.allArmature = makeArmature(f_, WHOLE_BODY, false);
    f_.parryEffect = makeArmature(f_, "effect", false);
    f_.bloodEffect = makeArmature(f_, "effect", false);
    f_.upgradeEffect = makeArmature(f_, "effect", false);
    f_.eatEffect = makeArmature(f_, "effect", false);
    f_.bossIcon = engine::Sprite::create("game/icon_boss.png");
    f_.bossIcon->setPosition(-6, 126);
    f_.bossIcon->setVisible(false);
    f_.addChild(f_.bossIcon);
}

// The hero's star is drawn on team 0's colours; a hero in another team wears
// that team's look.
void FighterAnimator::wearLook(int group, bool hero) {
    std::string tag = hero && group == HERO_GROUP ? "_hero" : "_g" + std::to_string(group);
    f_.upArmature->setArmature(lookOf(UP_BODY, tag));
    f_.downArmature->setArmature(lookOf(DOWN_BODY, tag));
    f_.allArmature->setArmature(lookOf(WHOLE_BODY, tag));
}

void FighterAnimator::play(engine::ArmatureNode* armature, const AnimEntry& entry, int loop) {
    armature->player().play(entry.name, 1, loop);
    armature->setAnchorPoint(engine::Vec2(entry.anchorX, entry.anchorY));
}

// Mirroring by direction alone, for a direction whose angle is not at hand:
// the angle of the direction's centre (up 90, right 0, down -90, ...).
bool FighterAnimator::isMirroredDir(int d) {
    return d >= DIR_UP_RIGHT && d <= DIR_DOWN;
}

float FighterAnimator::mirroredScaleX(float a) const {
    return a >= -90 && a < 90 ? -f_.bodyScale : f_.bodyScale;
}

// --- half body -------------------------------------------------------------

bool FighterAnimator::changeUpMvAnimate(int d, bool byMove) {
    if (byMove && f_.isTarget()) return false;  // the targeting buff turns the upper body
    if (f_.isAttacking() || f_.throwing) {
        // Remembered, and played when the punch ends.
        if (d != f_.upMvDir) {
            f_.upMvDir = d;
            f_.upIdleDir = 0;
        }
        return false;
    }
    if (d != f_.upMvDir || f_.mvAnimTime >= WALK_RESTART) {
        _changeUpMvAnimate(d);
        f_.upMvDir = d;
        f_.upIdleDir = 0;
        return true;
    }
    return false;
}

bool FighterAnimator::changeUpMvAnimateIdle(int d, bool byMove) {
    if (byMove && f_.isTarget()) return false;
    if (f_.isAttacking() || f_.throwing) {
        if (d != f_.upIdleDir) {
            f_.upIdleDir = d;
            f_.upMvDir = 0;
        }
        return false;
    }
    if (d != f_.upIdleDir) {
        _changeUpMvAnimateIdle(d);
        f_.upIdleDir = d;
        f_.upMvDir = 0;
        return true;
    }
    return false;
}

bool FighterAnimator::changeDownMvAnimate(int d, bool byMove) {
    // While a target is held and no punch runs the targeting buff drives the
    // legs; otherwise walking does.
    bool targeting = f_.isTarget() && !f_.isAttacking();
    if (byMove == targeting) return false;
    if (d == f_.downMvDir && f_.mvAnimTime < WALK_RESTART) return false;
    showDirSprite(d);
    if (int s = suffixOfDir(d); s >= 0) play(f_.downArmature, MAN_DOWN[DOWN_WALK + s]);
    f_.downMvDir = d;
    f_.downIdleDir = 0;
    f_.mvAnimTime = 0;
    return true;
}

bool FighterAnimator::changeDownMvAnimateIdle(int d, bool byMove) {
    if ((byMove && f_.isTarget()) || d == f_.downIdleDir) return false;
    showDirSprite(d);
    if (int s = suffixOfDir(d); s >= 0) play(f_.downArmature, MAN_DOWN[DOWN_IDLE + s]);
    f_.downIdleDir = d;
    f_.downMvDir = 0;
    return true;
}

void FighterAnimator::_changeUpMvAnimate(int d) {
    if (int s = suffixOfDir(d); s >= 0) play(f_.upArmature, MAN_UP[UP_WALK + s]);
}

void FighterAnimator::_changeUpMvAnimateIdle(int d) {
    if (int s = suffixOfDir(d); s >= 0) play(f_.upArmature, MAN_UP[UP_IDLE + s]);
}

void FighterAnimator::showDirSprite(int d) {
    for (engine::Sprite* s : f_.dirSprites) s->setVisible(false);
    if (int s = suffixOfDir(d); s >= 0)
        f_.dirSprites[static_cast<std::size_t>(s)]->setVisible(true);
}

void FighterAnimator::setMvUpAnimateMirror(bool m) {
    f_.upArmature->setScaleX(m ? -f_.bodyScale : f_.bodyScale);
}

void FighterAnimator::setMvDownAnimateMirror(bool m) {
    f_.downArmature->setScaleX(m ? -f_.bodyScale : f_.bodyScale);
    f_.dirBatch->setScaleX(m ? -f_.bodyScale : f_.bodyScale);
}

// --- whole body --------------------------------------------------------------

void FighterAnimator::showHalves() {
    f_.upArmature->setVisible(true);
    f_.downArmature->setVisible(true);
    f_.dirBatch->setVisible(true);
    f_.allArmature->setVisible(false);
}

void FighterAnimator::playHalvesWalking(int d) {
    _changeUpMvAnimate(d);
    showDirSprite(d);
    if (int s = suffixOfDir(d); s >= 0) play(f_.downArmature, MAN_DOWN[DOWN_WALK + s]);
}

void FighterAnimator::showWhole() {
    f_.upArmature->setVisible(false);
    f_.downArmature->setVisible(false);
    f_.dirBatch->setVisible(false);
    f_.allArmature->setVisible(true);
}

void FighterAnimator::unmirrorHalves() {
    f_.downArmature->setScaleX(f_.bodyScale);
    f_.dirBatch->setScaleX(f_.bodyScale);
    f_.upArmature->setScaleX(f_.bodyScale);
}

void FighterAnimator::playWholeBody(int group, engine::Vec2 v) {
    RotateCache* rc = RotateCache::GetInstance();
    float a = rc->ToAngle(v);
    int d = rc->getEightFromAngle(a);
    if (int s = suffixOfDir(d); s >= 0) play(f_.allArmature, MAN_ALL[group + s]);
    f_.allArmature->setScaleX(mirroredScaleX(a));
    showWhole();
}

void FighterAnimator::changeAllBeatBackAnimate() {
    playWholeBody(ALL_KNOCK_BACK, f_.faceDir);
}

// A knock-down shows the dying animation.
void FighterAnimator::changeAllBeatDownAnimate() {
    playWholeBody(ALL_DIE, f_.faceDir);
}

void FighterAnimator::changeAllDieAnimate() {
    playWholeBody(ALL_DIE, f_.faceDir);
}

void FighterAnimator::changeAllRollAnimate() {
    playWholeBody(ALL_ROLL, f_.isTarget() ? f_.faceDir : f_.moveDir);
}

void FighterAnimator::_changeAllRollAnimate(int d) {
    if (int s = suffixOfDir(d); s >= 0) play(f_.allArmature, MAN_ALL[ALL_ROLL + s]);
}

void FighterAnimator::changeFlyKickAnimate() {
    playWholeBody(ALL_FLY_KICK, f_.moveDir);
}

void FighterAnimator::_changeFlyKickAnimate(int d) {
    if (int s = suffixOfDir(d); s >= 0) play(f_.allArmature, MAN_ALL[ALL_FLY_KICK + s]);
}

// The spin has no direction and is never mirrored.
void FighterAnimator::changeRotateHitAnimate() {
    play(f_.allArmature, MAN_ALL[ALL_SPIN], 1);
    f_.allArmature->setScaleX(f_.bodyScale);
    showWhole();
}

// --- punches -----------------------------------------------------------------

engine::Vec2 FighterAnimator::punchDirection() const {
    return f_.isTarget() ? f_.faceDir : f_.moveDir;
}

void FighterAnimator::changeAllAttAnimate(int step) {
    RotateCache* rc = RotateCache::GetInstance();
    float a = rc->ToAngle(punchDirection());
    int s = suffixOfDir(rc->getEightFromAngle(a));
    if (s >= 0 && (step == 1 || step == 2)) {
        play(f_.upArmature, MAN_UP[(step == 1 ? UP_PUNCH1 : UP_PUNCH2) + s]);
        f_.upArmature->setScaleX(mirroredScaleX(a));
    } else if (s >= 0 && step == 3) {
        play(f_.allArmature, MAN_ALL[ALL_PUNCH3 + s]);
        f_.allArmature->setScaleX(mirroredScaleX(a));
    }
    // The legs keep walking under the first two punches; the third is a
    // whole-body move.
    if (f_.attNum == 0 || f_.attNum == 1)
        showHalves();
    else if (f_.attNum == 2)
        showWhole();
}

void FighterAnimator::allAttAnimatePlayOver() {
    if (f_.isHaveNextAttack()) return;
    showHalves();
    // A direction asked for during the punch takes effect now. The punch left
    // the upper body mirrored for its own direction, so the replayed one gets
    // its mirroring too; otherwise the upper body would face the punch's side
    // until the next walk restart.
    int d = f_.upMvDir != 0 ? f_.upMvDir : f_.upIdleDir;
    if (f_.upMvDir != 0)
        _changeUpMvAnimate(d);
    else if (f_.upIdleDir != 0)
        _changeUpMvAnimateIdle(d);
    if (suffixOfDir(d) >= 0) setMvUpAnimateMirror(isMirroredDir(d));
}

// --- effects -----------------------------------------------------------------

void FighterAnimator::changeParryAnimate() {
    f_.parryEffect->setScale(static_cast<float>(f_.bodyScale + PARRY_EXTRA_SCALE));
    f_.parryEffect->setVisible(true);
    play(f_.parryEffect, MAN_EFFECT[EFFECT_PARRY]);
}

void FighterAnimator::parryAnimatePlayOver() {
    f_.parryEffect->setVisible(false);
}

void FighterAnimator::changeReturnBloodAnimate() {
    f_.bloodEffect->setScale(static_cast<float>(f_.bodyScale + HEAL_EXTRA_SCALE));
    f_.bloodEffect->setVisible(true);
    play(f_.bloodEffect, MAN_EFFECT[EFFECT_HEAL]);
}

void FighterAnimator::returnBloodAnimatePlayOver() {
    f_.bloodEffect->setVisible(false);
}

// Stays visible after it finished; the next pickup replays it.
void FighterAnimator::changeMagnetAnimate() {
    if (f_.getSkillLvl(SKILL_MAGNET) == 0) return;
    f_.eatEffect->setVisible(true);
    play(f_.eatEffect, MAN_EFFECT[EFFECT_EAT]);
}

void FighterAnimator::changeUpgradeAnimate() {
    f_.upgradeEffect->setVisible(true);
    play(f_.upgradeEffect, MAN_EFFECT[EFFECT_LEVEL_UP]);
}

void FighterAnimator::setArmatureOpacity(uint8_t opacity) {
    f_.upArmature->setOpacity(opacity);
    f_.downArmature->setOpacity(opacity);
    f_.allArmature->setOpacity(opacity);
}

void FighterAnimator::runNoMatchAction() {
    setArmatureOpacity(BLINK_LOW);
    for (engine::Node* node : blinkTargets(f_)) {
        engine::Action* blink = engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(BLINK_UP, BLINK_HIGH),
                                     engine::FadeTo::create(BLINK_DOWN, BLINK_LOW)));
        blink->setTag(NO_MATCH_TAG);
        node->runAction(blink);
    }
}

void FighterAnimator::stopNoMatchAction() {
    for (engine::Node* node : blinkTargets(f_)) node->stopActionByTag(NO_MATCH_TAG);
    setArmatureOpacity(BLINK_STOP);
    for (engine::Node* node : blinkTargets(f_))
        node->runAction(engine::FadeTo::create(BLINK_FADE_OUT, OPAQUE));
}
