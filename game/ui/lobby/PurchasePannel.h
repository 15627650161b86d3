#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class ControlButton;
}

// The diamond shop: four packs, each with its buy button. Buying shows the
// busy overlay and asks the host to start the purchase; the host's answer
// removes the overlay and leads to the award dialog.
class PurchasePannel : public engine::Layer {
public:
    static constexpr int Z_ORDER = 7;  // under the tips
    static constexpr int BUTTON_PRIORITY = -21;

    static PurchasePannel* create();
    void purchase(engine::ControlButton* button);
    void closePannel();
    // The back key (Esc on the desktop) closes the shop.
    void onKeyBack() override { closePannel(); }
    // Asks the host to start buying pack 0..3; false when the host cannot.
    static bool call_java_test(int pack);

    engine::ControlButton* getBuyButton(int pack) const { return buy_[pack]; }
    engine::ControlButton* getCloseButton() const { return close_; }

protected:
    PurchasePannel() = default;
    bool init() override;

private:
    engine::ControlButton* buy_[4] = {};
    engine::ControlButton* close_ = nullptr;
};
