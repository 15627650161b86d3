/*
 * Switches the lobby's pages, which form a vertical strip where the page at y 0 is the one in
 * view. A touch belongs to the left bar, which picks a page by height, or to the middle, which
 * drags the strip; the release then slides it to a whole page. Page positions are the state: no
 * current index is stored, and getChooseIndex reads it back from them. build must succeed before
 * the other page methods, as they use the pages unchecked.
 */
#include "game/ui/lobby/LobbyTabs.h"

#include <cmath>

#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/director/Touch.h"
#include "engine/ui/Widget.h"

bool LobbyTabs::build(engine::Widget* root) {
    if (!root) return false;
    for (int i = 0; i < TAB_COUNT; ++i) {
        midCon& tab = tabs_[i];
        tab.name = PAGE_NAMES[i];
        tab.page = root->findWidget(tab.name);
        if (!tab.page) return false;
        tab.startPos = tab.page->getPosition();
        // These are the places with the last page in view: for three pages of height h, y is 2h, h
        // and 0.
        tab.endPos = engine::Vec2(tab.startPos.x, (2 - i) * tab.page->getContentSize().height);
    }
    left_ = root->findWidget("left");
    mid_ = root->findWidget("mid");
    // The pointer may be missing; midConChange then leaves it out.
    pointer_ = left_ ? left_->findWidget("lobby_btn_panel") : nullptr;
    return left_ && mid_;
}

float LobbyTabs::pageHeight() const {
    return tabs_[0].page->getContentSize().height;
}

void LobbyTabs::midConChange(int index) {
    float h = pageHeight();
    for (int i = 0; i < TAB_COUNT; ++i) {
        engine::Widget* page = tabs_[i].page;
        // Puts page index at 0 and the others whole pages away: index 1 gives h, 0 and -h.
        engine::Vec2 target(page->getPosition().x, (index - i) * h);
        // Time grows with distance, so the pages slide at one speed, POINTS_PER_TENTH per tenth of
        // a second.
        float seconds = std::fabs(target.y - page->getPosition().y) / POINTS_PER_TENTH * 0.1f;
        page->stopAllActions();
        page->runAction(engine::MoveTo::create(seconds, target));
    }
    if (pointer_) {
        pointer_->stopAllActions();
        // Pages 0, 1 and 2 turn the pointer to -60, 0 and 60 degrees.
        pointer_->runAction(engine::RotateTo::create(0.1f, index * 60.0f - 60.0f));
    }
}

// The exact test for 0 works at rest because midConChange computes the chosen page's target as 0
// times the height.
int LobbyTabs::getChooseIndex() const {
    for (int i = 0; i < TAB_COUNT; ++i)
        if (tabs_[i].page->getPosition().y == 0) return i;
    // Between two pages (a move in progress): the one closest to its place.
    int nearest = 0;
    for (int i = 1; i < TAB_COUNT; ++i)
        if (std::fabs(tabs_[i].page->getPosition().y) <
            std::fabs(tabs_[nearest].page->getPosition().y))
            nearest = i;
    return nearest;
}

bool LobbyTabs::isTouchTarget(const engine::Touch* touch, const engine::Node* node) {
    if (!touch || !node) return false;
    // Tested in the node's own space, so the node's place in the scene is already accounted for.
    engine::Vec2 local = node->convertToNodeSpace(touch->location);
    engine::Size size = node->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

void LobbyTabs::touchBegan(const engine::Touch* touch) {
    // Clears the last touch's state; the left bar wins where the two areas overlap.
    touchLeft_ = touchMid_ = swiped_ = false;
    if (isTouchTarget(touch, left_))
        touchLeft_ = true;
    else if (isTouchTarget(touch, mid_))
        touchMid_ = true;
}

void LobbyTabs::touchMoved(const engine::Touch* touch) {
    if (!touchMid_) return;
    // Small movements of the thumb do not drag the pages.
    if (std::fabs(touch->location.y - touch->startLocation.y) < SWIPE_THRESHOLD) return;
    swiped_ = true;
    // Moves by the latest step, not by the whole distance from the start, so the pages do not jump
    // when the threshold is passed.
    float dy = touch->location.y - touch->previousLocation.y;
    lastStepDown_ = dy < 0 ? 1 : 0;
    for (midCon& tab : tabs_) {
        tab.page->stopAllActions();
        tab.page->setPosition(tab.page->getPosition() + engine::Vec2(0, dy));
    }
    // Stops the strip at its ends: the first page may not sink below 0, nor the last rise above
    // it.
    if (tabs_[0].page->getPosition().y < 0)
        placeAll(false);
    else if (tabs_[TAB_COUNT - 1].page->getPosition().y > 0)
        placeAll(true);
}

void LobbyTabs::placeAll(bool atEnd) {
    for (midCon& tab : tabs_) tab.page->setPosition(atEnd ? tab.endPos : tab.startPos);
}

void LobbyTabs::touchEnded(const engine::Touch* touch) {
    if (touchLeft_) {
        if (!isTouchTarget(touch, left_)) return;
        float bandHeight = left_->getContentSize().height / 3;
        int band =
            static_cast<int>(std::floor(left_->convertToNodeSpace(touch->location).y / bandHeight));
        // A touch on the top edge gives band 3, which is brought back to 2.
        band = band < 0 ? 0 : band > 2 ? 2 : band;
        // Bands count from the bottom, pages from the top: with a bar 300 high, y 250 is band 2
        // and so page 0.
        int index = 2 - band;
        if (index != getChooseIndex()) midConChange(index);
        return;
    }
    float h = pageHeight();
    int index = 0;
    for (int i = 0; i < TAB_COUNT; ++i) {
        float v = tabs_[i].page->getPosition().y / h;
        // Rounds in the direction of the last step. With h 400 and pages at 100, -300 and -700, an
        // upward step rounds -0.75 up to 0 and picks page 1; a downward step rounds 0.25 down to 0
        // and goes back to page 0. Pages resting at whole multiples of h round to themselves, so a
        // tap keeps the page.
        v = lastStepDown_ ? std::floor(v) : std::ceil(v);
        if (v == 0) {
            index = i;
            break;
        }
    }
    midConChange(index);
}
