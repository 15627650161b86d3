#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class ControlButton;
}

// The quit confirmation behind the settings button. Cancel closes it; confirm
// leaves the match for the lobby without a reward. The match goes on behind it.
class OverPanel : public engine::Layer {
public:
    static OverPanel* create();

    void onCancel(engine::ControlButton* sender);
    void onConfirm(engine::ControlButton* sender);

    engine::ControlButton* getCancelButton() const { return cancelButton; }
    engine::ControlButton* getConfirmButton() const { return confirmButton; }

protected:
    OverPanel() = default;
    bool init() override;

private:
    engine::ControlButton* cancelButton = nullptr;
    engine::ControlButton* confirmButton = nullptr;
    bool leaving = false;  // a confirm started the fade; later taps do nothing
};
