#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Widget.h"

namespace engine {

// A rectangle of the layout that groups widgets; it may fill itself with a
// colour and, over it, a picture stretched to its size. Anchor (0, 0).
class PanelWidget : public Widget {
public:
    static PanelWidget* create();

    void setBackgroundColor(Color4B color) { background_ = color; }
    Color4B getBackgroundColor() const { return background_; }
    void setBackgroundImage(const std::string& name) { image_.load(name); }
    const std::string& getBackgroundImage() const { return image_.name(); }

    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    PanelWidget() = default;
    Widget* cloneEmpty() const override { return create(); }
    void copyFrom(const Widget& other) override;

private:
    Color4B background_{0, 0, 0, 0};  // alpha 0: no fill
    UiImage image_;
};

}  // namespace engine
