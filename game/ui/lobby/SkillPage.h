#pragma once

#include <functional>

namespace engine {
class Node;
class ScrollWidget;
class Widget;
}  // namespace engine

// The lobby's skill page: one item per row of the "skill" table, cloned from
// the layout's "skillTemplate" into the scroll view "sv", in two rows, each
// with its icon and one state button (in use, equip, unlock) or its fragment
// counter. Touching an item opens the skill's detail panel.
class SkillPage {
public:
    static constexpr const char* BTN_IN_USE = "startScene/btn_shiyongzhong.png";
    static constexpr const char* BTN_EQUIP = "startScene/btn_zhuangbei.png";
    static constexpr const char* BTN_UNLOCK = "startScene/btn_kejiesuo.png";

    // `popup` adds the detail panel to the lobby; `isTap` tells a release from
    // the end of a swipe (a swipe's release is ignored).
    void initSkillCon(engine::Widget* skillCon, engine::Node* lobbyLayer,
                      std::function<bool()> isTap);
    void setSkillCtrl(int id);
    void equipSkill(engine::Widget* button);
    void unlockSkill(engine::Widget* button);
    void popSkillInfo(engine::Widget* item);
    // After fragments were bought: refresh the item and report the purchase.
    void skillBuySuccess(int id);

    engine::ScrollWidget* getScroll() const { return scroll_; }
    engine::Widget* getItem(int id) const;

private:
    engine::ScrollWidget* scroll_ = nullptr;
    engine::Node* lobbyLayer_ = nullptr;
    std::function<bool()> isTap_;
};
