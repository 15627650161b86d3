/*
 * Keeps the active renderer as a bare pointer, null until set; nothing here deletes it.
 */
#include "engine/render/Renderer.h"

namespace engine {

namespace {
Renderer*& slot() {
    static Renderer* r = nullptr;
    return r;
}
}  // namespace

Renderer* activeRenderer() {
    return slot();
}
void setActiveRenderer(Renderer* renderer) {
    slot() = renderer;
}

}  // namespace engine
