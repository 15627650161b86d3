#pragma once

#include "engine/scene/Layer.h"

// Shows the diamonds just credited; a touch anywhere closes it. Its mask takes
// the touch before any other dialog's buttons, so nothing behind it reacts.
class AwardPannel : public engine::Layer {
public:
    static constexpr int Z_ORDER = 8;  // over the shop, under the tips
    // Below the shop's buttons (-21), so a tap meant to close cannot buy.
    static constexpr int MASK_PRIORITY = -22;

    // kind is not used (the lobby passes 1).
    static AwardPannel* create(int kind, int amount);
    void closePannel();
    // The back key (Esc on the desktop) closes it, as a touch would.
    void onKeyBack() override { closePannel(); }

    int getAmount() const { return amount_; }

protected:
    AwardPannel() = default;
    bool build(int amount);

private:
    int amount_ = 0;
};
