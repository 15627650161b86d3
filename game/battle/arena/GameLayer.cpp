#include "game/battle/arena/GameLayer.h"

#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "game/app/AppEvent.h"
#include "game/app/BattleType.h"
#include "game/battle/arena/StageLoader.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/buffs/BuffFactory.h"
#include "game/battle/effects/items/ElementBase.h"
#include "game/battle/effects/items/Gem.h"
#include "game/battle/effects/items/MushRoom.h"
#include "game/battle/effects/weapons/BombThrowing.h"
#include "game/battle/effects/weapons/FlyHammer.h"
#include "game/battle/effects/weapons/Tornado.h"
#include "game/battle/fighters/AiPlayer.h"
#include "game/battle/fighters/AiPlayer1.h"
#include "game/battle/fighters/Player.h"
#include "game/data/AppCenter.h"

GameLayer* GameLayer::_instance = nullptr;

namespace {

constexpr int STAGE_NUMBER = 1;
constexpr int MUSHROOM_COUNT = 1024;
constexpr int BOSS_ICON_WEIGHT = 350;

// Serial numbers of placed items keep counting across matches.
int nextItemSerial = 0;

// Talent levels (attack, health, energy) as the fighter's bonuses.
void applyTalents(PlayerBase* f, long att, long hp, long mp) {
    // Each level is multiplied by its own step from TECH_ADD, so level 0 gives no bonus and level
    // 2 gives twice the step.
    f->attTech = float(att) * TECH_ADD[0];
    f->hpTech = float(hp) * TECH_ADD[1];
    f->mpTech = float(mp) * TECH_ADD[2];
}

// Pooled element classes by number, with the node that holds them; any other
// number yields a plain element that no node holds.
enum class ElementHome { ARENA, ITEM_BATCH };
struct ElementMaker {
    ElementBase* (*create)();
    ElementHome home;
};
// The lambdas capture nothing, which lets them convert to the plain function pointers in
// ElementMaker. A new pooled class needs an entry here, otherwise prodeceElement() falls back to a
// plain element for its number.
const std::map<int, ElementMaker> ELEMENT_MAKERS = {
    {ELEM_BOMB_THROWING,
     {[]() -> ElementBase* { return BombThrowing::create(nullptr); }, ElementHome::ARENA}},
    {ELEM_FLY_HAMMER,
     {[]() -> ElementBase* { return FlyHammer::create(nullptr); }, ElementHome::ARENA}},
    {ELEM_GEM, {[]() -> ElementBase* { return Gem::create(); }, ElementHome::ITEM_BATCH}},
    {ELEM_TORNADO, {[]() -> ElementBase* { return Tornado::create(nullptr); }, ElementHome::ARENA}},
};

}  // namespace

GameLayer* GameLayer::create() {
    return initOrDiscard(new GameLayer());
}

GameLayer::~GameLayer() {
    removeListeners();
    for (ElementBase* element : looseElements) element->release();
    if (_instance == this) _instance = nullptr;
}

bool GameLayer::init() {
    // Set before anything is built, so that objects created further down can already reach the
    // arena.
    _instance = this;
    remainTime = MATCH_SECONDS;
    padDir = engine::Vec2(0, 0);
    attackReq = skill1Req = skill2Req = skill3Req = 0;
    firstBlood = false;
    // The match stands still until onEnter() calls start(), which needs both this state and the
    // ready flag.
    stateName = "pause";
    ready = true;
    stateFuncs["normal"] = &GameLayer::runNormalFunc;
    stateFuncs["pause"] = &GameLayer::runPauseFunc;

    // The order matters from here on: the mushrooms need itemBatch, and placeStageItems() needs
    // the loaded stageData as well as the item, terrain and obstacle batches to put its items
    // into.
    addCorners();
    addBorders();
    addGround();
    itemBatch = engine::SpriteBatch::create("game/daoju.png");
    addChild(itemBatch);
    terrainBatch = engine::SpriteBatch::create("tiled/terrain.png");
    addChild(terrainBatch);
    getStageDataFromFile();
    addObstacleBatches();
    addMushrooms();
    placeStageItems();
    addFighters();
    return true;
}

void GameLayer::addCorners() {
    auto* batch = engine::SpriteBatch::create("game/jiao.jpg");
    addChild(batch);
    engine::Size size = batch->getTexture()->contentSize();
    float w = size.width, h = size.height;
    struct Corner {
        float x, y, scaleX, scaleY;
    };
    // One corner image serves all four corners: a scale of -1 mirrors it on that axis. The
    // positions lie half an image outside the arena, so for a 500 x 500 image the bottom-left one
    // is at (-250, -250) and the top-right one at (4090, 3130).
    const Corner corners[] = {
        {-w / 2, h / 2 + ARENA_HEIGHT, 1, -1},
        {-w / 2, -h / 2, 1, 1},
        {w / 2 + ARENA_WIDTH, -h / 2, -1, 1},
        {w / 2 + ARENA_WIDTH, h / 2 + ARENA_HEIGHT, -1, -1},
    };
    for (const Corner& c : corners) {
        auto* sprite = engine::Sprite::createWithTexture(batch->getTexture());
        sprite->setPosition(c.x, c.y);
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(c.scaleY);
        batch->addChild(sprite);
    }
}

void GameLayer::addBorders() {
    auto* batch = engine::SpriteBatch::create("game/bian.jpg");
    addChild(batch);
    auto piece = [batch](float x, float y, float rotation, bool flipX) {
        auto* sprite = engine::Sprite::createWithTexture(batch->getTexture());
        sprite->setPosition(x, y);
        sprite->setRotation(rotation);
        sprite->setFlippedX(flipX);
        batch->addChild(sprite);
    };
    // Pieces are spaced 480 apart starting at 240, so six cover the height (6 * 480 = 2880) and
    // eight the width (8 * 480 = 3840). Each line is 260 outside its edge: -260 and 3840 + 260 =
    // 4100 across, -260 and 2880 + 260 = 3140 up. These numbers are tied to the arena size and
    // must change with it.
    for (int i = 0; i < 6; ++i) piece(-260, 240 + 480 * i, 0, false);
    for (int i = 0; i < 6; ++i) piece(4100, 240 + 480 * i, 0, true);
    for (int i = 0; i < 8; ++i) piece(240 + 480 * i, -260, -90, false);
    for (int i = 0; i < 8; ++i) piece(240 + 480 * i, 3140, -90, true);
}

void GameLayer::addGround() {
    auto* batch = engine::SpriteBatch::create("game/ground.png");
    addChild(batch);
    constexpr int TILE = 120;
    // 3840 / 120 by 2880 / 120 gives 32 x 24 = 768 tiles, with nothing left over at the edges.
    for (int y = 0; y < ARENA_HEIGHT; y += TILE) {
        for (int x = 0; x < ARENA_WIDTH; x += TILE) {
            auto* tile = engine::Sprite::createWithTexture(batch->getTexture());
            // With the anchor in the bottom-left corner, the loop coordinates can be used directly
            // as positions.
            tile->setAnchorPoint(engine::Vec2(0, 0));
            tile->setPosition(float(x), float(y));
            batch->addChild(tile);
        }
    }
}

void GameLayer::addObstacleBatches() {
    // Added back to front: row r is drawn by the batch with z-order 47 - r.
    for (int row = 0; row < ARENA_ROWS; ++row) {
        auto* batch = engine::SpriteBatch::create("game/zudang.png");
        // The z-order matches the one stepFighters() gives to fighters, which is what lets a
        // fighter pass behind one row of obstacles and in front of the next.
        addChild(batch, depthOfRow(row));
        obstacleBatches[row] = batch;
    }
}

void GameLayer::addMushrooms() {
    for (int i = 0; i < MUSHROOM_COUNT; ++i) itemBatch->addChild(MushRoom::create());
}

void GameLayer::getStageDataFromFile() {
    StageLoader::load(StageLoader::fileName(STAGE_NUMBER), stageData);
}

void GameLayer::placeStageItems() {
    for (int i = 0; i < ARENA_ROWS; ++i) {
        // File row 0 becomes arena row 47 and file row 47 becomes arena row 0. stageData keeps the
        // file order while cellItems and the batches use the arena order, so i and row must not be
        // swapped.
        int row = ARENA_ROWS - 1 - i;  // the file's first row is the top one
        for (int col = 0; col < ARENA_COLS; ++col) {
            // Cleared first, so a cell with an unknown number or a failed create() reads as null.
            cellItems[row][col] = nullptr;
            const StageLoader::CellKind* kind = StageLoader::kindOf(stageData[i][col]);
            if (!kind) continue;
            ElementBase* item = kind->create();
            if (!item) continue;
            cellItems[row][col] = item;
            // The layer decides which node draws the item. TERRAIN_ROW items become direct
            // children of the arena with the depth of their row, so they sort among obstacles and
            // fighters.
            switch (kind->layer) {
                case StageLoader::ITEMS:
                    itemBatch->addChild(item);
                    break;
                case StageLoader::OBSTACLES:
                    obstacleBatches[row]->addChild(item);
                    break;
                case StageLoader::TERRAIN_FLOOR:
                    terrainBatch->addChild(item);
                    break;
                case StageLoader::TERRAIN_ROW:
                    addChild(item, depthOfRow(row));
                    break;
            }
            // Props are also listed separately because stepElements() steps them every frame; the
            // other map items are not stepped from there.
            if (kind->isProp) stageProps.push_back(item);
            item->setIndex(col, row);
            item->setSerial(nextItemSerial++);
        }
    }
}

void GameLayer::addFighters() {
    AppCenter* profile = AppCenter::GetInstance();
    hero = Player::create();
    // Fighter 0 is the hero, and its talents come from the profile; the computer fighters draw
    // theirs at random.
    addChild(hero);
    hero->setId(0);
    applyTalents(hero, profile->getTechLvl(1), profile->getTechLvl(2), profile->getTechLvl(3));
    hero->setGroup(0);
    hero->setName(profile->getPlayerName());
    fighters[0] = hero;
    // The hero leads until becomeFirst() names someone else.
    leader = hero;

    bool multi = profile->getBattleType() == BATTLE_MULTI;
    for (int j = 1; j < FIGHTER_COUNT; ++j) {
        PlayerBase* ai = multi ? static_cast<PlayerBase*>(AiPlayer1::create())
                               : static_cast<PlayerBase*>(AiPlayer::create());
        addChild(ai);
        // Each level is 0, 1 or 2. The draws come from the shared lrand48 sequence, so adding or
        // reordering one changes what a given seed produces.
        ai->setId(j);
        // Drawn one by one: the order of a call's arguments is not fixed.
        long att = lrand48() % 3, hp = lrand48() % 3, mp = lrand48() % 3;
        applyTalents(ai, att, hp, mp);
        // Splits the nine into three groups of three: 0, 3 and 6 share the hero's group, 1, 4 and
        // 7 form the second, and 2, 5 and 8 the third.
        ai->setGroup(j % 3);
        ai->setName(profile->getRandName());
        fighters[j] = ai;
    }
}

void GameLayer::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    addListeners();
    start();
    hero->setFirstSkill(AppCenter::GetInstance()->getCurSkill());
    for (int j = 1; j < FIGHTER_COUNT; ++j) fighters[j]->setFirstSkill(0);
}

void GameLayer::onExit() {
    engine::Layer::onExit();
    unscheduleUpdate();
    removeListeners();
}

// The slots are addresses of the listener members, so writing through one updates the arena
// itself. A new event needs a row here and a larger array size.
std::array<GameLayer::ListenerSlot, 6> GameLayer::listenerSlots() {
    return {{
        {EVT_MOVE_DIR, &moveDirListener, &GameLayer::moveDirEvt},
        {EVT_MOVE_STOP, &moveStopListener, &GameLayer::moveStopEvt},
        {EVT_ATTACK, &attackListener, &GameLayer::onAttackEvt},
        {EVT_SKILL1, &skill1Listener, &GameLayer::onSkill1Evt},
        {EVT_SKILL2, &skill2Listener, &GameLayer::onSkill2Evt},
        {EVT_SKILL3, &skill3Listener, &GameLayer::onSkill3Evt},
    }};
}

void GameLayer::addListeners() {
    for (const ListenerSlot& e : listenerSlots()) {
        // An existing listener is kept, so a repeated call does not leak the earlier object.
        if (!*e.slot) *e.slot = new Listener(this, e.handler);
        AppEvent::GetInstance()->AddEventListener(e.id, *e.slot);
    }
}

void GameLayer::removeListeners() {
    for (const ListenerSlot& e : listenerSlots()) {
        if (!*e.slot) continue;
        // Taken off the bus before it is deleted, because the bus was given this same pointer.
        // Clearing the slot makes a second call harmless and lets addListeners() create a fresh
        // one on re-entry.
        AppEvent::GetInstance()->RemoveEventListener(e.id, *e.slot);
        delete *e.slot;
        *e.slot = nullptr;
    }
}

void GameLayer::moveDirEvt(EventArgs* args) {
    // Missing arguments count as a released stick.
    padDir = args ? engine::Vec2(args->getFloat("x"), args->getFloat("y")) : engine::Vec2(0, 0);
}

void GameLayer::moveStopEvt(EventArgs*) {
    padDir = engine::Vec2(0, 0);
}
void GameLayer::onAttackEvt(EventArgs*) {
    attackReq = 1;
}
void GameLayer::onSkill1Evt(EventArgs*) {
    skill1Req = 1;
}
void GameLayer::onSkill2Evt(EventArgs*) {
    skill2Req = 1;
}
void GameLayer::onSkill3Evt(EventArgs*) {
    skill3Req = 1;
}

// Does nothing unless the arena is paused, so a repeated call has no effect.
void GameLayer::start() {
    if (ready && stateName == "pause") stateName = "normal";
}

// The arena's own update stays scheduled; it goes on calling runPauseFunc() and dropping requests.
// The fighters' armatures are nodes of their own and are paused one by one, and any of them may be
// null.
void GameLayer::pause() {
    if (!ready || stateName != "normal") return;
    stateName = "pause";
    for (PlayerBase* fighter : fighters) {
        if (!fighter) continue;
        fighter->pauseSchedulerAndActions();
        for (engine::Node* part :
             {fighter->upArmature, fighter->downArmature, fighter->allArmature})
            if (part) part->pauseSchedulerAndActions();
    }
}

void GameLayer::becomeFirst(int index) {
    if (index < 0 || index >= FIGHTER_COUNT || !fighters[index]) return;
    // The old icon is hidden before the leader changes, which also works when the same fighter is
    // named again. The new one appears only if the weight is at least 350 at this moment: 349
    // leaves it hidden.
    if (leader && leader->bossIcon) leader->bossIcon->setVisible(false);
    leader = fighters[index];
    if (leader->bossIcon && leader->weight >= BOSS_ICON_WEIGHT) leader->bossIcon->setVisible(true);
}

void GameLayer::update(float dt) {
    if (ready) {
        // Uses find() so that an unknown state name runs nothing and adds no empty entry to the
        // map.
        auto it = stateFuncs.find(stateName);
        if (it != stateFuncs.end()) (this->*(it->second))(dt);
    }
    // A press is seen by at most one frame; presses during a pause are dropped.
    attackReq = skill1Req = skill2Req = skill3Req = 0;
}

void GameLayer::runPauseFunc(float) {}

void GameLayer::runNormalFunc(float dt) {
    remainTime = float(double(remainTime) - CLOCK_STEP);
    // True about once per clock second, when the fraction drops below one step: 360 falls to about
    // 359.01 after 33 frames, and 0.01 < 0.03 sends the event. At or below zero the difference is
    // never positive, so the last frame sends a time update too, ahead of the time-up event.
    if (double(remainTime - float(int(remainTime))) < CLOCK_STEP) {
        EventArgs args;
        args.setFloat("time", remainTime);
        AppEvent::GetInstance()->DispatchEvent(EVT_TIME_UPDATE, &args);
    }
    if (remainTime <= 0) {
        EventArgs empty;
        AppEvent::GetInstance()->DispatchEvent(EVT_TIME_UP, &empty);
        // Returning here means that fighters and elements do not move in the frame that ends the
        // match.
        pause();
        return;
    }
    engine::Size visible = engine::Director::instance().getVisibleSize();
    engine::Vec2 heroPos = hero->getPosition();
    // Shifts the whole layer so that the hero sits mid-screen: with a 1280 x 720 view and the hero
    // at (1000, 500), the layer goes to (-360, -140). The hero moves further down, so this uses
    // its position from before this frame's steps.
    setPosition(visible.width / 2 - heroPos.x, visible.height / 2 - heroPos.y);
    stepFighters(dt);
    stepElements(dt);
}

// Every fighter finishes one phase before any starts the next, so a later phase sees the results
// of the earlier one for all nine. The depth follows last, from the final position: y = 89 falls
// in row 1 (z-order 46), y = 90 in row 2 (45). The table must be full, as entries are not checked
// for null.
void GameLayer::stepFighters(float dt) {
    for (PlayerBase* f : fighters) f->step1(dt);
    for (PlayerBase* f : fighters) f->step2(dt);
    for (PlayerBase* f : fighters) f->step3(dt);
    for (PlayerBase* f : fighters) f->setLocalZOrder(depthForY(f->getPositionY()));
}

void GameLayer::stepElements(float dt) {
    // In the lists below a true result from step() means finished. The loops go by index and read
    // the size anew, so an element appended during a step does not break them, and after an erase
    // the index stays put because the next element has moved into it. Attracted elements just
    // leave the list, without end() or recycling.
    for (std::size_t i = 0; i < attracted.size();) {
        if (attracted[i]->step(dt))
            attracted.erase(attracted.begin() + long(i));
        else
            ++i;
    }
    for (std::size_t i = 0; i < droppedGems.size();) {
        ElementBase* gem = droppedGems[i];
        if (gem->step(dt)) {
            // Ended before it enters the pool, since the next prodeceElement() may hand it out as
            // it is.
            gem->end();
            recycleElement(gem);
            droppedGems.erase(droppedGems.begin() + long(i));
        } else {
            ++i;
        }
    }
    // Only the buckets filed last frame can hold anything: emptying those
    // instead of all 3072 cells keeps the rebuild proportional to the weapons.
    for (std::vector<ElementBase*>* bucket : filedBuckets) bucket->clear();
    filedBuckets.clear();
    for (std::size_t i = 0; i < flyingElements.size();) {
        ElementBase* element = flyingElements[i];
        if (element->step(dt)) {
            element->end();
            recycleElement(element);
            flyingElements.erase(flyingElements.begin() + long(i));
            continue;
        }
        ++i;
        // A weapon that has left the grid is still stepped but cannot hit anyone.
        engine::Vec2 cell = element->getIndex();
        int col = int(cell.x), row = int(cell.y);
        if (col >= 0 && col < ARENA_COLS && row >= 0 && row < ARENA_ROWS) {
            std::vector<ElementBase*>& bucket = cellBuckets[row][col];
            // Noted only on the first weapon, so three weapons in one cell add a single entry. The
            // pointer stays valid because the grid is a fixed array inside the arena.
            if (bucket.empty()) filedBuckets.push_back(&bucket);
            bucket.push_back(element);
        }
    }
    for (ElementBase* prop : stageProps) prop->step(dt);
}

void GameLayer::openBuffPool(int type) {
    buffPool.try_emplace(type);
}

bool GameLayer::isBuffPooled(int type) const {
    return buffPool.count(type) != 0;
}

std::unique_ptr<BuffBase> GameLayer::produceBuff(int type) {
    std::vector<std::unique_ptr<BuffBase>>& stack = buffPool[type];  // opens the pool
    if (!stack.empty()) {
        std::unique_ptr<BuffBase> buff = std::move(stack.back());
        stack.pop_back();
        return buff;
    }
    return BuffFactory::make(type);
}

void GameLayer::recycleBuff(std::unique_ptr<BuffBase> buff) {
    if (!buff) return;
    auto entry = buffPool.find(buff->getType());
    if (entry != buffPool.end()) entry->second.push_back(std::move(buff));
    // Otherwise the buff is destroyed here.
}

ElementBase* GameLayer::prodeceElement(int type) {
    std::vector<ElementBase*>& stack = elementPool[type];
    if (!stack.empty()) {
        // Last in, first out: the element recycled most recently is reused first.
        ElementBase* element = stack.back();
        stack.pop_back();
        return element;
    }
    auto maker = ELEMENT_MAKERS.find(type);
    if (maker == ELEMENT_MAKERS.end()) {
        ElementBase* plain = ElementBase::create();
        // No node takes this element, so the arena holds its own reference until the destructor
        // releases it.
        plain->retain();
        looseElements.push_back(plain);
        return plain;
    }
    // Added to its parent only here, on creation. A reused element returns above and must not be
    // added a second time.
    ElementBase* element = maker->second.create();
    if (maker->second.home == ElementHome::ITEM_BATCH)
        itemBatch->addChild(element);
    else
        addChild(element);
    return element;
}

// A plain element made for a number without a class carries number 0, whose
// pool may not exist yet: the entry is made here, never assumed.
void GameLayer::recycleElement(ElementBase* element) {
    if (element) elementPool[element->getType()].push_back(element);
}
