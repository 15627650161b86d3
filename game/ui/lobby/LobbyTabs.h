#pragma once

#include <array>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Widget;
struct Touch;
}  // namespace engine

// One tab page of the lobby: where the layout puts it and where it sits when
// the last tab is shown.
struct midCon {
    std::string name;
    engine::Vec2 startPos;
    engine::Vec2 endPos;
    engine::Widget* page = nullptr;
};

// The lobby's three stacked tab pages (battle, skills, talents), switched by
// the three-band selector on the left and by vertical swipes over the middle
// area. Page i sits at y = (shown - i) * h, h being the battle page's height.
class LobbyTabs {
public:
    static constexpr int TAB_COUNT = 3;
    static constexpr float SWIPE_THRESHOLD = 40;
    static constexpr float POINTS_PER_TENTH = 200;  // page speed: 200 points per 0.1 s
    static constexpr const char* PAGE_NAMES[TAB_COUNT] = {"battleCon", "skillCon", "techCon"};

    // Finds the pages, the selector ("left", with its pointer
    // "lobby_btn_panel") and the swipe area ("mid") under root. False when the
    // layout lacks one of them.
    bool build(engine::Widget* root);

    void midConChange(int index);
    // The page at y = 0; during a move, the one nearest to it.
    int getChooseIndex() const;
    static bool isTouchTarget(const engine::Touch* touch, const engine::Node* node);

    void touchBegan(const engine::Touch* touch);
    void touchMoved(const engine::Touch* touch);
    void touchEnded(const engine::Touch* touch);

    // The current touch has swiped the pages: its release is not a tap.
    bool hasSwiped() const { return swiped_; }
    const midCon& tab(int i) const { return tabs_[i]; }

private:
    float pageHeight() const;
    void placeAll(bool atEnd);

    std::array<midCon, TAB_COUNT> tabs_;
    engine::Widget* left_ = nullptr;
    engine::Widget* mid_ = nullptr;
    engine::Widget* pointer_ = nullptr;
    bool touchLeft_ = false;
    bool touchMid_ = false;
    bool swiped_ = false;
    int lastStepDown_ = 0;
};
