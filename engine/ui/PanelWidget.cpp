/*
 * Lays a solid fill and then a picture over the full content rectangle; the picture is added to
 * the list second, so it goes over the fill.
 */
#include "engine/ui/PanelWidget.h"

namespace engine {

PanelWidget* PanelWidget::create() {
    return initOrDiscard(new PanelWidget());
}

void PanelWidget::copyFrom(const Widget& other) {
    Widget::copyFrom(other);
    if (auto* panel = dynamic_cast<const PanelWidget*>(&other)) {
        background_ = panel->background_;
        image_ = panel->image_;
    }
}

void PanelWidget::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    Size size = getContentSize();
    Rect local(0, 0, size.width, size.height);
    if (background_.a > 0) {
        Color4B fill = background_;
        // Both factors scale the alpha, rounding down: 128 at opacity 128 gives 16384 / 255 = 64.
        fill.a = uint8_t(unsigned(background_.a) * opacity / 255);
        addQuad(list, transform, local, nullptr, Rect(), false, false, fill);
    }
    image_.draw(list, transform, local, drawColor(opacity));
}

}  // namespace engine
