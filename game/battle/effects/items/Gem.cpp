/*
 * Drops a growth pickup in an arc, then lets it lie until a fighter draws it in. start() resets a
 * pooled gem, so setConCnt() and setDirSign() must come after it. step() moves the gem while it
 * falls, waits once it has landed, and flies it to the fighter named by onAttract(), which is fed
 * the stored value.
 */
#include "game/battle/effects/items/Gem.h"

#include <algorithm>
#include <cstdlib>

#include "game/battle/arena/GameLayer.h"

namespace {
constexpr float FALL_SECONDS = 0.8f;
constexpr float GRAVITY = 0.5f;
constexpr float FLIGHT_PIXELS = 28;
constexpr float MAX_X = ARENA_WIDTH - 1;   // 3839
constexpr float MAX_Y = ARENA_HEIGHT - 1;  // 2879
}  // namespace

Gem* Gem::create() {
    return createElement<Gem>();
}

bool Gem::init() {
    type = ELEM_GEM;
    setSpriteFrame("big_tili.png");
    // MushRoom::init() is not called, so the gem is not filed in pickupCells before it lands.
    restartFields();
    setVisible(false);
    return true;
}

void Gem::restartFields() {
    falling = true;
    attractedBy = nullptr;
    elapsed = 0;
    conCnt = 0;
    dirSign = 1;
    vSpeed = float(3 + lrand48() % 6);
    hSpeed = float(1 + lrand48() % 2);
}

void Gem::start() {
    restartFields();
    setVisible(true);
}

void Gem::end() {
    setVisible(false);
}

void Gem::setConCnt(int n) {
    conCnt = n;
    float share = float(500 - n) / 500.0f;
    // For 250 the share is 0.5 and the scale 0.5 * 0.45 + 0.3 = 0.525.
    setScale(float((1.0 - double(share)) * 0.45 + 0.3));
}

int Gem::step(float dt) {
    if (falling) {
        fall(dt);
        return 0;
    }
    if (!attractedBy) return 0;
    if (!flyTowards(this, attractedBy, FLIGHT_PIXELS)) return 0;
    feed(attractedBy, conCnt);
    return 1;
}

// The last falling frame still moves; the gem is filed in the cell it lies in
// after that move, so the attraction scan finds it where it is drawn.
void Gem::fall(float dt) {
    elapsed += dt;
    bool landing = elapsed >= FALL_SECONDS;
    engine::Vec2 p = getPosition();
    // The limits keep the cell lookup below in range: 3839 / 60 is column 63 and 2879 / 60 is row
    // 47.
    p.x = std::clamp(p.x + float(dirSign) * hSpeed, 0.0f, MAX_X);
    p.y = std::clamp(p.y + vSpeed, 0.0f, MAX_Y);
    vSpeed -= GRAVITY;
    setPosition(p);
    if (!landing) return;
    falling = false;
    if (GameLayer* arena = GameLayer::_instance)
        arena->pickupCells[int(p.y / CELL_SIZE)][int(p.x / CELL_SIZE)].push_back(this);
}
