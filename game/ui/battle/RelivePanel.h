#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class ControlButton;
}

// Offered when the hero has died; its button revives the hero. Modal (a mask
// takes the touches meant for the screen), but the match goes on behind it.
class RelivePanel : public engine::Layer {
public:
    static RelivePanel* create();

    void onRelive(engine::ControlButton* sender);
    engine::ControlButton* getReliveButton() const { return reliveButton; }

protected:
    RelivePanel() = default;
    bool init() override;

private:
    engine::ControlButton* reliveButton = nullptr;
};
