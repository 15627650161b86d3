/*
 * Draws one of two pictures, chosen at draw time from the pressed state, and keeps an optional
 * title label centred over it. The label is a child node made by the first setTitle() and reused
 * after that. A change of size or title ends in placeTitle(), so the label stays in the middle.
 */
#include "engine/ui/ButtonWidget.h"

#include "engine/scene/TextLabel.h"

namespace engine {

ButtonWidget::ButtonWidget() {
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
}

ButtonWidget* ButtonWidget::create() {
    return initOrDiscard(new ButtonWidget());
}

ButtonWidget* ButtonWidget::create(const std::string& normal, const std::string& pressed) {
    ButtonWidget* b = create();
    b->loadTextureNormal(normal);
    if (!pressed.empty()) b->loadTexturePressed(pressed);
    return b;
}

void ButtonWidget::loadTextureNormal(const std::string& image) {
    normal_.load(image);
    // Goes through this class's override, so an existing title is centred again for the new
    // picture.
    setContentSize(normal_.size());
}

void ButtonWidget::setTitle(const std::string& text, const std::string& fontName, float fontSize,
                            Color3B color) {
    if (!title_) {
        title_ = TextLabel::create(text, fontName, fontSize);
        addChild(title_, 1);
    } else {
        title_->setString(text);
        title_->setFontName(fontName);
        title_->setFontSize(fontSize);
    }
    title_->setColor(color);
    placeTitle();
}

const std::string& ButtonWidget::getTitleText() const {
    // Static, so the returned reference stays valid when there is no title.
    static const std::string none;
    return title_ ? title_->getString() : none;
}

void ButtonWidget::setContentSize(Size size) {
    Widget::setContentSize(size);
    placeTitle();
}

void ButtonWidget::placeTitle() {
    // A 100 by 40 button puts its title at (50, 20).
    Size size = getContentSize();
    if (title_) title_->setPosition(size.width / 2, size.height / 2);
}

void ButtonWidget::copyFrom(const Widget& other) {
    if (auto* b = dynamic_cast<const ButtonWidget*>(&other)) {
        // Copies the pictures directly rather than through loadTextureNormal(), which would also
        // set the content size to the picture's own.
        normal_ = b->normal_;
        pressedImage_ = b->pressedImage_;
        if (b->title_)
            setTitle(b->title_->getString(), b->title_->getFontName(), b->title_->getFontSize(),
                     b->title_->getColor());
    }
    Widget::copyFrom(other);
}

void ButtonWidget::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    Size size = getContentSize();
    const UiImage& shown = isPressed() && !pressedImage_.empty() ? pressedImage_ : normal_;
    shown.draw(list, transform, Rect(0, 0, size.width, size.height), drawColor(opacity));
}

}  // namespace engine
