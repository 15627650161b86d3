#include "engine/scene/TextLabel.h"

#include <algorithm>
#include <cmath>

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

Color3B TextLabel::outlineFor(Color3B text) {
    constexpr Color3B INK{16, 18, 36};
    auto linear = [](uint8_t v) {
        double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](Color3B c) {
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    double l = luminance(text);
    // Contrast ratios against the ink and against white.
    double onInk = (l + 0.05) / (luminance(INK) + 0.05);
    double onWhite = 1.05 / (l + 0.05);
    return onInk >= onWhite ? INK : Color3B::white();
}

void TextLabel::setOutline(Color3B color, float width) {
    outlineColor_ = color;
    outlineWidth_ = std::max(0.0f, width);
}

void TextLabel::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    if (!texture_) return;
    Size size = texture_->contentSize();
    Rect whole(0, 0, size.width, size.height);
    if (outlineWidth_ > 0) {
        // Whole-unit offsets within a disc of the width and a half: 8 copies
        // for 1, 12 for 1.5, 20 for 2.
        const int reach = int(std::ceil(outlineWidth_));
        const float limit = (outlineWidth_ + 0.5f) * (outlineWidth_ + 0.5f);
        const Color4B ring{outlineColor_.r, outlineColor_.g, outlineColor_.b, opacity};
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                if ((dx == 0 && dy == 0) || float(dx * dx + dy * dy) > limit) continue;
                addQuad(list, transform, Rect(float(dx), float(dy), size.width, size.height),
                        texture_, whole, false, false, ring);
            }
    }
    addQuad(list, transform, whole, texture_, whole, false, false, drawColor(opacity));
}

}  // namespace engine
