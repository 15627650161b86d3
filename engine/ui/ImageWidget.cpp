/*
 * Shows one picture stretched over the widget's content size. Loading a picture resets that size
 * to the picture's own, so a different size has to be set afterwards.
 */
#include "engine/ui/ImageWidget.h"

namespace engine {

ImageWidget::ImageWidget() {
    setAnchorPoint({0.5f, 0.5f});
}

ImageWidget* ImageWidget::create() {
    return initOrDiscard(new ImageWidget());
}

ImageWidget* ImageWidget::create(const std::string& image) {
    ImageWidget* w = create();
    w->loadTexture(image);
    return w;
}

void ImageWidget::loadTexture(const std::string& image) {
    image_.load(image);
    setContentSize(image_.size());
}

void ImageWidget::copyFrom(const Widget& other) {
    // A source of another widget type leaves this picture alone, and the base copy still runs.
    if (auto* image = dynamic_cast<const ImageWidget*>(&other)) image_ = image->image_;
    Widget::copyFrom(other);  // after the picture: keeps the other's content size
}

void ImageWidget::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    Size size = getContentSize();
    image_.draw(list, transform, Rect(0, 0, size.width, size.height), drawColor(opacity));
}

}  // namespace engine
