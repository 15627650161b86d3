#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Text drawn from a character atlas: an image cut into cells of a fixed size,
// row by row, the first cell holding `startChar` and each next cell the next
// character code. Characters outside the atlas take their cell's width but
// draw nothing. Anchor point defaults to the centre.
class DigitLabel : public Node {
public:
    static DigitLabel* create(const std::string& text, const std::string& atlasFile, int cellWidth,
                              int cellHeight, char startChar);
    ~DigitLabel() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture* getTexture() const { return atlas_; }

    // The atlas cell of character `c` in image pixels; false if it has none.
    bool cellFor(char c, Rect& cell) const;

    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    DigitLabel();

private:
    std::string text_;
    Texture* atlas_ = nullptr;  // retained
    int cellWidth_ = 0, cellHeight_ = 0;
    unsigned char startChar_ = 0;
};

}  // namespace engine
