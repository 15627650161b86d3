#include "engine/ui/TextWidget.h"

#include "engine/scene/TextLabel.h"

namespace engine {

TextWidget::TextWidget() {
    setAnchorPoint({0.5f, 0.5f});
}

bool TextWidget::init() {
    label_ = TextLabel::create("", "Arial", 20);
    addChild(label_);
    return true;
}

TextWidget* TextWidget::create() {
    return initOrDiscard(new TextWidget());
}

TextWidget* TextWidget::create(const std::string& text, const std::string& fontName,
                               float fontSize) {
    TextWidget* w = create();
    // The font goes straight to the label so that fit() runs once, in setText(), with everything
    // set.
    w->label_->setFontName(fontName);
    w->label_->setFontSize(fontSize);
    w->setText(text);
    return w;
}

void TextWidget::setText(const std::string& text) {
    label_->setString(text);
    fit();
}

const std::string& TextWidget::getText() const {
    return label_->getString();
}

void TextWidget::setFontName(const std::string& fontName) {
    label_->setFontName(fontName);
    fit();
}

const std::string& TextWidget::getFontName() const {
    return label_->getFontName();
}

void TextWidget::setFontSize(float size) {
    label_->setFontSize(size);
    fit();
}

float TextWidget::getFontSize() const {
    return label_->getFontSize();
}

void TextWidget::setFixedSize(Size size) {
    fixed_ = size;
    label_->setDimensions(size);
    fit();
}

void TextWidget::setAlignment(TextHAlign h, TextVAlign v) {
    label_->setHorizontalAlignment(h);
    label_->setVerticalAlignment(v);
    fit();
}

void TextWidget::setColor(Color3B color) {
    // The colour is kept in both places; copyFrom() later reads the widget's.
    Widget::setColor(color);
    label_->setColor(color);
}

void TextWidget::fit() {
    bool hasFixed = fixed_.width > 0 || fixed_.height > 0;
    Size size = hasFixed ? fixed_ : label_->getContentSize();
    setContentSize(size);
    // Must follow every size change: a 200 x 40 box puts the label at (100, 20).
    label_->setPosition(size.width / 2, size.height / 2);
}

void TextWidget::copyFrom(const Widget& other) {
    if (auto* t = dynamic_cast<const TextWidget*>(&other)) {
        label_->setFontName(t->getFontName());
        label_->setFontSize(t->getFontSize());
        label_->setHorizontalAlignment(t->label_->getHorizontalAlignment());
        label_->setVerticalAlignment(t->label_->getVerticalAlignment());
        label_->setString(t->getText());
        label_->setOutline(t->label_->getOutlineColor(), t->label_->getOutlineWidth());
        setFixedSize(t->fixed_);
    }
    Widget::copyFrom(other);
    label_->setColor(getColor());
}

}  // namespace engine
