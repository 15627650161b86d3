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

    engine::Sprite* getIcon() const { return icon; }
    bool isAvailable() const { return available; }

protected:
    friend class ElementBase;
    Drumstick() = default;
    bool initProp(int typeNumber, const char* iconFrame);

    engine::Sprite* icon = nullptr;  // retained
    PlayerBase* attractedBy = nullptr;
    bool available = true;
    float respawnTimer = 0;
};
