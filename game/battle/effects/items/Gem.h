#pragma once

#include "game/battle/effects/items/MushRoom.h"

// A large growth pickup dropped by a dying fighter. It falls in a small arc for
// 0.8 s (held inside the arena), then lies in the arena's pickupCells until a
// fighter attracts it; eaten, the arena ends it and recycles it into pool 18.
class Gem : public MushRoom {
public:
    static Gem* create();

    bool init() override;
    // Restarts a pooled gem: falling, unattracted, value 0, a fresh arc; shown.
    void start() override;
    void end() override;
    int step(float dt) override;

    // The growth value; also sets the size (0.3 for 0 up to 0.75 for 500).
    void setConCnt(int n);
    int getConCnt() const { return conCnt; }
    // -1 falls to the left, 1 to the right.
    void setDirSign(int sign) { dirSign = sign < 0 ? -1 : 1; }
    bool isFalling() const { return falling; }

protected:
    friend class ElementBase;
    Gem() = default;

private:
    void restartFields();
    void fall(float dt);

    bool falling = true;
    int conCnt = 0;
    int dirSign = 1;
    float elapsed = 0;
    float vSpeed = 0;
    float hSpeed = 0;
};
