#include "game/battle/fighters/PlayerBase.h"

#include <algorithm>
#include <cstdlib>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteBatch.h"
#include "game/app/BattleType.h"
#include "game/app/Direction.h"
#include "game/app/EventArgs.h"
#include "game/app/RotateCache.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/actions/UseFactory.h"
#include "game/battle/effects/buffs/AttackBuff.h"
#include "game/battle/effects/buffs/BAttackedBack.h"
#include "game/battle/effects/buffs/BAttackedG.h"
#include "game/battle/effects/buffs/BNoMatch.h"
#include "game/battle/effects/buffs/BTarget.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/buffs/BuffFactory.h"
#include "game/battle/effects/items/ElementBase.h"
#include "game/battle/effects/weapons/FlyHammer.h"
#include "game/battle/effects/weapons/Tornado.h"
#include "game/battle/fighters/FighterCombat.h"
#include "game/battle/fighters/FighterGrowth.h"
#include "game/battle/fighters/HitAreas.h"
#include "game/battle/fighters/PlayerCommand.h"
#include "game/data/AppCenter.h"

namespace {

// Arena bounds for a fighter's position: the upper bounds are 31 px inside the
// arena, the lower ones 30.
constexpr float MIN_X = 30, MAX_X = 3809, MIN_Y = 30, MAX_Y = 2849;
constexpr float ASSIST_WINDOW = 6.0f;

// What a command does after its gate let it through.
enum class Effect { NONE, DAMAGE, GROW };
// The reaction buff a command starts, read after the damage was applied.
enum class Reaction {
    NONE,
    KNOCK_BACK,           // not knockedBack, alive
    KNOCK_BACK_STANDING,  // not knockedBack, alive, not knockedDown
    KNOCK_DOWN,           // not knockedDown, alive
    TEAM_PUSH,            // not pushed, alive
    FLY_KICK,  // alive: parrying and not knockedDown -> down, else not knockedBack -> back
};

// One row of the command table. control() works through it in the order gate, effect, reaction, so
// a new command normally needs just a row here, plus a new enum value if it does something no row
// does yet.
struct CommandRule {
    int command;
    bool (PlayerBase::*gate)() const;  // null: no gate
    Effect effect;
    Reaction reaction;
    // Handed to attachKnockBack by the knock-back reactions; the rows whose reaction has no use
    // for it carry 0.
    int knockFactor;
    // CMD_TEAM_PUSH has 0 here although its push is carried out, so a caller can't read 0 as
    // "nothing happened".
    int result;  // returned when the gate let the command through
};

// Every command a fighter accepts; control() reads nothing else.
constexpr CommandRule CONTROL_TABLE[] = {
    {CMD_PUNCH1, &PlayerBase::isCanBeAttacked, Effect::DAMAGE, Reaction::KNOCK_BACK, 3, 1},
    {CMD_PUNCH2, &PlayerBase::isCanBeAttacked, Effect::DAMAGE, Reaction::KNOCK_BACK, 2, 1},
    {CMD_PUNCH3, &PlayerBase::isCanBeAttacked, Effect::DAMAGE, Reaction::KNOCK_DOWN, 0, 1},
    {CMD_TEAM_PUSH, &PlayerBase::isCanBeAttacked, Effect::NONE, Reaction::TEAM_PUSH, 0, 0},
    {CMD_GROW, nullptr, Effect::GROW, Reaction::NONE, 0, 1},
    {CMD_TORNADO_HIT, &PlayerBase::isCanBeTorAttacked, Effect::DAMAGE,
     Reaction::KNOCK_BACK_STANDING, 2, 1},
    {CMD_PARRY_COUNTER, &PlayerBase::isCanBeAttacked, Effect::DAMAGE, Reaction::KNOCK_DOWN, 0, 1},
    {CMD_FLY_KICK_HIT, &PlayerBase::isCanBeAttacked, Effect::DAMAGE, Reaction::FLY_KICK, 2, 1},
    {CMD_SPIN_HIT, &PlayerBase::isCanBeAttacked, Effect::DAMAGE, Reaction::NONE, 0, 1},
    {CMD_HAMMER_HIT, &PlayerBase::isCanBeAttacked, Effect::DAMAGE, Reaction::KNOCK_DOWN, 0, 1},
    {CMD_BOMB_HIT, &PlayerBase::isCanBeAttacked, Effect::DAMAGE, Reaction::KNOCK_DOWN, 0, 1},
};

// Linear search, null for a number that has no row; control() turns that null into a refusal.
const CommandRule* findRule(int command) {
    for (const CommandRule& rule : CONTROL_TABLE)
        if (rule.command == command) return &rule;
    return nullptr;
}

// Flags a gate refuses on, one bit per fighter state flag.
enum GateFlag : unsigned {
    G_BACK = 1u << 0,
    G_DOWN = 1u << 1,
    G_PUSHED = 1u << 2,
    G_INVUL = 1u << 3,
    G_ROLL = 1u << 4,
    G_PARRY = 1u << 5,
    G_KICK = 1u << 6,
    G_SPIN = 1u << 7,
    G_THROW = 1u << 8,
};

// Each mask lists the states that forbid an action, so a flag left out is a state that allows it.
// Walking stays possible while parrying or spinning, since G_PARRY and G_SPIN are missing here.
constexpr unsigned GATE_MOVE = G_BACK | G_DOWN | G_PUSHED | G_ROLL | G_KICK;
constexpr unsigned GATE_ROLL = G_BACK | G_DOWN | G_PUSHED | G_ROLL | G_PARRY | G_KICK | G_SPIN;
// G_ROLL and G_PUSHED are left out, so a punch can begin during a roll or while being pushed.
constexpr unsigned GATE_ATTACK = G_BACK | G_DOWN | G_PARRY | G_KICK | G_SPIN;
constexpr unsigned GATE_ROTATE = G_BACK | G_DOWN | G_PARRY | G_SPIN;
constexpr unsigned GATE_SKILL = G_BACK | G_DOWN | G_ROLL | G_PARRY | G_KICK | G_SPIN;
// Using a prop is also refused during a throw, while isCanThrowProp() checks plain GATE_SKILL and
// so ignores the throwing flag.
constexpr unsigned GATE_PROP = GATE_SKILL | G_THROW;
constexpr unsigned GATE_TARGET = G_BACK | G_DOWN;
// A fighter that is being knocked back can still be hit; one lying down can't.
constexpr unsigned GATE_BE_ATTACKED = G_DOWN | G_INVUL;
// A tornado reaches even a fighter that is down, which is why its command uses
// KNOCK_BACK_STANDING: the damage counts, but a lying fighter isn't thrown back.
constexpr unsigned GATE_BE_TOR_ATTACKED = G_INVUL;

// A command without payload reads as 0: a damage command then costs no health but still starts its
// reaction.
float readFloat(const EventArgs* args, const char* key) {
    return args ? args->getFloat(key) : 0.0f;
}

int readInt(const EventArgs* args, const char* key) {
    return args ? args->getInt(key) : 0;
}

// The reaction buff of an accepted command. Read after the damage, so a hit
// that killed starts none.
void react(PlayerBase& f, const CommandRule& rule, EventArgs* args) {
    if (!f.alive) return;
    switch (rule.reaction) {
        case Reaction::KNOCK_BACK:
            if (!f.knockedBack) f.attachKnockBack(rule.knockFactor);
            break;
        case Reaction::KNOCK_BACK_STANDING:
            // The extra knockedDown check matters because the tornado gate lets lying fighters
            // through.
            if (!f.knockedBack && !f.knockedDown) f.attachKnockBack(rule.knockFactor);
            break;
        case Reaction::KNOCK_DOWN:
            if (!f.knockedDown) f.attachBuff(BUFF_ATTACKED_DOWN);
            break;
        case Reaction::TEAM_PUSH:
            if (!f.pushed)
                f.attachTeamPush(engine::Vec2(readFloat(args, "dirX"), readFloat(args, "dirY")));
            break;
        // A parry turns the flying kick into a knock-down, where knockFactor plays no part;
        // without a parry the fighter is pushed back by the row's factor, 2.
        case Reaction::FLY_KICK:
            if (f.parrying && !f.knockedDown)
                f.attachBuff(BUFF_ATTACKED_DOWN);
            else if (!f.knockedBack)
                f.attachKnockBack(rule.knockFactor);
            break;
        case Reaction::NONE:
            break;
    }
}

// Punch state read by the gates; a plain buff carrying the number counts as
// a punch that has not started and has passed its hit moment.
bool attackStarted(const BuffBase* buff) {
    auto* punch = dynamic_cast<const AttackBuff*>(buff);
    return punch && punch->isStarted();
}
// Differs from attackStarted() in its answer for a plain buff: true here, so such a buff never
// keeps isCanAttack() from queuing a punch.
bool attackPassedHit(const BuffBase* buff) {
    auto* punch = dynamic_cast<const AttackBuff*>(buff);
    return !punch || punch->isPastHit();
}

}  // namespace

PlayerBase* PlayerBase::create() {
    return createFighter<PlayerBase>();
}

bool PlayerBase::init() {
    setContentSize(engine::Size(0, 0));
    weight = 0;
    mpLmt = 100;
    mps = 8;
    moveSpd = 4;
    dropRatio = isMultiBattle() ? 0.5f : 0.35f;
    skillCnt = grade = exp = killCnt = assistCnt = deathCnt = 0;
    attTech = hpTech = mpTech = 0;
    skill2Use.reset();
    skill3Use.reset();
    moveUse = UseFactory::makeMove(this);
    attackUse = UseFactory::makeAttack(this);
    rollUse = UseFactory::makeRoll(this);
    skillLvl.fill(0);
    animator.buildBody();
    return true;
}

PlayerBase::~PlayerBase() {
    freeActions();
}

void PlayerBase::freeActions() {
    for (std::unique_ptr<UseBase>* slot : {&moveUse, &attackUse, &rollUse, &skill2Use, &skill3Use})
        slot->reset();
    unboundUses.clear();
}

void PlayerBase::bindUse(std::unique_ptr<UseBase>& slot, std::unique_ptr<UseBase> next) {
    if (slot) unboundUses.push_back(std::move(slot));
    slot = std::move(next);
}

void PlayerBase::onEnter() {
    engine::Sprite::onEnter();
    // Permanent for the whole match, through death and revive.
    attachBuff(BUFF_TARGET);
    attachBuff(BUFF_MP_REGEN);
    attachBuff(BUFF_MAGNET);
}

void PlayerBase::onExit() {
    engine::Sprite::onExit();
}

void PlayerBase::onCleanup() {
    buffs.clear();
    freeActions();
}

// --- per-frame phases ------------------------------------------------------

void PlayerBase::step1(float dt) {
    unboundUses.clear();  // nothing runs them any more
    lastPos = getPosition();
    // Buffs appended during the walk run in this frame; a finished one goes
    // back to its pool at once (without an arena it is destroyed).
    buffs.runEach(dt, [](std::unique_ptr<BuffBase> finished) {
        if (GameLayer::_instance) GameLayer::_instance->recycleBuff(std::move(finished));
    });
    if (moving) playerMove();
    mvAnimTime += dt;
    assistTime += dt;
    if (assistTime >= ASSIST_WINDOW) {
        recentAttackers.clear();
        assistTime = 0;
    }
}

// Corrects whatever position step1 produced. The clamp must come first: it keeps x/60 within 0 to
// 63 and y/60 within 0 to 47, and the cell is then used to index cellItems without a range check.
void PlayerBase::step2(float) {
    if (!alive) return;
    blocked = false;
    engine::Vec2 p = getPosition();
    engine::Vec2 clamped = clampToArena(p);
    if (!(clamped == p)) blocked = true;
    setPosition(clamped);

    GameLayer* arena = GameLayer::_instance;
    if (!arena) return;
    engine::Vec2 cell = getIndex();
    int col = static_cast<int>(cell.x), row = static_cast<int>(cell.y);
    ElementBase* item = arena->cellItems[row][col];
    if (item && item->getType() == ELEM_STONE) {
        // Undoes the whole move of this frame, so the fighter doesn't slide along the stone. The
        // flying elements are tested afterwards, against the restored position.
        setPosition(lastPos);
        blocked = true;
    }
    hitByFlyingElements(arena);
}

// Looks at the fighter's own cell and its eight neighbours, since an element listed in the next
// cell can still overlap the body. At the arena's edge the missing neighbours are skipped.
void PlayerBase::hitByFlyingElements(GameLayer* arena) {
    engine::Vec2 cell = getIndex();
    int col = static_cast<int>(cell.x), row = static_cast<int>(cell.y);
    engine::Rect body = getBodyRect();
    for (int r = row - 1; r <= row + 1; ++r) {
        if (r < 0 || r >= ARENA_ROWS) continue;
        for (int c = col - 1; c <= col + 1; ++c) {
            if (c < 0 || c >= ARENA_COLS) continue;
            std::vector<ElementBase*>& bucket = arena->cellBuckets[r][c];
            // The index advances only when the element stays; after an erase the same index
            // already holds the next one. Erasing takes the element out of the bucket but doesn't
            // delete it.
            for (std::size_t i = 0; i < bucket.size();) {
                if (flyingElementHits(bucket[i], body))
                    bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(i));
                else
                    ++i;
            }
        }
    }
}

bool PlayerBase::flyingElementHits(ElementBase* element, const engine::Rect& body) {
    // A tornado hurts and stays in the bucket; a hammer whose hit is accepted
    // is used up and leaves it (true). Bombs hurt only through their blast.
    if (element->getType() == ELEM_TORNADO) {
        auto* tornado = static_cast<Tornado*>(element);
        if (tornado->isCanHurt(this) && tornado->getBodyRect().intersectsRect(body))
            tornado->hurt(this);
        return false;
    }
    if (element->getType() == ELEM_FLY_HAMMER) {
        auto* hammer = static_cast<FlyHammer*>(element);
        // The order of the tests matters: hurt() applies the hit, so it may run only once the
        // hammer is allowed to hurt this fighter and overlaps its body. A refused hit gives 0 and
        // the hammer stays in the bucket.
        return hammer->isCanHurt(this) && hammer->getBodyRect().intersectsRect(body) &&
               hammer->hurt(this) != 0;
    }
    return false;
}

void PlayerBase::step3(float) {
    if (!alive) return;
    moving = false;
    goIdle();
}

// A body half whose walking direction is 0 is left as it is.
void PlayerBase::goIdle() {
    if (downMvDir != 0) changeDownMvAnimateIdle(downMvDir, true);
    if (upMvDir != 0) changeUpMvAnimateIdle(upMvDir, true);
}

// --- commands --------------------------------------------------------------

int PlayerBase::control(int command, EventArgs* args) {
    const CommandRule* rule = findRule(command);
    if (!rule) return 0;
    // A refusal ends here, before damage or reaction, so an invulnerable fighter neither loses
    // health nor gets pushed.
    if (rule->gate && !(this->*(rule->gate))()) return 0;
    // Damage travels as a positive "att" and is negated here: an "att" of 120 becomes addHp(-120).
    if (rule->effect == Effect::DAMAGE) addHp(-readFloat(args, "att"));
    if (rule->effect == Effect::GROW) addWeight(readInt(args, "cnt"));
    react(*this, *rule, args);
    return rule->result;
}

void PlayerBase::hitSomeone(float damage) {
    FighterCombat::hitSomeone(*this, damage);
}

void PlayerBase::addEventListener(int, BuffHook) {}
void PlayerBase::removeEventListener(int, BuffHook) {}

// --- buffs -----------------------------------------------------------------

std::unique_ptr<BuffBase> PlayerBase::produce(int type) {
    if (GameLayer::_instance) return GameLayer::_instance->produceBuff(type);
    return BuffFactory::make(type);
}

BuffBase* PlayerBase::attachBuff(int type) {
    std::unique_ptr<BuffBase> buff = produce(type);
    buff->reset(this);
    return buffs.attach(std::move(buff));
}

// The reaction buffs start through their own reset overload with the
// argument; a plain buff carrying the number gets the plain reset.
template <class Reaction, class Arg>
BuffBase* PlayerBase::attachWith(int type, Arg arg) {
    std::unique_ptr<BuffBase> buff = produce(type);
    if (auto* reaction = dynamic_cast<Reaction*>(buff.get()))
        reaction->reset(this, arg);
    else
        buff->reset(this);
    return buffs.attach(std::move(buff));
}

BuffBase* PlayerBase::attachKnockBack(int factor) {
    return attachWith<BAttackedBack>(BUFF_ATTACKED_BACK, factor);
}

BuffBase* PlayerBase::attachTeamPush(engine::Vec2 dir) {
    return attachWith<BAttackedG>(BUFF_TEAM_PUSH, dir);
}

BuffBase* PlayerBase::attachNoMatch(float seconds) {
    return attachWith<BNoMatch>(BUFF_NO_MATCH, seconds);
}

BuffBase* PlayerBase::findActiveBuff(int type) const {
    for (BuffBase* buff : buffs)
        if (buff->getType() == type && !buff->isDone()) return buff;
    return nullptr;
}

int PlayerBase::countActiveBuffs(int type) const {
    int n = 0;
    for (BuffBase* buff : buffs)
        if (buff->getType() == type && !buff->isDone()) ++n;
    return n;
}

// --- construction and status plate ----------------------------------------

void PlayerBase::setGroup(int g) {
    group = g;
    statusPlate.build(this, g);
    animator.wearLook(g, isHero());
    revive();
}

void PlayerBase::setName(const std::string& s) {
    name = s;
    statusPlate.setName(s);  // no plate yet (setGroup comes first): only the name is kept
}

// --- stats -----------------------------------------------------------------

bool PlayerBase::isMultiBattle() {
    return AppCenter::GetInstance()->getBattleType() == BATTLE_MULTI;
}

// Derives size, health limit and attack from weight. The ratio is weight / 3000, capped at 1.
// Weight 1500 without tech bonuses gives ratio 0.5, scale 0.675, a limit of 4750 and an attack of
// 450; from 3000 upwards they stay at 0.85, 8000 and 550.
void PlayerBase::recomputeStats() {
    weightRatio = 1 - static_cast<float>(3000 - weight) / 3000;
    if (weightRatio > 1) weightRatio = 1;
    bodyScale = static_cast<float>(weightRatio * 0.35 + 0.5);
    for (engine::Node* part :
         std::initializer_list<engine::Node*>{upArmature, downArmature, dirBatch, allArmature})
        if (part) part->setScaleY(bodyScale);
    if (shadow) shadow->setScale(bodyScale + 0.25f);
    hpLmt = (hpTech + 1) * 1500 + weightRatio * 6500;
    // Goes through the virtual setAtt, so a subclass that overrides it learns of the new value.
    setAtt((attTech + 1) * 350 + weightRatio * 200);
}

void PlayerBase::setAtt(float v) {
    att = v;
}

float PlayerBase::getAtt() {
    // Each level of skill 7 adds 20 percent of the stored attack: 450 at level 2 gives 630. att
    // itself stays without the bonus, so it can be recomputed without compounding.
    return static_cast<float>(att * (1 + 0.2 * skillLvl[7]));
}

float PlayerBase::getMpLmt() const {
    return static_cast<float>(skillLvl[6] * 25) + mpLmt + mpTech;
}

// Only the upper end is clamped. The plate takes a percentage of the current limit: 50 mp at skill
// 6 level 1 is 50 of 125, shown as 40.
void PlayerBase::addMp(float delta) {
    mp += delta;
    float limit = getMpLmt();
    if (mp > limit) mp = limit;
    statusPlate.showMp(mp / limit * 100);
}

void PlayerBase::addHp(float delta) {
    FighterCombat::addHp(*this, delta);
    // Drawn after FighterCombat has changed hp, so the bar shows the result; a delta of 0 simply
    // redraws it.
    statusPlate.showHp(hp / getHpLmt() * 100);
}

void PlayerBase::addWeight(int n) {
    FighterGrowth::addWeight(*this, n);
}

void PlayerBase::addExp(int n) {
    FighterGrowth::addExp(*this, n);
}

void PlayerBase::upgrade() {
    FighterGrowth::upgrade(*this);
}

void PlayerBase::raiseGrade() {
    ++grade;
    statusPlate.showGrade(grade);
}

std::array<int, 3> PlayerBase::getSkillSelect() const {
    return FighterGrowth::skillSelect();
}

void PlayerBase::learnSkill(int skill) {
    FighterGrowth::learnSkill(*this, skill);
}

int PlayerBase::getSkillLvl(int skill) const {
    // Slot 0 of skillLvl belongs to no skill, and an id outside 1 to 10 reads as level 0 instead
    // of reaching past the array.
    return skill >= 1 && skill <= 10 ? skillLvl[skill] : 0;
}

// The id is ignored here: a draw from 0 to 99 picks the skill. skillCnt is raised separately from
// learning it.
void PlayerBase::setFirstSkill(int) {
    learnSkill(FighterGrowth::firstSkillOfDraw(lrand48() % 100));
    ++skillCnt;
}

void PlayerBase::setSkill2(int id) {
    FighterGrowth::setSkill2(*this, id);
}

void PlayerBase::setSkill3(int prop) {
    FighterGrowth::setSkill3(*this, prop);
}

void PlayerBase::assistCount(int attackerId) {
    FighterCombat::assistCount(*this, attackerId);
}

void PlayerBase::addKillCnt() {
    ++killCnt;
    // Set again on each kill; only the first one changes it.
    if (GameLayer::_instance) GameLayer::_instance->firstBlood = true;
}
void PlayerBase::addAssistCnt() {
    ++assistCnt;
}
void PlayerBase::addDeathCnt() {
    ++deathCnt;
}

void PlayerBase::addAttNum() {
    FighterCombat::addAttNum(*this);
}

void PlayerBase::playAttSound() {}
void PlayerBase::parryOver() {
    parrying = false;
}

// Cells are 60 px wide and fractions are cut off, so position (125, 59) lies in cell (2, 0).
engine::Vec2 PlayerBase::getIndex() const {
    engine::Vec2 p = getPosition();
    return engine::Vec2(static_cast<float>(static_cast<int>(p.x / 60)),
                        static_cast<float>(static_cast<int>(p.y / 60)));
}

engine::Rect PlayerBase::getBodyRect() const {
    return HitAreas::body(getPosition(), bodyScale);
}

engine::Rect PlayerBase::getAttractRect() const {
    return HitAreas::attract(getPosition(), bodyScale, skillLvl[1]);
}

std::array<engine::Rect, 2> PlayerBase::getAttRect() const {
    return HitAreas::punch(getPosition(), weightRatio, attDir);
}

engine::Rect PlayerBase::getFlyKickRect() const {
    return HitAreas::flyKick(getPosition(), bodyScale);
}

engine::Rect PlayerBase::getRotateHitRect() const {
    return HitAreas::spin(getPosition(), weightRatio);
}

engine::Vec2 PlayerBase::getTorPoint() const {
    return HitAreas::tornadoPoint(getPosition(), bodyScale, attDir);
}

engine::Vec2 PlayerBase::getThrowPoint() const {
    // With a held target the throw starts towards faceDir, otherwise towards the walking
    // direction.
    return HitAreas::throwPoint(getPosition(), bodyScale, isTarget() ? faceDir : moveDir);
}

engine::Vec2 PlayerBase::clampToArena(engine::Vec2 p) {
    return engine::Vec2(std::clamp(p.x, MIN_X, MAX_X), std::clamp(p.y, MIN_Y, MAX_Y));
}

bool PlayerBase::isStoneAt(engine::Vec2 p) {
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return false;
    int col = static_cast<int>(p.x / CELL_SIZE), row = static_cast<int>(p.y / CELL_SIZE);
    // Callers may ask about a point the clamp hasn't seen, so the cell is checked before it
    // indexes cellItems.
    if (col < 0 || col >= ARENA_COLS || row < 0 || row >= ARENA_ROWS) return false;
    const ElementBase* item = arena->cellItems[row][col];
    return item && item->getType() == ELEM_STONE;
}

// --- gates and queries -----------------------------------------------------

bool PlayerBase::gateOpen(unsigned refusing) const {
    if (!alive) return false;
    const std::pair<unsigned, bool> flags[] = {
        {G_BACK, knockedBack},   {G_DOWN, knockedDown}, {G_PUSHED, pushed},
        {G_INVUL, invulnerable}, {G_ROLL, rolling},     {G_PARRY, parrying},
        {G_KICK, flyKicking},    {G_SPIN, spinning},    {G_THROW, throwing},
    };
    for (const auto& [bit, set] : flags)
        if ((refusing & bit) && set) return false;
    return true;
}

bool PlayerBase::isCanMove() {
    return gateOpen(GATE_MOVE);
}
bool PlayerBase::isCanRoll() {
    // The mp is only compared here, not taken, as with the parry (65) and the flying kick (60).
    return gateOpen(GATE_ROLL) && mp >= 40;
}
// Looks at every unfinished punch, so a queued one that hasn't reached its hit blocks a third.
// This leaves room for one running punch and one waiting, the pair isHaveNextAttack() counts.
bool PlayerBase::isCanAttack() {
    if (!gateOpen(GATE_ATTACK)) return false;
    // A punch may be queued only once the running one has passed its hit.
    for (BuffBase* buff : buffs)
        if (buff->getType() == BUFF_ATTACK && !buff->isDone() && !attackPassedHit(buff))
            return false;
    return true;
}
bool PlayerBase::isCanRotateAttack() {
    return gateOpen(GATE_ROTATE);
}
bool PlayerBase::isCanParry() {
    return gateOpen(GATE_SKILL) && mp >= 65;
}
bool PlayerBase::isCanFlyKick() {
    return gateOpen(GATE_SKILL) && mp >= 60;
}
bool PlayerBase::isCanUseProp() {
    return gateOpen(GATE_PROP);
}
bool PlayerBase::isCanThrowProp() {
    return gateOpen(GATE_SKILL);
}
bool PlayerBase::isCanUseBlood() {
    // A running blood buff refuses another, so the effect can't be stacked.
    return gateOpen(GATE_PROP) && !findActiveBuff(BUFF_ADD_BLOOD);
}
bool PlayerBase::isCanTarget() const {
    return gateOpen(GATE_TARGET);
}
bool PlayerBase::isCanBeAttacked() const {
    return gateOpen(GATE_BE_ATTACKED);
}
bool PlayerBase::isCanBeTorAttacked() const {
    return gateOpen(GATE_BE_TOR_ATTACKED);
}

bool PlayerBase::isTarget() const {
    // Plain buffs may carry any number; only a BTarget knows about targets.
    auto* target = dynamic_cast<BTarget*>(findActiveBuff(BUFF_TARGET));
    return target && target->holdsTarget();
}

// A punch still waiting in the queue doesn't count; a spin counts although it isn't a punch buff.
bool PlayerBase::isAttacking() const {
    for (BuffBase* buff : buffs)
        if (buff->getType() == BUFF_ATTACK && !buff->isDone() && attackStarted(buff)) return true;
    return spinning;
}

bool PlayerBase::isHaveNextAttack() const {
    return countActiveBuffs(BUFF_ATTACK) > 1;
}

// --- walking ---------------------------------------------------------------

float PlayerBase::getMoveSpd() const {
    float f = 1;
    if (hitSpeedUp) f = static_cast<float>(1 + skillLvl[5] * 0.25);
    if (parrying) f = static_cast<float>(f * 0.4);
    return f * moveSpd;
}

// Moves by a fixed distance per call, without regard to dt, and checks no obstacle; step2 corrects
// the result in the same frame.
void PlayerBase::playerMove() {
    setPosition(getPosition() + moveDir * getMoveSpd());
    RotateCache* rc = RotateCache::GetInstance();
    float a = rc->ToAngle(moveDir);
    int d = rc->getEightFromAngle(a);
    bool mirror = a >= -90 && a < 90;
    // The mirror is set only when a new animation has started, separately for the upper and lower
    // half.
    if (changeUpMvAnimate(d, true)) setMvUpAnimateMirror(mirror);
    if (changeDownMvAnimate(d, true)) setMvDownAnimateMirror(mirror);
}

// --- revive ----------------------------------------------------------------

void PlayerBase::revive() {
    upMvDir = downMvDir = DIR_DOWN;
    upIdleDir = downIdleDir = 0;
    attNum = 0;
    moveDir = faceDir = attDir = engine::Vec2(0, -1);
    targetId = -1;
    mvAnimTime = 0;
    hp = getHpLmt();
    mp = getMpLmt();
    moving = knockedBack = knockedDown = false;
    alive = true;
    pushed = invulnerable = rolling = hitSpeedUp = parrying = flyKicking = spinning = throwing =
        false;
    placeOnFreeCell();
    animator.showHalves();
    // Shown from this frame on: the pose of the directions set above, not
    // whatever the halves were left in (or no pose at all, the first time).
    animator.playHalvesWalking(DIR_DOWN);
    addWeight(0);
    addHp(0);
    animator.unmirrorHalves();
    attachNoMatch(2.0f);
    assistTime = 0;
    recentAttackers.clear();
}

// Draws cells until one holds no item, so at least one cell must be free or the loop never ends.
// Without an arena the first draw stands. The fighter is put in the middle: column 2, row 0
// becomes (150, 30).
void PlayerBase::placeOnFreeCell() {
    GameLayer* arena = GameLayer::_instance;
    long col, row;
    do {
        col = lrand48() % ARENA_COLS;
        row = lrand48() % ARENA_ROWS;
    } while (arena && arena->cellItems[row][col]);
    setPosition(static_cast<float>(col * 60 + 30), static_cast<float>(row * 60 + 30));
}

// The base fighter comes back at once; a subclass overrides this to delay the return.
void PlayerBase::onPlayerDie() {
    revive();
}
