#include "game/battle/arena/GameLayer.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatch.h"
#include "game/app/AppEvent.h"
#include "game/app/EventArgs.h"
#include "game/app/RotateCache.h"
#include "game/battle/effects/buffs/BTarget.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/items/Drumstick.h"
#include "game/battle/effects/items/ElementBase.h"
#include "game/battle/fighters/AiPlayer.h"
#include "game/battle/fighters/AiPlayer1.h"
#include "game/battle/fighters/Player.h"
#include "game/data/AppCenter.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"
#include "tests/game/support/EventRecorder.h"
#include "tests/game/support/StageText.h"

namespace {

// An element whose step finishes on a chosen call; counts what the arena does to it.
class ScriptedElement : public ElementBase {
public:
    // The inherited type is assigned in the body because an initializer list can name only the
    // class's own members.
    ScriptedElement(int typeNumber, int finishOnStep) : finishOn(finishOnStep) {
        type = typeNumber;
    }
    // The counter rises before the comparison, so finishOn 1 finishes on the first call, while 0
    // has already been passed by then and keeps the element going.
    int step(float) override { return ++steps == finishOn; }
    void end() override { ++ends; }
    int finishOn;
    int steps = 0;
    int ends = 0;
};

// A running arena, built from the shipped resources, in a scene driven headless.
class RunningArena : public ::testing::Test {
protected:
    // The battle type must be in the profile before GameLayer::create(), since it decides which
    // class the computer fighters get. The fixed seed makes the lrand48() draws repeat from run to
    // run.
    void SetUp() override {
        testProfile()->setBattleType(battleType());
        engine::Director::instance().reset();
        engine::FileUtils::instance().reset();
        engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
        srand48(11);
        driver = std::make_unique<engine::HeadlessDriver>();
        scene = engine::Scene::create();
        arena = GameLayer::create();
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use arena
        // without a null check. TearDown() still runs.
        ASSERT_NE(arena, nullptr);
        scene->addChild(arena);
        driver->runScene(scene);
    }
    void TearDown() override {
        // Gives back the references taken by keep() before the director is reset and the release
        // pool drained, so that nothing stays alive on the fixture's account.
        for (engine::RefCounted* o : held) o->release();
        held.clear();
        engine::Director::instance().reset();
        engine::ReleasePool::current().drain();
        engine::FileUtils::instance().reset();
        // The profile is not rebuilt for each test, so a multi battle has to be undone here or
        // later tests would inherit it.
        testProfile()->setBattleType(BATTLE_SINGLE);
    }
    // Called from SetUp() and not from a constructor: by then the derived fixture exists, so its
    // override is the one that runs.
    virtual BATTLETYPE battleType() const { return BATTLE_SINGLE; }

    // Adds a reference that TearDown() releases. It lets a test go on reading an object after the
    // arena has dropped it.
    template <class T>
    T* keep(T* object) {
        object->retain();
        held.push_back(object);
        return object;
    }
    ScriptedElement* scripted(int type, int finishOn, engine::Vec2 at) {
        // keep() takes the fixture's own reference and autorelease() leaves the creator's to the
        // release pool, so the element outlives the pool's drain and goes away in TearDown().
        auto* e = keep(new ScriptedElement(type, finishOn));
        e->autorelease();
        e->setPosition(at);
        return e;
    }

    std::unique_ptr<engine::HeadlessDriver> driver;
    // Plain pointers without a reference of their own. A test that takes the arena out of the
    // scene must call keep() on it first.
    engine::Scene* scene = nullptr;
    GameLayer* arena = nullptr;
    std::vector<engine::RefCounted*> held;
};

class RunningMultiArena : public RunningArena {
    BATTLETYPE battleType() const override { return BATTLE_MULTI; }
};

// Cells are found by truncating division and indexed row first. There is no range check, so the
// point must lie inside the grid; the match test asserts the bounds before it calls this.
bool inStoneCell(const GameLayer* arena, engine::Vec2 p) {
    int col = int(p.x / CELL_SIZE), row = int(p.y / CELL_SIZE);
    const ElementBase* item = arena->cellItems[row][col];
    return item && item->getType() == ELEM_STONE;
}

}  // namespace

TEST(GameLayerDepth, RowBoundariesSortAgainstObstacleBatches) {
    struct Case {
        float y;
        int z;
    };
    // The depth changes at the middle of a cell, not at its edge: y = 29 and y = 30 both lie in
    // row 0 but give 47 and 46. Obstacle batches use 47 - row, so a fighter below the centre of
    // row 0 shares that row's depth, and one at or above the centre sorts behind it. The last
    // pairs check the same step at 2790, the centre of row 46.
    const Case cases[] = {{29, 47},  {30, 46},  {89.9f, 46}, {90, 45},
                          {2789, 1}, {2790, 0}, {2849, 0},   {0, 47}};
    for (const Case& c : cases) EXPECT_EQ(GameLayer::depthForY(c.y), c.z) << "y = " << c.y;
}

TEST_F(RunningArena, StartsRunningWithNineFightersInThreeGroups) {
    EXPECT_EQ(GameLayer::_instance, arena);
    EXPECT_EQ(arena->stateName, "normal");
    EXPECT_FLOAT_EQ(arena->remainTime, 360.0f);
    ASSERT_NE(arena->hero, nullptr);
    EXPECT_EQ(arena->fighters[0], arena->hero);
    EXPECT_EQ(arena->leader, arena->hero);
    for (int j = 0; j < FIGHTER_COUNT; ++j) {
        PlayerBase* f = arena->fighters[j];
        ASSERT_NE(f, nullptr) << j;
        EXPECT_EQ(f->getParent(), arena);
        EXPECT_EQ(f->getId(), j);
        EXPECT_EQ(f->getGroup(), j % 3);
        if (j > 0) {
            EXPECT_NE(dynamic_cast<AiPlayer*>(f), nullptr) << j;
            EXPECT_EQ(dynamic_cast<AiPlayer1*>(f), nullptr) << j;
            // Dividing by the step turns each bonus back into its level. Multiplying by 0, 1 or 2
            // does not round, which is why the levels can be compared exactly.
            for (float tech :
                 {f->attTech / TECH_ADD[0], f->hpTech / TECH_ADD[1], f->mpTech / TECH_ADD[2]}) {
                EXPECT_TRUE(tech == 0 || tech == 1 || tech == 2) << j << ": " << tech;
            }
        }
    }
    AppCenter* profile = testProfile();
    // Profile levels are numbered from 1 while TECH_ADD starts at 0, hence the shifted indices.
    EXPECT_FLOAT_EQ(arena->hero->attTech, profile->getTechLvl(1) * TECH_ADD[0]);
    EXPECT_FLOAT_EQ(arena->hero->hpTech, profile->getTechLvl(2) * TECH_ADD[1]);
    EXPECT_FLOAT_EQ(arena->hero->mpTech, profile->getTechLvl(3) * TECH_ADD[2]);
    EXPECT_EQ(arena->hero->getName(), profile->getPlayerName());
    // Exactly one listener for each event: a second would mean that an earlier arena had left its
    // own on the shared bus.
    for (int id : {EVT_MOVE_DIR, EVT_MOVE_STOP, EVT_ATTACK, EVT_SKILL1, EVT_SKILL2, EVT_SKILL3})
        EXPECT_EQ(AppEvent::GetInstance()->listenerCount(id), 1u) << id;
}

TEST_F(RunningMultiArena, ComputerFightersOfMultiBattlesAreAiPlayer1) {
    // Starts at 1 because fighter 0 is the hero.
    for (int j = 1; j < FIGHTER_COUNT; ++j)
        EXPECT_NE(dynamic_cast<AiPlayer1*>(arena->fighters[j]), nullptr) << j;
}

TEST_F(RunningArena, StageItemsSitInTheirCellsAndBatches) {
    int placed = 0;
    std::set<engine::Node*> floorParents;
    for (int i = 0; i < ARENA_ROWS; ++i) {
        // The file lists rows from the top and the arena counts them from the bottom, so file row
        // 0 is the highest arena row.
        int row = ARENA_ROWS - 1 - i;
        for (int col = 0; col < ARENA_COLS; ++col) {
            int32_t v = arena->stageData[i][col];
            ElementBase* item = arena->cellItems[row][col];
            // Zero and negative numbers both mean an empty cell.
            if (v <= 0) {
                ASSERT_EQ(item, nullptr) << row << "," << col;
                continue;
            }
            ASSERT_NE(item, nullptr) << row << "," << col;
            ++placed;
            EXPECT_EQ(item->getType(), v);
            EXPECT_EQ(item->getPosition(), engine::Vec2(col * 60 + 30.0f, row * 60 + 30.0f));
            engine::Node* expectedParent = nullptr;
            switch (v) {
                case ELEM_STONE:
                case ELEM_GRASS:
                    expectedParent = arena->obstacleBatch(row);
                    break;
                case ELEM_BOX:
                    expectedParent = arena;
                    break;
                case ELEM_BOMB:
                case ELEM_HAMMER:
                case ELEM_DRUMSTICK:
                    expectedParent = arena->itemBatch;
                    break;
                // No arena member is used to name the floor batch, so the parents are collected
                // here. After the loop the set must hold exactly one node.
                case ELEM_NO_MATCH:
                case ELEM_WINE:
                case ELEM_BUBBLE:
                    floorParents.insert(item->getParent());
                    break;
                default:
                    ADD_FAILURE() << "unexpected stage item " << v;
                    break;
            }
            if (expectedParent) {
                EXPECT_EQ(item->getParent(), expectedParent) << v;
            }
            // A box hangs directly on the arena and not in a batch, so it has to carry the depth
            // of its row itself.
            if (v == ELEM_BOX) {
                EXPECT_EQ(item->getLocalZOrder(), GameLayer::depthOfRow(row));
            }
        }
    }
    EXPECT_GT(placed, 0);
    // Floor decorations share one batch of their own.
    ASSERT_EQ(floorParents.size(), 1u);
    engine::Node* floorBatch = *floorParents.begin();
    EXPECT_NE(dynamic_cast<engine::SpriteBatch*>(floorBatch), nullptr);
    EXPECT_NE(floorBatch, arena->itemBatch);
    for (int row = 0; row < ARENA_ROWS; ++row) {
        EXPECT_NE(floorBatch, arena->obstacleBatch(row)) << row;
        EXPECT_EQ(arena->obstacleBatch(row)->getParent(), arena);
        // Higher rows get lower depths and are therefore drawn first, behind the rows below them.
        EXPECT_EQ(arena->obstacleBatch(row)->getLocalZOrder(), 47 - row);
    }
    for (ElementBase* prop : arena->stageProps) {
        // The cast below relies on bombs, hammers and drumsticks all being Drumstick objects.
        int t = prop->getType();
        EXPECT_TRUE(t == ELEM_BOMB || t == ELEM_HAMMER || t == ELEM_DRUMSTICK) << t;
        // The floating icon joins the item batch above the prop.
        auto* stick = static_cast<Drumstick*>(prop);
        EXPECT_EQ(stick->getIcon()->getParent(), arena->itemBatch);
        EXPECT_EQ(stick->getIcon()->getPosition(), prop->getPosition());
    }
}

TEST_F(RunningArena, MushroomsAreFiledInTheCellsTheyLieIn) {
    int mushrooms = 0;
    for (engine::Node* child : arena->itemBatch->getChildren()) {
        auto* e = dynamic_cast<ElementBase*>(child);
        if (!e || e->getType() != ELEM_MUSHROOM) continue;
        ++mushrooms;
        engine::Vec2 p = e->getPosition();
        // These limits leave a border one cell wide: columns 1 to 62 and rows 1 to 46. Both
        // indices used below are therefore inside the grid.
        EXPECT_TRUE(p.x >= 60 && p.x <= 3779 && p.y >= 60 && p.y <= 2819) << p.x << "," << p.y;
        const auto& cell = arena->pickupCells[int(p.y / 60)][int(p.x / 60)];
        EXPECT_NE(std::find(cell.begin(), cell.end(), e), cell.end());
    }
    EXPECT_EQ(mushrooms, 1024);
    // Each mushroom was found in its own cell above. A total of 1024 then rules out second filings
    // and stray entries elsewhere.
    size_t filed = 0;
    for (auto& row : arena->pickupCells)
        for (auto& cell : row) filed += cell.size();
    EXPECT_EQ(filed, 1024u);
}

// A 360 s match: 12 000 frames of 0.03 clock seconds each.
TEST_F(RunningArena, WholeMatchPostsTheClockAndFreezesAtTimeUp) {
    EventRecorder events({EVT_TIME_UPDATE, EVT_TIME_UP});
    std::vector<int> updateFrames;
    // Stays -1 until the time-up event arrives, so the range check after the loop also fails for a
    // match that never ends.
    int timeUpFrame = -1;
    float heroAnimTimeBefore = 0;
    // Everybody wanders so that the bounds and stone checks below have walls
    // and stones to run into: the hero through the pad events, the computer
    // fighters (whose decisions come later) through their wanted direction.
    RotateCache* rc = RotateCache::GetInstance();
    auto randomDir = [rc] {
        // Each component runs from -127 to 128. If both come out as 0, DirNormalize() returns (1,
        // 0), so there is always a direction to walk in.
        return rc->DirNormalize(
            engine::Vec2(float(lrand48() % 256) - 127, float(lrand48() % 256) - 127));
    };
    std::vector<float> walked(std::size(arena->fighters), 0.0f);
    // At 0.03 a frame, 360 seconds take 12 000 frames. The spare 100 keep a stuck clock from
    // looping forever.
    for (int frame = 1; frame <= 12100 && timeUpFrame < 0; ++frame) {
        // New directions come on frames 1, 41, 81 and so on, which leaves time to walk into walls
        // and stones between turns.
        if (frame % 40 == 1) {
            engine::Vec2 dir = randomDir();
            EventArgs args;
            args.setFloat("x", dir.x);
            args.setFloat("y", dir.y);
            AppEvent::GetInstance()->DispatchEvent(EVT_MOVE_DIR, &args);
            for (size_t i = 1; i < std::size(arena->fighters); ++i)
                arena->fighters[i]->setMoveDir(randomDir());
        }
        // Set again before every frame, so a flag cleared during the previous frame does not stop
        // the walk.
        for (size_t i = 1; i < std::size(arena->fighters); ++i) arena->fighters[i]->moving = true;
        std::vector<engine::Vec2> from;
        for (PlayerBase* f : arena->fighters) from.push_back(f->getPosition());
        // Sampled before each frame. When the loop ends, it holds the hero's value from just
        // before the time-up frame.
        heroAnimTimeBefore = arena->hero->mvAnimTime;
        size_t before = events.posts().size();
        driver->advanceFrames(1);
        // Adds up the path frame by frame, so a fighter that wanders back to its start still
        // counts as having walked.
        for (size_t i = 0; i < std::size(arena->fighters); ++i)
            walked[i] += arena->fighters[i]->getPosition().distance(from[i]);
        // Looks only at the posts added by this frame, since the recorder keeps all earlier ones.
        for (size_t i = before; i < events.posts().size(); ++i) {
            const EventRecorder::Post& post = events.posts()[i];
            if (post.id == EVT_TIME_UP) {
                timeUpFrame = frame;
                continue;
            }
            updateFrames.push_back(frame);
            std::string text = post.args.getString("time");
            ASSERT_EQ(text.size() - text.find('.'), 7u) << text;  // "%f": six decimals
            double t = std::stod(text);
            EXPECT_NEAR(t, 360 - 0.03 * frame, 0.05) << "frame " << frame;
            // A post belongs to the first frame past a whole second, so its fraction is smaller
            // than one frame's 0.03. Frame 33 gives 360 - 0.99 = 359.01.
            EXPECT_LT(t - std::trunc(t), 0.03) << "frame " << frame;
        }
        // Leaves before the position checks: the frozen state after time-up is examined below the
        // loop.
        if (timeUpFrame > 0) break;
        for (PlayerBase* f : arena->fighters) {
            if (!f->alive) continue;
            engine::Vec2 p = f->getPosition();
            // Must stay ahead of the stone check, which indexes the cell table with this position.
            // The limits keep a fighter's centre about half a cell inside the map.
            ASSERT_TRUE(p.x >= 30 && p.x <= 3809 && p.y >= 30 && p.y <= 2849)
                << "fighter " << f->getId() << " at " << p.x << "," << p.y << ", frame " << frame;
            ASSERT_FALSE(inStoneCell(arena, p)) << "fighter " << f->getId() << ", frame " << frame;
            ASSERT_EQ(f->getLocalZOrder(), GameLayer::depthForY(p.y));
        }
    }
    ASSERT_GE(timeUpFrame, 11999);
    ASSERT_LE(timeUpFrame, 12001);
    // Without enough walking, the bounds and stone checks above would pass without having tested
    // anything.
    for (size_t i = 0; i < walked.size(); ++i)
        EXPECT_GT(walked[i], 10000.0f) << "fighter " << i << " hardly moved";
    EXPECT_LE(arena->remainTime, 0.0f);
    // One post for each whole second from 359 down to 1 makes 359. A further one around zero is
    // allowed for.
    ASSERT_GE(updateFrames.size(), 359u);
    // Frame 32 still shows 359.04, more than one frame's step above 359, so 33 is the first frame
    // to post.
    EXPECT_EQ(updateFrames.front(), 33);  // first below 359.03
    // The clock drifts (it is narrowed to float each frame), so the last whole
    // second may be followed by one more post in the time-up frame itself,
    // whose fraction is negative.
    if (updateFrames.back() == timeUpFrame) updateFrames.pop_back();
    for (size_t i = 1; i < updateFrames.size(); ++i) {
        // A second lasts 1 / 0.03 = 33.3 frames, so posts are 33 or 34 frames apart.
        int gap = updateFrames[i] - updateFrames[i - 1];
        ASSERT_TRUE(gap == 33 || gap == 34) << "gap " << gap << " before frame " << updateFrames[i];
    }
    // Nobody stepped in the time-up frame, nor in any frame after it.
    EXPECT_FLOAT_EQ(arena->hero->mvAnimTime, heroAnimTimeBefore);
    EXPECT_TRUE(arena->isPause());
    std::vector<float> animTimes;
    std::vector<engine::Vec2> positions;
    for (PlayerBase* f : arena->fighters) {
        animTimes.push_back(f->mvAnimTime);
        positions.push_back(f->getPosition());
        engine::Scheduler& scheduler = engine::Director::instance().scheduler();
        EXPECT_TRUE(scheduler.isTargetPaused(f)) << f->getId();
        // The scheduler pauses target by target, so pausing a fighter does not prove that its
        // three armatures stand still too.
        for (engine::Node* part : {f->upArmature, f->downArmature, f->allArmature})
            EXPECT_TRUE(scheduler.isTargetPaused(part)) << f->getId();
    }
    driver->advanceFrames(300);
    for (int j = 0; j < FIGHTER_COUNT; ++j) {
        // Compared exactly, because a frozen fighter must not have had even a tiny step.
        EXPECT_EQ(arena->fighters[j]->mvAnimTime, animTimes[j]) << j;
        EXPECT_EQ(arena->fighters[j]->getPosition(), positions[j]) << j;
    }
    // Still one after 300 more frames: the clock remains at or below zero, but the event is not
    // posted again.
    EXPECT_EQ(events.count(EVT_TIME_UP), 1u);
}

TEST_F(RunningArena, ButtonPressesLastOneFrameAndArePausedAway) {
    AppEvent* bus = AppEvent::GetInstance();
    bus->DispatchEvent(EVT_ATTACK, nullptr);
    bus->DispatchEvent(EVT_ATTACK, nullptr);  // two presses, one request
    bus->DispatchEvent(EVT_SKILL2, nullptr);
    // Read before any frame has run, so dispatching alone sets the requests. The second press
    // leaves the value at 1, which shows that they are flags and not counters.
    EXPECT_EQ(arena->attackReq, 1);
    EXPECT_EQ(arena->skill1Req, 0);
    EXPECT_EQ(arena->skill2Req, 1);
    driver->advanceFrames(1);
    // The frame takes the requests and clears them, so one press cannot trigger an action twice.
    EXPECT_EQ(arena->attackReq + arena->skill1Req + arena->skill2Req + arena->skill3Req, 0);

    // Presses made during a pause must not be waiting as requests when the next frame is over.
    arena->pause();
    bus->DispatchEvent(EVT_SKILL1, nullptr);
    bus->DispatchEvent(EVT_SKILL3, nullptr);
    driver->advanceFrames(1);
    EXPECT_EQ(arena->skill1Req + arena->skill3Req, 0);
}

TEST_F(RunningArena, TouchPadEventsSetAndClearTheHeroDirection) {
    EventArgs dir;
    dir.setFloat("x", 0.6f);
    dir.setFloat("y", -0.8f);
    AppEvent::GetInstance()->DispatchEvent(EVT_MOVE_DIR, &dir);
    // No frame lies between dispatch and check: the listener stores the direction during
    // DispatchEvent(), unchanged, so exact comparison is right.
    EXPECT_EQ(arena->padDir, engine::Vec2(0.6f, -0.8f));
    EventArgs empty;
    AppEvent::GetInstance()->DispatchEvent(EVT_MOVE_STOP, &empty);
    EXPECT_EQ(arena->padDir, engine::Vec2(0, 0));
}

TEST_F(RunningArena, CameraCentresTheHero) {
    driver->advanceFrames(1);
    engine::Size visible = engine::Director::instance().getVisibleSize();
    engine::Vec2 hero = arena->hero->getPosition();
    // The camera works by moving the whole layer. With a view 800 wide and the hero at x = 1000,
    // the layer goes to 400 - 1000 = -600. The formula has no clamping, so the hero stays centred
    // near the map's edges as well.
    engine::Vec2 expected(visible.width / 2 - hero.x, visible.height / 2 - hero.y);
    // The hero may move in its own step after the camera was set.
    EXPECT_NEAR(arena->getPositionX(), expected.x, 20);
    EXPECT_NEAR(arena->getPositionY(), expected.y, 20);
}

TEST_F(RunningArena, LeavingTheSceneRemovesTheListenersAndStopsTheClock) {
    float time = arena->remainTime;
    // Removal gives up the scene's reference; this one keeps the arena alive so that remainTime
    // can still be read at the end.
    keep(arena);
    arena->removeFromParent();
    for (int id : {EVT_MOVE_DIR, EVT_MOVE_STOP, EVT_ATTACK, EVT_SKILL1, EVT_SKILL2, EVT_SKILL3})
        EXPECT_EQ(AppEvent::GetInstance()->listenerCount(id), 0u) << id;
    // The scene itself keeps running, so an unchanged clock shows that the detached layer no
    // longer gets steps.
    driver->advanceFrames(5);
    EXPECT_EQ(arena->remainTime, time);
}

TEST_F(RunningArena, ListsStepEveryElementOnceAndDropTheFinished) {
    constexpr int TYPE = 12;  // an unused element number
    // Two finished elements stand next to each other on purpose. A loop that erased doneA and then
    // moved on would skip doneB, leaving it without a step and still in the list.
    ScriptedElement* doneA = scripted(TYPE, 1, {100, 100});
    ScriptedElement* doneB = scripted(TYPE, 1, {100, 100});
    ScriptedElement* inCell = scripted(TYPE, 0, {100, 130});    // cell (1, 2)
    // Positions outside the grid must not reach the bucket table, yet such elements are still
    // stepped and stay in their list. x = -100 gives column -1, and 3900 / 60 gives column 65,
    // past the last one.
    ScriptedElement* offGrid = scripted(TYPE, 0, {-100, 50});   // column -1
    ScriptedElement* beyond = scripted(TYPE, 0, {3900, 2000});  // column 65
    arena->flyingElements = {doneA, doneB, inCell, offGrid, beyond};
    ScriptedElement* gemDone = scripted(TYPE + 1, 1, {0, 0});
    ScriptedElement* gemKept = scripted(TYPE + 1, 0, {0, 0});
    arena->droppedGems = {gemDone, gemKept};
    ScriptedElement* pulledDone = scripted(TYPE + 2, 1, {0, 0});
    ScriptedElement* pulledKept = scripted(TYPE + 2, 0, {0, 0});
    arena->attracted = {pulledDone, pulledKept};

    driver->advanceFrames(1);

    for (ScriptedElement* e :
         {doneA, doneB, inCell, offGrid, beyond, gemDone, gemKept, pulledDone, pulledKept})
        EXPECT_EQ(e->steps, 1);
    // The survivors also keep their order.
    EXPECT_EQ(arena->flyingElements, (std::vector<ElementBase*>{inCell, offGrid, beyond}));
    EXPECT_EQ(arena->droppedGems, std::vector<ElementBase*>{gemKept});
    EXPECT_EQ(arena->attracted, std::vector<ElementBase*>{pulledKept});
    EXPECT_EQ(doneA->ends + doneB->ends + gemDone->ends, 3);
    EXPECT_EQ(pulledDone->ends, 0);  // attraction only lets go
    // Finished flying elements and gems are pooled under their own type number, in the order in
    // which they finished. Pulled elements are not pooled at all.
    EXPECT_EQ(arena->elementPool[TYPE], (std::vector<ElementBase*>{doneA, doneB}));
    EXPECT_EQ(arena->elementPool[TYPE + 1], std::vector<ElementBase*>{gemDone});
    EXPECT_TRUE(arena->elementPool[TYPE + 2].empty());

    size_t bucketed = 0;
    for (auto& row : arena->cellBuckets)
        for (auto& bucket : row) bucketed += bucket.size();
    // Only inCell is left to count: doneA and doneB are finished, the other two lie off the grid,
    // and the gem and attraction lists are not bucketed.
    EXPECT_EQ(bucketed, 1u);
    // Indexed row first: (100, 130) lies in column 1 and row 2.
    EXPECT_EQ(arena->cellBuckets[2][1], std::vector<ElementBase*>{inCell});

    // Buckets are rebuilt each frame, not appended to.
    arena->flyingElements.clear();
    driver->advanceFrames(1);
    EXPECT_TRUE(arena->cellBuckets[2][1].empty());
}

// Leaving with clean-up runs the engine's teardown through the whole arena:
// the fighters' actions stop (the revive's blink among them) and each fighter
// frees the buffs and actions it owns.
TEST_F(RunningArena, RemovalWithCleanUpStopsTheFightersActionsAndFreesWhatTheyOwn) {
    driver->advanceFrames(2);
    PlayerBase* f = arena->fighters[4];
    ASSERT_NE(f->upArmature->getActionByTag(FighterAnimator::NO_MATCH_TAG), nullptr);
    ASSERT_FALSE(f->buffs.empty());
    ASSERT_NE(f->attackUse, nullptr);
    keep(arena)->removeFromParent();
    for (PlayerBase* fighter : arena->fighters) {
        EXPECT_EQ(fighter->upArmature->getNumberOfRunningActions(), 0u) << fighter->getId();
        EXPECT_EQ(fighter->getNumberOfRunningActions(), 0u) << fighter->getId();
        EXPECT_TRUE(fighter->buffs.empty()) << fighter->getId();
        EXPECT_EQ(fighter->moveUse, nullptr) << fighter->getId();
        EXPECT_EQ(fighter->attackUse, nullptr) << fighter->getId();
    }
}

TEST_F(RunningArena, PoolsHandBackTheSameObjects) {
    std::unique_ptr<BuffBase> target = arena->produceBuff(BUFF_TARGET);
    BuffBase* targetSeen = target.get();
    ASSERT_NE(dynamic_cast<BTarget*>(targetSeen), nullptr);
    arena->recycleBuff(std::move(target));
    target = arena->produceBuff(BUFF_TARGET);
    EXPECT_EQ(target.get(), targetSeen);
    arena->recycleBuff(std::move(target));

    // Numbers outside the type table give a plain buff of number 0.
    std::unique_ptr<BuffBase> plain = arena->produceBuff(99);
    BuffBase* plainSeen = plain.get();
    EXPECT_EQ(plain->getType(), BUFF_NONE);
    std::unique_ptr<BuffBase> zero = arena->produceBuff(BUFF_NONE);  // creates pool 0 ...
    BuffBase* zeroSeen = zero.get();
    arena->recycleBuff(std::move(zero));
    arena->recycleBuff(std::move(plain));  // ... so the plain buff is kept
    plain = arena->produceBuff(BUFF_NONE);
    EXPECT_EQ(plain.get(), plainSeen);  // last in, first out
    zero = arena->produceBuff(BUFF_NONE);
    EXPECT_EQ(zero.get(), zeroSeen);
    arena->recycleBuff(std::move(zero));
    arena->recycleBuff(std::move(plain));

    ElementBase* element = arena->prodeceElement(ELEM_WINE);
    EXPECT_EQ(element->getType(), ELEM_NONE);
    EXPECT_EQ(element->getParent(), nullptr);
    driver->advanceFrames(2);  // survives the release-pool drain
    arena->recycleElement(element);
    EXPECT_EQ(arena->prodeceElement(ELEM_NONE), element);
    EXPECT_NE(arena->prodeceElement(ELEM_WINE), element);
}

TEST_F(RunningArena, BossIconFollowsTheLeaderFromWeight350) {
    PlayerBase* second = arena->fighters[4];
    second->weight = 349;
    // The argument is an index into fighters. Calling it again for the same leader is not a no-op:
    // the icon is judged anew by weight, hidden at 349 and shown at 350.
    arena->becomeFirst(4);
    EXPECT_EQ(arena->leader, second);
    EXPECT_FALSE(second->bossIcon->isVisible());
    second->weight = 350;
    arena->becomeFirst(4);
    EXPECT_TRUE(second->bossIcon->isVisible());
    // A change of leader also hides the icon of the fighter who loses the place.
    arena->becomeFirst(0);
    EXPECT_FALSE(second->bossIcon->isVisible());
    EXPECT_EQ(arena->leader, arena->hero);
}

// A stage of our own, found before the shipped one on the search path.
class CustomStageArena : public ::testing::Test {
protected:
    void SetUp() override {
        testProfile()->setBattleType(BATTLE_SINGLE);
        engine::Director::instance().reset();
        engine::FileUtils::instance().reset();
        engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
        // The process id keeps test processes that run at the same time out of each other's stage
        // files.
        dir = std::filesystem::temp_directory_path() / ("arena_stage_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "tiled");
        engine::FileUtils::instance().addSearchPath(dir.string(), true);
    }
    void TearDown() override {
        // The layers were never added to a scene, so build()'s references have to be released
        // here, before the director is reset.
        for (GameLayer* a : arenas) a->release();
        engine::Director::instance().reset();
        engine::ReleasePool::current().drain();
        engine::FileUtils::instance().reset();
        std::filesystem::remove_all(dir);
    }
    // The first cells in file order; the rest of the stage is empty.
    void writeStage(std::vector<int32_t> firstCells) {
        // Pads the list with zeros, which are empty cells, up to the full size of the grid.
        firstCells.resize(ARENA_ROWS * ARENA_COLS);
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete before build() reads it.
        std::ofstream(dir / "tiled/1.json") << stageJson(encodeBase64(cellBytes(firstCells)));
    }
    // Takes a reference to every layer, which allows two arenas to exist side by side in one test.
    GameLayer* build() {
        GameLayer* a = GameLayer::create();
        a->retain();
        arenas.push_back(a);
        return a;
    }
    std::filesystem::path dir;
    std::vector<GameLayer*> arenas;
};

TEST_F(CustomStageArena, FirstFileRowIsTheTopRow) {
    // The five numbers fill columns 0 to 4 of the first file row, which is arena row 47. The
    // stone's centre is therefore at (30, 47 * 60 + 30) = (30, 2850).
    writeStage({3, 0, -4, 9, 7});
    GameLayer* a = build();
    ElementBase* stone = a->cellItems[47][0];
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->getType(), ELEM_STONE);
    EXPECT_EQ(stone->getPosition(), engine::Vec2(30, 2850));
    EXPECT_EQ(stone->getParent(), a->obstacleBatch(47));
    EXPECT_EQ(a->obstacleBatch(47)->getLocalZOrder(), 0);
    EXPECT_EQ(a->cellItems[47][1], nullptr);
    EXPECT_EQ(a->cellItems[47][2], nullptr);  // negative: empty
    EXPECT_EQ(a->cellItems[47][3]->getType(), ELEM_DRUMSTICK);
    EXPECT_EQ(a->cellItems[47][4]->getType(), ELEM_GRASS);
    // Of the placed items only the drumstick is a prop; stone and grass are not listed.
    EXPECT_EQ(a->stageProps, std::vector<ElementBase*>{a->cellItems[47][3]});
    for (PlayerBase* f : a->fighters) {  // revive keeps fighters off item cells
        engine::Vec2 cell = f->getIndex();
        // getIndex() returns the column in x and the row in y, so the two swap places when
        // indexing.
        EXPECT_EQ(a->cellItems[int(cell.y)][int(cell.x)], nullptr);
    }
}

TEST_F(CustomStageArena, SerialNumbersKeepCountingAcrossMatches) {
    writeStage({3, 3, 7});
    GameLayer* first = build();
    // Items are numbered in file order, so the third cell holds the highest of three consecutive
    // serials.
    int last = first->cellItems[47][2]->getSerial();
    EXPECT_EQ(first->cellItems[47][1]->getSerial(), last - 1);
    EXPECT_EQ(first->cellItems[47][0]->getSerial(), last - 2);
    GameLayer* second = build();
    // The counter is not restarted for a new arena: the second stage's three items take last + 1
    // to last + 3.
    EXPECT_EQ(second->cellItems[47][0]->getSerial(), last + 1);
    EXPECT_EQ(second->cellItems[47][2]->getSerial(), last + 3);
}
