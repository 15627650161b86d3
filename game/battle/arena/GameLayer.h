#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class SpriteBatch;
}

class Listener;
class EventArgs;
class BuffBase;
class ElementBase;
class PlayerBase;
class Player;

// Arena geometry: 64 x 48 cells of 60 pixels, origin bottom-left, grids indexed [row][col].
constexpr int ARENA_COLS = 64;
constexpr int ARENA_ROWS = 48;
constexpr int CELL_SIZE = 60;
constexpr float ARENA_WIDTH = ARENA_COLS * CELL_SIZE;   // 3840
constexpr float ARENA_HEIGHT = ARENA_ROWS * CELL_SIZE;  // 2880
constexpr int FIGHTER_COUNT = 9;

// The match clock advances a fixed step per frame and ignores dt: at the 1/30 s
// frame interval 360 clock seconds take 12 000 frames. Changing either changes
// the length of a match.
constexpr float MATCH_SECONDS = 360.0f;
constexpr double CLOCK_STEP = 0.03;

template <class T>
using CellGrid = std::array<std::array<T, ARENA_COLS>, ARENA_ROWS>;

// The battlefield of one match: ground, border, obstacles, the nine fighters,
// map items, moving weapons and the recycling pools, all driven from update().
// Fighters, effects, items and the battle screen reach it through _instance and
// read the public world state below directly; only the arena writes the clock,
// the requests and the fighter table.
class GameLayer : public engine::Layer {
public:
    using StateFunc = void (GameLayer::*)(float);

    static GameLayer* _instance;  // the arena that initialised last; null once it is gone

    static GameLayer* create();
    ~GameLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void start();
    void pause();
    bool isPause() const { return stateName == "pause"; }
    void becomeFirst(int index);

    void runNormalFunc(float dt);
    void runPauseFunc(float dt);

    void moveDirEvt(EventArgs* args);
    void moveStopEvt(EventArgs* args);
    void onAttackEvt(EventArgs* args);
    void onSkill1Evt(EventArgs* args);
    void onSkill2Evt(EventArgs* args);
    void onSkill3Evt(EventArgs* args);

    // Reads "tiled/1.json" into stageData; anything unreadable leaves empty cells.
    void getStageDataFromFile();

    // Pools. Produced objects are handed out unchanged (stale fields, same parent
    // and visibility); the caller re-initialises them with reset()/start().
    // A buff number is pooled from its first production on: produceBuff opens
    // its pool, and recycleBuff keeps a buff only in an open pool of its own
    // number, destroying it otherwise (a plain buff made for a number without
    // a class carries number 0, whose pool opens only when 0 is produced).
    std::unique_ptr<BuffBase> produceBuff(int type);
    void recycleBuff(std::unique_ptr<BuffBase> buff);
    void openBuffPool(int type);
    bool isBuffPooled(int type) const;
    ElementBase* prodeceElement(int type);
    void recycleElement(ElementBase* element);

    // z-order of the obstacles of arena row r; a fighter standing in
    // [60r - 30, 60r + 30) gets the same one and is drawn after them.
    static int depthOfRow(int row) { return ARENA_ROWS - 1 - row; }
    static int depthForY(float y) { return depthOfRow(static_cast<int>((y + 30) / CELL_SIZE)); }
    // The obstacle batch of arena row r (z-order 47 - r).
    engine::SpriteBatch* obstacleBatch(int row) const { return obstacleBatches[row]; }

    // --- world state -------------------------------------------------------
    std::string stateName = "pause";
    bool ready = false;
    std::map<std::string, StateFunc> stateFuncs;

    int32_t stageData[ARENA_ROWS][ARENA_COLS] = {};  // file row order: row 0 is the top
    CellGrid<ElementBase*> cellItems{};              // arena row order: row 0 is the bottom

    Player* hero = nullptr;
    PlayerBase* fighters[FIGHTER_COUNT] = {};
    PlayerBase* leader = nullptr;

    engine::SpriteBatch* itemBatch = nullptr;

    std::vector<ElementBase*> flyingElements;
    CellGrid<std::vector<ElementBase*>> cellBuckets;  // flyingElements by cell, rebuilt each frame
    std::vector<ElementBase*> droppedGems;
    CellGrid<std::vector<ElementBase*>> pickupCells;  // maintained by the pickups themselves
    std::vector<ElementBase*> attracted;
    std::vector<ElementBase*> stageProps;

    std::map<int, std::vector<std::unique_ptr<BuffBase>>> buffPool;  // idle buffs by number
    std::map<int, std::vector<ElementBase*>> elementPool;

    engine::Vec2 padDir;
    int32_t attackReq = 0;
    int32_t skill1Req = 0;
    int32_t skill2Req = 0;
    int32_t skill3Req = 0;
    float remainTime = MATCH_SECONDS;
    bool firstBlood = false;

private:
    void addCorners();
    void addBorders();
    void addGround();
    void addObstacleBatches();
    void addMushrooms();
    void placeStageItems();
    void addFighters();
    // The bus events the arena listens to, each with its slot and handler; read
    // by both addListeners() and removeListeners().
    struct ListenerSlot {
        int id;
        Listener** slot;
        void (GameLayer::*handler)(EventArgs*);
    };
    std::array<ListenerSlot, 6> listenerSlots();
    void addListeners();
    void removeListeners();
    void stepFighters(float dt);
    void stepElements(float dt);

    GameLayer() = default;

    std::array<engine::SpriteBatch*, ARENA_ROWS> obstacleBatches{};
    // Floor pieces cut from the terrain sheet, drawn just above the item batch.
    engine::SpriteBatch* terrainBatch = nullptr;
    // Elements made by prodeceElement that no node holds (plain fallbacks);
    // retained here so that they outlive the frame's release-pool drain.
    std::vector<ElementBase*> looseElements;
    // The cellBuckets entries filed this frame, emptied at the next rebuild.
    std::vector<std::vector<ElementBase*>*> filedBuckets;

    Listener* moveDirListener = nullptr;
    Listener* moveStopListener = nullptr;
    Listener* attackListener = nullptr;
    Listener* skill1Listener = nullptr;
    Listener* skill2Listener = nullptr;
    Listener* skill3Listener = nullptr;
};
