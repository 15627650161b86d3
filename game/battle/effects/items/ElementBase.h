#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "game/battle/effects/items/ElementType.h"

class EventArgs;
class PlayerBase;

// Anything on the arena floor that is not a fighter: obstacles, props,
// pickups and moving weapons. Lives in the arena's 60-pixel grid.
//
// Contract for subclasses: init() sets the type number and the look and
// returns false only when the element cannot exist. step() is called once per
// frame by whichever arena list holds the element; its non-zero result means
// "finished with" for that list (see GameLayer::runNormalFunc). end() is
// called before a pooled element is recycled and must hide it.
class ElementBase : public engine::Sprite {
public:
    static ElementBase* create();

    bool init() override;
    virtual int step(float dt);
    // Puts the element at the centre of cell (col, row).
    virtual void setIndex(int col, int row);
    // (int(x / 60), int(y / 60)) of the position: column, row.
    virtual engine::Vec2 getIndex() const;
    // Elements take no commands; always 0.
    virtual int control(int command, EventArgs* args);
    virtual void start();
    virtual void end();

    int getType() const { return type; }
    int getSerial() const { return serial; }
    void setSerial(int n) { serial = n; }

protected:
    ElementBase() = default;

    // create() for every element class: allocate, init, autorelease; null
    // (and nothing left behind) when init fails.
    template <class T>
    static T* createElement() {
        return initOrDiscard(new T());
    }

    // A 60 x 60 piece of the terrain sheet: the look of the inert decorations.
    void showTerrain(float left);
    // One frame of a pickup flying to a fighter: `pixels` along the normalised
    // offset. True when the fighter's body rectangle holds the new position.
    static bool flyTowards(engine::Node* node, const PlayerBase* fighter, float pixels);

    int type = ELEM_NONE;
    int serial = 0;
};
