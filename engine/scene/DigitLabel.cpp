/*
 * Draws a string as a row of equally sized quads cut from one retained atlas texture. The cell
 * size set in create() drives both the content size and the lookup in cellFor(), which draw()
 * calls per character.
 */
#include "engine/scene/DigitLabel.h"

#include "engine/assets/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

DigitLabel::DigitLabel() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

DigitLabel::~DigitLabel() {
    if (atlas_) atlas_->release();
}

DigitLabel* DigitLabel::create(const std::string& text, const std::string& atlasFile, int cellWidth,
                               int cellHeight, char startChar) {
    auto* label = new DigitLabel();
    label->atlas_ = TextureCache::instance().addImage(atlasFile);
    label->atlas_->retain();
    // At least 1, because cellFor() divides by both cell sizes. They must be set before
    // setString(), which computes the content size from them.
    label->cellWidth_ = cellWidth > 0 ? cellWidth : 1;
    label->cellHeight_ = cellHeight > 0 ? cellHeight : 1;
    label->startChar_ = static_cast<unsigned char>(startChar);
    label->setString(text);
    label->autorelease();
    return label;
}

void DigitLabel::setString(const std::string& text) {
    text_ = text;
    setContentSize(Size(float(cellWidth_ * int(text_.size())), float(cellHeight_)));
}

bool DigitLabel::cellFor(char c, Rect& cell) const {
    // With 16 x 16 cells in an 80 x 32 atlas starting at '0', '7' has index 7; five columns put it
    // in column 2, row 1, at (32, 16).
    int index = int(static_cast<unsigned char>(c)) - int(startChar_);
    int columns = atlas_->pixelsWide() / cellWidth_;
    int rows = atlas_->pixelsHigh() / cellHeight_;
    if (index < 0 || columns == 0 || index >= columns * rows) return false;
    cell = Rect(float((index % columns) * cellWidth_), float((index / columns) * cellHeight_),
                float(cellWidth_), float(cellHeight_));
    return true;
}

void DigitLabel::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    if (atlas_->empty()) return;
    Color4B color = drawColor(opacity);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        Rect cell;
        if (!cellFor(text_[i], cell)) continue;
        // The place comes from the index in the text, so a skipped character leaves a gap.
        Rect local(float(int(i) * cellWidth_), 0, float(cellWidth_), float(cellHeight_));
        addQuad(list, transform, local, atlas_, cell, false, false, color);
    }
}

}  // namespace engine
