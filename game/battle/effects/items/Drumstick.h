#pragma once

#include "game/battle/effects/items/ElementBase.h"

class PlayerBase;

// A prop lying on the map: the "daoju.png" base stays drawn while a floating
// icon above it shows the prop on offer. Hammer and Bomb differ only in type
// and icon. The icon joins the element's parent when the element is placed.
class Drumstick : public ElementBase {
public:
    static Drumstick* create();
    ~Drumstick() override;

    bool init() override;
    // Also adds the icon to the element's parent and starts its bobbing.
    void setIndex(int col, int row) override;
    // Shows the icon at the element's position, bobbing 8 pixels for ever.
    void resetUper();
    // Taken: 20 s later the icon shows again. Attracted: the icon flies 25
    // pixels a frame to the fighter; 1 in the frame it reaches the body.
    int step(float dt) override;
    bool isCanBeAttract() const { return available && !attractedBy; }
    // Remembers the fighter and stops the icon's bobbing.
    void onAttract(PlayerBase* fighter);

    engine::Sprite* getIcon() const { return icon; }
    bool isAvailable() const { return available; }
    PlayerBase* getAttractedBy() const { return attractedBy; }

protected:
    friend class ElementBase;
    Drumstick() = default;
    bool initProp(int typeNumber, const char* iconFrame);

    engine::Sprite* icon = nullptr;  // retained
    PlayerBase* attractedBy = nullptr;
    bool available = true;
    float respawnTimer = 0;
};
