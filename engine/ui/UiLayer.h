#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {

class ScrollWidget;
class Widget;

// The layer that holds UI layouts and gives their widgets the touch.
//
// Touch is enabled from the start (priority 0, settable with
// setTouchPriority). A touch that begins on a widget with touch enabled,
// shown on screen and not clipped away by a scroll view is claimed and
// swallowed; other touches pass on to lower priorities. The pressed widget
// is the topmost under the touch. Moving the touch drags the nearest scroll
// view around the pressed widget; once it has moved the container
// ScrollWidget::CANCEL_DISTANCE points the press is cancelled. A press that
// ends inside its widget runs the widget's touch-end handler.
class UiLayer : public Layer {
public:
    static UiLayer* create();
    ~UiLayer() override;

    // Adds a layout root (or any widget) to the layer.
    void addWidget(Widget* widget);
    // Reads a layout file (LayoutReader) and adds its root; null, with the
    // reader's log line, when the file cannot be read.
    Widget* addLayoutFile(const std::string& path);
    // The first widget of that name anywhere in the layer; null if none.
    Widget* getWidgetByName(const std::string& name) const;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    UiLayer();

private:
    Widget* widgetAt(Node* node, Vec2 point) const;
    void endPress();

    Widget* pressed_ = nullptr;  // retained during a press
    ScrollWidget* scroll_ = nullptr;
    float dragged_ = 0;
    bool cancelled_ = false;
};

}  // namespace engine
