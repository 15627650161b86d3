#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class DrawList;
class Texture;

// A drawing backend. The director hands it one draw list per presented frame;
// design coordinates are mapped to the output with the exact-fit rule
// (each axis scaled on its own).
class Renderer {
public:
    virtual ~Renderer() = default;

    // Pixel size of the output (window drawable, offscreen surface).
    virtual Size outputSize() const = 0;
    virtual void draw(const DrawList& list, Size designSize, Color4B clear) = 0;
    virtual void present() = 0;
    // Draws `list` (design coordinates 0..size) into `target`'s pixels, stored
    // with the first row at the bottom of the image. False when unsupported.
    virtual bool renderToTexture(const DrawList& list, Size size, Texture* target) = 0;
    // Writes the last drawn frame as PNG. False when unsupported or on error.
    virtual bool savePng(const std::string& path) = 0;
};

// The active renderer; nullptr means no drawing (pure simulation).
Renderer* activeRenderer();
void setActiveRenderer(Renderer* renderer);

}  // namespace engine
