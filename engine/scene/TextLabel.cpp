#include "engine/scene/TextLabel.h"

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

TextLabel::TextLabel() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

TextLabel::~TextLabel() {
    if (texture_) texture_->release();
}

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                             Size dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    auto* label = new TextLabel();
    label->text_ = text;
    label->style_ = TextStyle{fontName, fontSize, dimensions, hAlign, vAlign};
    label->rebuild();
    label->autorelease();
    return label;
}

void TextLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rebuild();
}

void TextLabel::setFontName(const std::string& fontName) {
    style_.fontName = fontName;
    rebuild();
}

void TextLabel::setFontSize(float size) {
    style_.fontSize = size;
    rebuild();
}

void TextLabel::setDimensions(Size dimensions) {
    style_.dimensions = dimensions;
    rebuild();
}

void TextLabel::setHorizontalAlignment(TextHAlign align) {
    style_.hAlign = align;
    rebuild();
}

void TextLabel::setVerticalAlignment(TextVAlign align) {
    style_.vAlign = align;
    rebuild();
}

void TextLabel::rebuild() {
    Image pixels = TextRasterizer::instance().render(text_, style_);
    if (texture_) texture_->release();
    texture_ = nullptr;
    if (!pixels.empty()) {
        texture_ = Texture::createWithImage("label:" + text_, std::move(pixels));
        texture_->retain();
        setContentSize(texture_->contentSize());
    } else {
        setContentSize(style_.dimensions);
    }
}

void TextLabel::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    if (!texture_) return;
    Size size = texture_->contentSize();
    addQuad(list, transform, Rect(0, 0, size.width, size.height), texture_,
            Rect(0, 0, size.width, size.height), false, false, drawColor(opacity));
}

}  // namespace engine
