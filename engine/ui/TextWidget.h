#pragma once

#include <string>

#include "engine/render/TextRasterizer.h"
#include "engine/ui/Widget.h"

namespace engine {

class TextLabel;

// A text of the layout (UTF-8, system font). Without a fixed size the
// content size follows the text; with one (setFixedSize) the text is laid
// out in that box with the alignments. The colour tints the text. Anchor
// (0.5, 0.5).
class TextWidget : public Widget {
public:
    static TextWidget* create();
    static TextWidget* create(const std::string& text, const std::string& fontName = "Arial",
                              float fontSize = 20);

    void setText(const std::string& text);
    const std::string& getText() const;
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    // Size() returns to the text's own size.
    void setFixedSize(Size size);
    Size getFixedSize() const { return fixed_; }
    void setAlignment(TextHAlign h, TextVAlign v);

    void setColor(Color3B color) override;
    TextLabel* getLabel() const { return label_; }

protected:
    TextWidget();
    bool init() override;
    Widget* cloneEmpty() const override { return create(); }
    void copyFrom(const Widget& other) override;

private:
    void fit();

    TextLabel* label_ = nullptr;  // a child node, not a widget
    Size fixed_;
};

}  // namespace engine
