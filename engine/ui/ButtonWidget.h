#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Widget.h"

namespace engine {

class TextLabel;

// A pressable picture with an optional title. Touch is enabled from the
// start; while pressed it shows its pressed picture (the normal one when it
// has none). loadTextureNormal() sets the content size to the picture's
// size. Anchor (0.5, 0.5).
class ButtonWidget : public Widget {
public:
    static ButtonWidget* create();
    static ButtonWidget* create(const std::string& normal, const std::string& pressed = "");

    void loadTextureNormal(const std::string& image);
    void loadTexturePressed(const std::string& image) { pressedImage_.load(image); }
    const std::string& getNormalImage() const { return normal_.name(); }
    const std::string& getPressedImage() const { return pressedImage_.name(); }

    // The title: centred, in `fontName` at `fontSize`, tinted `color`.
    void setTitle(const std::string& text, const std::string& fontName = "Arial",
                  float fontSize = 20, Color3B color = Color3B::white());
    const std::string& getTitleText() const;
    TextLabel* getTitleLabel() const { return title_; }

    void setContentSize(Size size) override;
    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    ButtonWidget();
    Widget* cloneEmpty() const override { return create(); }
    void copyFrom(const Widget& other) override;

private:
    void placeTitle();

    UiImage normal_;
    UiImage pressedImage_;
    TextLabel* title_ = nullptr;  // a child node, not a widget
};

}  // namespace engine
