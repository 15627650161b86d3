#pragma once

#include <string>

#include "engine/render/TextRasterizer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// A line (or block) of text in a system font. The text is rasterised when it
// or its style changes, so the content size is right as soon as a setter
// returns (callers size render targets from it). The node colour tints the
// white glyphs. Anchor point defaults to the centre.
class TextLabel : public Node {
public:
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                             Size dimensions = Size(), TextHAlign hAlign = TextHAlign::Left,
                             TextVAlign vAlign = TextVAlign::Top);
    ~TextLabel() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return style_.fontName; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return style_.dimensions; }
    void setHorizontalAlignment(TextHAlign align);
    TextHAlign getHorizontalAlignment() const { return style_.hAlign; }
    void setVerticalAlignment(TextVAlign align);
    TextVAlign getVerticalAlignment() const { return style_.vAlign; }

    // A ring of `width` design units (0 = none) in `color` around the glyphs,
    // drawn under them from copies of the glyph image: the text then reads on
    // any background. It keeps the label's opacity and ignores its colour.
    void setOutline(Color3B color, float width);
    Color3B getOutlineColor() const { return outlineColor_; }
    // The outline that sets `text` apart best: a dark ink for light and
    // middle colours, white for dark ones (by relative luminance).
    static Color3B outlineFor(Color3B text);
    float getOutlineWidth() const { return outlineWidth_; }

    // The rasterised text; null while the text is empty.
    Texture* getTexture() const { return texture_; }

    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    TextLabel();

private:
    void rebuild();

    std::string text_;
    TextStyle style_;
    Texture* texture_ = nullptr;  // retained
    Color3B outlineColor_;
    float outlineWidth_ = 0;
};

}  // namespace engine
