#pragma once

#include <functional>

#include "engine/director/TouchHandler.h"
#include "engine/scene/Node.h"

namespace engine {

class NineSliceSprite;
class TextLabel;

// A button on a nine-slice background. While running (and enabled) it takes
// the single touch at its own priority when the touch starts inside it, and
// swallows it; it fires its handler when the touch is released inside, so a
// press that slides off and is released elsewhere does nothing. Content size
// = preferred size; the background fills it. Anchor defaults to the centre.
class ControlButton : public Node, public TouchHandler {
public:
    using Handler = std::function<void(ControlButton* sender)>;
    static constexpr int DEFAULT_TOUCH_PRIORITY = -128;
    static constexpr float ZOOM_ON_PRESS = 1.1f;

    static ControlButton* create(NineSliceSprite* background);
    // A title centred on the background.
    static ControlButton* create(TextLabel* title, NineSliceSprite* background);
    ~ControlButton() override;

    void setOnTouchUpInside(Handler handler) { onUpInside_ = std::move(handler); }
    void setPreferredSize(Size size);
    Size getPreferredSize() const { return getContentSize(); }
    // Replaces the background (the old one is removed with its children).
    void setBackgroundSprite(NineSliceSprite* background);
    NineSliceSprite* getBackgroundSprite() const { return background_; }
    TextLabel* getTitleLabel() const { return title_; }

    // Takes effect at once when registered.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return priority_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isHighlighted() const { return highlighted_; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    ControlButton();

private:
    bool isTouchInside(const Touch* touch) const;
    bool isShownOnScreen() const;
    void setHighlighted(bool on);
    void layout();
    void registerTouch();
    void unregisterTouch();

    NineSliceSprite* background_ = nullptr;  // child
    TextLabel* title_ = nullptr;             // child
    Handler onUpInside_;
    int priority_ = DEFAULT_TOUCH_PRIORITY;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool registered_ = false;
};

}  // namespace engine
