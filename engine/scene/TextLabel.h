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
};

}  // namespace engine
