#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureNode.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/fighters/BuffList.h"
#include "game/battle/fighters/FighterAnimator.h"
#include "game/battle/fighters/StatusPlate.h"

namespace engine {
class Node;
class SpriteBatch;
}  // namespace engine

class ElementBase;
class EventArgs;
class GameLayer;

// One fighter on the arena. Holds every piece of fighter state; the arena
// drives it with step1/step2/step3 once per frame, phase by phase for all nine
// fighters. Everything done to a fighter from outside is a command delivered
// through control(); everything it does over time is a buff in `buffs`.
//
// Contract for subclasses: step1 runs for dead fighters too (their buffs move
// them), step2 and step3 must do nothing while !alive. Overrides of init()
// call the base first. The fighter owns its actions and attached buffs and
// frees them when it is cleaned up (onCleanup) or destroyed.
class PlayerBase : public engine::Sprite {
public:
    static PlayerBase* create();
    // Frees attached buffs still held (a fighter destroyed without clean-up).
    ~PlayerBase() override;

    // Builds the body and the defaults; the factory deletes the fighter and
    // returns null when it fails.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // --- per-frame phases --------------------------------------------------
    virtual void step1(float dt);
    virtual void step2(float dt);
    virtual void step3(float dt);

    // Applies a command; 1 when accepted, 0 when refused or unknown.
    virtual int control(int command, EventArgs* args);
    virtual void hitSomeone(float damage);
    // Hooks kept for buffs; they keep no registry and nothing calls them.
    using BuffHook = void (BuffBase::*)(EventArgs*);
    virtual void addEventListener(int key, BuffHook hook);
    virtual void removeEventListener(int key, BuffHook hook);

    virtual void revive();
    virtual void onPlayerDie();

    // --- action gates --------------------------------------------------------
    virtual bool isCanMove();
    virtual bool isCanRoll();
    virtual bool isCanAttack();
    virtual bool isCanRotateAttack();
    virtual bool isCanParry();
    virtual bool isCanFlyKick();
    virtual bool isCanUseProp();
    virtual bool isCanThrowProp();
    virtual bool isCanUseBlood();
    bool isCanTarget() const;
    bool isCanBeAttacked() const;
    bool isCanBeTorAttacked() const;

    virtual void parryOver();
    virtual void setSkill2(int id);
    virtual void setSkill3(int prop);
    virtual void addAttNum();
    virtual void playAttSound();
    virtual float getAtt();
    virtual void setAtt(float v);
    virtual void upgrade();
    virtual void setFirstSkill(int id);
    virtual void addKillCnt();
    virtual void addAssistCnt();
    virtual void addDeathCnt();

    // --- state queries -------------------------------------------------------
    bool isTarget() const;
    // The fighter the person plays (drawn in the hero's look).
    virtual bool isHero() const { return false; }
    bool isAttacking() const;
    bool isHaveNextAttack() const;
    void resetAttNum() { attNum = 0; }

    // --- walking -------------------------------------------------------------
    void setMoveDir(engine::Vec2 dir) { moveDir = dir; }
    float getMoveSpd() const;
    void playerMove();

    // --- accessors and stats -------------------------------------------------
    int getId() const { return id; }
    void setId(int v) { id = v; }
    int getGroup() const { return group; }
    float getHp() const { return hp; }
    float getHpLmt() const { return hpLmt; }
    float getMp() const { return mp; }
    float getMps() const { return mps; }
    void setHpLmt(float v) { hpLmt = v; }
    void setMpLmt(float v) { mpLmt = v; }
    void setMps(float v) { mps = v; }
    float getMpLmt() const;
    void addMp(float delta);
    void addHp(float delta);
    void addWeight(int n);
    void addExp(int n);
    void assistCount(int attackerId);
    void learnSkill(int id);
    int getSkillLvl(int id) const;
    std::array<int, 3> getSkillSelect() const;
    // Arena cell (col, row) of the position, as whole numbers in floats.
    engine::Vec2 getIndex() const;
    engine::Rect getBodyRect() const;
    // Attack reach (HitAreas): the two punch squares, near one first; the
    // flying kick, the spin, and the tornado launch and throw points.
    std::array<engine::Rect, 2> getAttRect() const;
    engine::Rect getFlyKickRect() const;
    engine::Rect getRotateHitRect() const;
    engine::Vec2 getTorPoint() const;
    engine::Vec2 getThrowPoint() const;
    // Pickup attraction area, grown by the "Magnet" skill.
    engine::Rect getAttractRect() const;

    void setGroup(int g);
    void setName(const std::string& s);
    const std::string& getName() const { return name; }

    // Puts `next` (null: nothing) in one of this fighter's action slots. The
    // action it replaces may be the one running (the drumstick empties its
    // own slot inside use()), so it is destroyed at the fighter's next step1.
    void bindUse(std::unique_ptr<UseBase>& slot, std::unique_ptr<UseBase> next);

    // produceBuff + reset + append: the single way buffs get attached.
    BuffBase* attachBuff(int type);
    // Where a fighter's second step holds it: inside the arena bounds, and
    // whether a position lies in a stone cell of the running arena.
    static engine::Vec2 clampToArena(engine::Vec2 p);
    static bool isStoneAt(engine::Vec2 p);

    BuffBase* attachKnockBack(int factor);
    BuffBase* attachTeamPush(engine::Vec2 dir);
    BuffBase* attachNoMatch(float seconds);
    // First attached buff of that number that is not done, or null.
    BuffBase* findActiveBuff(int type) const;
    int countActiveBuffs(int type) const;

    // --- animation (FighterAnimator draws the fighter) ------------------------
    // Half body: true when an animation was started; the caller mirrors then.
    bool changeUpMvAnimate(int d, bool byMove) { return animator.changeUpMvAnimate(d, byMove); }
    bool changeUpMvAnimateIdle(int d, bool byMove) {
        return animator.changeUpMvAnimateIdle(d, byMove);
    }
    bool changeDownMvAnimate(int d, bool byMove) { return animator.changeDownMvAnimate(d, byMove); }
    bool changeDownMvAnimateIdle(int d, bool byMove) {
        return animator.changeDownMvAnimateIdle(d, byMove);
    }
    void _changeUpMvAnimate(int d) { animator._changeUpMvAnimate(d); }
    void _changeUpMvAnimateIdle(int d) { animator._changeUpMvAnimateIdle(d); }
    void setMvUpAnimateMirror(bool m) { animator.setMvUpAnimateMirror(m); }
    void setMvDownAnimateMirror(bool m) { animator.setMvDownAnimateMirror(m); }
    // Whole-body moves, started by their buff's reset and ended by its clean-up.
    void changeAllAttAnimate(int step) { animator.changeAllAttAnimate(step); }
    void allAttAnimatePlayOver() { animator.allAttAnimatePlayOver(); }
    void changeAllBeatBackAnimate() { animator.changeAllBeatBackAnimate(); }
    void allBeatBackAnimatePlayOver() { animator.wholeBodyPlayOver(); }
    void changeAllBeatDownAnimate() { animator.changeAllBeatDownAnimate(); }
    void changeAllBeatDownMidAnimate() {}
    void allBeatDownAnimatePlayOver() { animator.wholeBodyPlayOver(); }
    void changeAllDieAnimate() { animator.changeAllDieAnimate(); }
    void changeAllRollAnimate() { animator.changeAllRollAnimate(); }
    void _changeAllRollAnimate(int d) { animator._changeAllRollAnimate(d); }
    void allRollAnimatePlayOver() { animator.wholeBodyPlayOver(); }
    void changeFlyKickAnimate() { animator.changeFlyKickAnimate(); }
    void _changeFlyKickAnimate(int d) { animator._changeFlyKickAnimate(d); }
    void flyKickAnimatePlayOver() { animator.wholeBodyPlayOver(); }
    void changeRotateHitAnimate() { animator.changeRotateHitAnimate(); }
    void rotateHitAnimatePlayOver() { animator.wholeBodyPlayOver(); }
    // A prop throw has no animation of its own.
    void changeThrowAnimate() {}
    void throwAnimatePlayerOver() {}
    // Effects and the invulnerability blink.
    void changeParryAnimate() { animator.changeParryAnimate(); }
    void parryAnimatePlayOver() { animator.parryAnimatePlayOver(); }
    void changeReturnBloodAnimate() { animator.changeReturnBloodAnimate(); }
    void returnBloodAnimatePlayOver() { animator.returnBloodAnimatePlayOver(); }
    void changeMagnetAnimate() { animator.changeMagnetAnimate(); }
    void runNoMatchAction() { animator.runNoMatchAction(); }
    void stopNoMatchAction() { animator.stopNoMatchAction(); }

    // --- fighter state (read and written by buffs, actions and the arena) ----
    int id = 0;
    int group = 0;
    engine::Vec2 lastPos;
    float mvAnimTime = 0;
    int upMvDir = 0;
    int upIdleDir = 0;
    int downMvDir = 0;
    int downIdleDir = 0;
    std::unique_ptr<UseBase> moveUse;
    std::unique_ptr<UseBase> attackUse;
    std::unique_ptr<UseBase> rollUse;
    std::unique_ptr<UseBase> skill2Use;
    std::unique_ptr<UseBase> skill3Use;
    BuffList buffs;
    bool moving = false;
    bool knockedBack = false;
    bool knockedDown = false;
    bool alive = false;
    bool pushed = false;
    bool invulnerable = false;
    bool rolling = false;
    bool hitSpeedUp = false;
    bool parrying = false;
    bool flyKicking = false;
    bool spinning = false;
    bool throwing = false;
    engine::ArmatureNode* upArmature = nullptr;    // "man"
    engine::ArmatureNode* downArmature = nullptr;  // "man_down"
    engine::ArmatureNode* allArmature = nullptr;   // "man_all", whole-body moves only
    engine::ArmatureNode* parryEffect = nullptr;   // the four "effect" layers
    engine::ArmatureNode* bloodEffect = nullptr;
    engine::ArmatureNode* upgradeEffect = nullptr;
    engine::ArmatureNode* eatEffect = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* bossIcon = nullptr;
    engine::SpriteBatch* dirBatch = nullptr;
    std::array<engine::Sprite*, 5> dirSprites{};
    int weight = 0;
    float weightRatio = 0;
    float bodyScale = 0;
    std::array<int, 11> skillLvl{};  // indexed by skill id 1..10
    int attNum = 0;
    engine::Vec2 moveDir;
    engine::Vec2 faceDir;
    int targetId = -1;
    engine::Vec2 attDir;
    bool blocked = false;
    float hpLmt = 0;
    float hp = 0;
    float mpLmt = 0;
    float mp = 0;
    float att = 0;
    float mps = 0;
    float moveSpd = 0;
    int grade = 0;
    int exp = 0;
    int skillCnt = 0;
    std::string name;
    int killCnt = 0;
    int assistCnt = 0;
    int deathCnt = 0;
    // Deaths with no enemy to credit (the fighter's own or an ally's bomb);
    // kills over all fighters equal deaths minus these.
    int unclaimedDeathCnt = 0;
    std::vector<int> recentAttackers;
    float assistTime = 0;
    float dropRatio = 0;
    float attTech = 0;
    float hpTech = 0;
    float mpTech = 0;

    // Bars, labels and the name above the fighter; built by setGroup.
    const StatusPlate& getStatusPlate() const { return statusPlate; }

protected:
    void onCleanup() override;
    friend class FighterGrowth;
    PlayerBase() = default;

    // Allocates, initialises and autoreleases a fighter; null if init() fails.
    template <class T>
    static T* createFighter() {
        return initOrDiscard(new T());
    }

    static bool isMultiBattle();
    void goIdle();
    // The parts of a level-up every fighter shares.
    void raiseGrade();
    void playUpgradeEffect() { animator.changeUpgradeAnimate(); }

private:
    StatusPlate statusPlate;
    FighterAnimator animator{*this};

    void recomputeStats();
    void hitByFlyingElements(GameLayer* arena);
    bool flyingElementHits(ElementBase* element, const engine::Rect& body);
    // Empties the five action slots and frees the actions unbound this step.
    void freeActions();
    std::vector<std::unique_ptr<UseBase>> unboundUses;  // replaced in this step
    bool gateOpen(unsigned refusingFlags) const;
    static std::unique_ptr<BuffBase> produce(int type);
    template <class Reaction, class Arg>
    BuffBase* attachWith(int type, Arg arg);
    void placeOnFreeCell();
};
