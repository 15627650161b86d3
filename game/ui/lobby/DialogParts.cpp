/*
 * Makes the masks, buttons and digit labels for dialogs. addMask and addButton differ in how they
 * choose size and position, and share one helper for the control itself. Both return null and add
 * nothing to the parent if the control cannot be made, so callers should check the result.
 */
#include "game/ui/lobby/DialogParts.h"

#include "engine/assets/TextureCache.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/DigitLabel.h"
#include "engine/scene/NineSliceSprite.h"

namespace {

// Gives back a control without a parent; the caller places and adds it. The priority decides its
// turn among touch receivers.
engine::ControlButton* button(const std::string& image, engine::Size size, int priority,
                              DialogParts::Action onTap) {
    engine::NineSliceSprite* face = engine::NineSliceSprite::create(image);
    engine::ControlButton* made = face ? engine::ControlButton::create(face) : nullptr;
    if (!made) return nullptr;
    made->setPreferredSize(size);
    made->setTouchPriority(priority);
    // The control keeps its own copy of the action, so whatever that action captures must outlive
    // the button. An empty action is skipped, since calling an empty std::function throws.
    made->setOnTouchUpInside([onTap](engine::ControlButton*) {
        if (onTap) onTap();
    });
    return made;
}

}  // namespace

engine::ControlButton* DialogParts::addMask(engine::Node* parent, int priority, Action onTap) {
    engine::Size size = engine::Director::instance().getVisibleSize();
    engine::ControlButton* mask = button("mask.png", size, priority, std::move(onTap));
    if (!mask) return nullptr;
    mask->setPosition(size.width / 2, size.height / 2);
    parent->addChild(mask);
    return mask;
}

engine::ControlButton* DialogParts::addButton(engine::Node* parent, const std::string& image,
                                              engine::Vec2 position, int priority, Action onTap) {
    engine::Texture* texture = engine::TextureCache::instance().addImage(image);
    // Uses the image's own size, or 80 x 40 when no texture is returned.
    engine::Size size = texture ? texture->contentSize() : engine::Size(80, 40);
    engine::ControlButton* made = button(image, size, priority, std::move(onTap));
    if (!made) return nullptr;
    made->setPosition(position);
    parent->addChild(made);
    return made;
}

engine::DigitLabel* DialogParts::digits(const std::string& text) {
    // Cells follow character codes from '/', so '0' is the second cell and '9' the eleventh.
    return engine::DigitLabel::create(text, "shuzi.png", 22, 40, '/');
}
