#pragma once

#include <string>

#include "engine/ui/UiImage.h"
#include "engine/ui/Widget.h"

namespace engine {

// A picture. loadTexture() sets the content size to the picture's size; a
// different content size set afterwards stretches the picture. Anchor (0.5, 0.5).
class ImageWidget : public Widget {
public:
    static ImageWidget* create();
    static ImageWidget* create(const std::string& image);

    void loadTexture(const std::string& image);
    const std::string& getImageName() const { return image_.name(); }

    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    ImageWidget();
    Widget* cloneEmpty() const override { return create(); }
    void copyFrom(const Widget& other) override;

private:
    UiImage image_;
};

}  // namespace engine
