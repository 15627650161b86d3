#pragma once

#include "engine/render/Renderer.h"

// Stands between the Director and the real backend so the host can run
// several game frames per presented one (catch-up, --speed, screenshots):
// while closed, frames are not drawn or presented, but render targets still
// draw and screenshots still save.
class PresentGate : public engine::Renderer {
public:
    explicit PresentGate(engine::Renderer& backend) : backend_(backend) {}

    void setOpen(bool open) { open_ = open; }

    engine::Size outputSize() const override { return backend_.outputSize(); }
    void draw(const engine::DrawList& list, engine::Size designSize,
              engine::Color4B clear) override {
        if (open_) backend_.draw(list, designSize, clear);
    }
    void present() override {
        if (open_) backend_.present();
    }
    bool renderToTexture(const engine::DrawList& list, engine::Size size,
                         engine::Texture* target) override {
        return backend_.renderToTexture(list, size, target);
    }
    bool savePng(const std::string& path) override { return backend_.savePng(path); }

private:
    engine::Renderer& backend_;
    bool open_ = true;
};
