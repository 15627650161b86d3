#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class DrawList;
class Texture;

// The picture of a widget, found by name: a sprite frame of the sprite-frame
// cache when one has that name, otherwise an image file through the texture
// cache. A name that is neither shows nothing (the caches log it once).
class UiImage {
public:
    UiImage() = default;
    UiImage(const UiImage& other);
    UiImage& operator=(const UiImage& other);
    ~UiImage();

    void load(const std::string& name);
    void clear() { load(""); }
    const std::string& name() const { return name_; }
    bool empty() const;
    // The picture's own size in points (0 x 0 when empty).
    Size size() const { return rect_.size; }

    // One quad covering `local` (node space), tinted with `color`.
    void draw(DrawList& list, const Affine& transform, const Rect& local, Color4B color) const;

private:
    std::string name_;
    Texture* texture_ = nullptr;  // retained
    Rect rect_;
};

}  // namespace engine
