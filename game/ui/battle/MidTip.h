#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}
class EventArgs;
class Listener;

// The transient message in the middle of the screen: each EVT_MID_TIP shows
// its "tip" on a dark strip sized to the text, fades in, stays, fades out and
// goes. Tips do not wait for each other; quick ones overlap.
class MidTip : public engine::Layer {
public:
    static constexpr float FADE_IN_SECONDS = 0.75f;
    static constexpr float STAY_SECONDS = 2.5f;
    static constexpr float FADE_OUT_SECONDS = 0.75f;

    static MidTip* create();
    ~MidTip() override;

    void onEnter() override;
    void onExit() override;
    void midTipEvt(EventArgs* args);

    engine::Sprite* getTipHolder() const { return tipHolder; }

protected:
    MidTip() = default;
    bool init() override;

private:
    void removeListener();

    engine::Sprite* tipHolder = nullptr;
    Listener* midTipListener = nullptr;
};
