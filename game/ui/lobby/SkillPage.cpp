/*
 * Fills the skill page from the "skill" table and keeps each item's look in step with the profile.
 * initSkillCon clones and places the items; after that setSkillCtrl redraws a single item from the
 * profile's current state, and the equip, unlock and purchase paths call it once the profile has
 * changed. Items and their buttons carry the skill id as their tag, by which the handlers know the
 * skill.
 */
#include "game/ui/lobby/SkillPage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/ui/ButtonWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/ScrollWidget.h"
#include "engine/ui/TextWidget.h"
#include "game/data/AppCenter.h"
#include "game/data/ConfigurationMgr.h"
#include "game/data/PlatformBridge.h"
#include "game/ui/lobby/SkillInfoPanel.h"

namespace {

int skillCell(int id, const char* column) {
    std::string text = std::to_string(id);
    return std::atoi(ConfigurationMgr::GetInstance()->get("skill", text.c_str(), column).c_str());
}

}  // namespace

void SkillPage::initSkillCon(engine::Widget* skillCon, engine::Node* lobbyLayer,
                             std::function<bool()> isTap) {
    lobbyLayer_ = lobbyLayer;
    isTap_ = std::move(isTap);
    scroll_ = skillCon ? dynamic_cast<engine::ScrollWidget*>(skillCon->findWidget("sv")) : nullptr;
    engine::Widget* templ = skillCon ? skillCon->findWidget("skillTemplate") : nullptr;
    if (!scroll_ || !templ) return;
    ConfigurationMgr::Rows rows = ConfigurationMgr::GetInstance()->getTable("skill");
    const int n = static_cast<int>(rows.size());
    // Two rows, the first one longer for an odd count: 7 skills give 4 columns, ids 1 to 4 on top
    // and 5 to 7 below. An empty table gives 0 columns, but then the loop with id % columns does
    // not run.
    const int columns = static_cast<int>(std::ceil(n * 0.5));
    const engine::Size size = templ->getContentSize();
    engine::Vec2 p(0, 152);
    for (int i = 0; i < n; ++i) {
        // Row i is taken to be skill i + 1, so the table has to list its skills in id order,
        // starting at 1.
        const int id = i + 1;
        engine::Widget* item = templ->clone();
        item->setVisible(true);
        item->setTag(id);
        item->setPosition(p);
        scroll_->addChild(item, 0, id);
        if (id % columns != 0)
            p = engine::Vec2(p.x + size.width - 5, p.y);
        else
            p = engine::Vec2(0, p.y - size.height + 5);
        if (auto* icon = dynamic_cast<engine::ImageWidget*>(item->findWidget("icon"))) {
            icon->setScale(1.05f);
            icon->loadTexture(rows[i]["icon"]);
        }
        setSkillCtrl(id);
    }
    // Neighbours overlap by 5, so the width is the sum of the columns less 5 per joint: 4 columns
    // 200 wide need 785.
    scroll_->setInnerContainerSize(engine::Size(columns * size.width - (columns - 1) * 5.0f,
                                                scroll_->getContentSize().height));
}

engine::Widget* SkillPage::getItem(int id) const {
    return scroll_ ? dynamic_cast<engine::Widget*>(scroll_->getChildByTag(id)) : nullptr;
}

void SkillPage::setSkillCtrl(int id) {
    engine::Widget* item = getItem(id);
    if (!item) return;
    auto* button = dynamic_cast<engine::ButtonWidget*>(item->findWidget("btn"));
    engine::Widget* bar = item->findWidget("barBG");
    if (!button || !bar) return;
    item->setTouchEnabled(true);
    // The handlers hold this and call isTap_ at the release, so the page must outlive its items,
    // and isTap_ must be set before a touch arrives.
    item->setTouchEndHandler([this](engine::Widget* w) {
        if (isTap_()) popSkillInfo(w);
    });
    // Undoes the setTouchEnabled(false) of the in-use case; without it, a skill that is no longer
    // in use could not be equipped again.
    button->setTouchEnabled(true);
    button->setTag(id);
    AppCenter* profile = AppCenter::GetInstance();
    if (profile->isSkillUnLock(id)) {
        bar->setVisible(false);
        button->setVisible(true);
        if (id == profile->getCurSkill()) {
            button->loadTextureNormal(BTN_IN_USE);
            button->setTouchEnabled(false);
            button->setTouchEndHandler(nullptr);
        } else {
            button->loadTextureNormal(BTN_EQUIP);
            button->setTouchEndHandler([this](engine::Widget* w) {
                if (isTap_()) equipSkill(w);
            });
        }
        return;
    }
    int need = skillCell(id, "chip");
    int owned = profile->getSkillPiece(id);
    // Owning exactly the needed number is enough: 9 of 10 shows the counter "9/10", 10 of 10 shows
    // the unlock button.
    if (owned < need) {
        button->setVisible(false);
        bar->setVisible(true);
        if (auto* num = dynamic_cast<engine::TextWidget*>(bar->findWidget("num"))) {
            char text[32];
            std::snprintf(text, sizeof text, "%d/%d", owned, need);
            num->setText(text);
        }
    } else {
        button->setVisible(true);
        button->loadTextureNormal(BTN_UNLOCK);
        button->setTouchEndHandler([this](engine::Widget* w) {
            if (isTap_()) unlockSkill(w);
        });
        bar->setVisible(false);
    }
}

void SkillPage::equipSkill(engine::Widget* button) {
    int id = button->getTag();
    AppCenter* profile = AppCenter::GetInstance();
    // The old id is read before the profile changes; afterwards it would be lost, and the old item
    // would keep its in-use button.
    int old = profile->getCurSkill();
    profile->setCurSkill(id);
    setSkillCtrl(old);
    setSkillCtrl(id);
}

void SkillPage::unlockSkill(engine::Widget* button) {
    int id = button->getTag();
    AppCenter* profile = AppCenter::GetInstance();
    int old = profile->getCurSkill();
    // Both items are redrawn, which covers the case that unlocking also changes the skill in use.
    // A refused unlock redraws nothing.
    if (profile->compoundSkill(id)) {
        setSkillCtrl(id);
        setSkillCtrl(old);
    }
}

void SkillPage::popSkillInfo(engine::Widget* item) {
    SkillInfoPanel* panel = SkillInfoPanel::create();
    if (!panel || !lobbyLayer_) return;
    lobbyLayer_->addChild(panel, SkillInfoPanel::Z_ORDER);
    panel->setDes(item->getTag());
}

void SkillPage::skillBuySuccess(int id) {
    setSkillCtrl(id);
    char skill[16], pieces[32];
    std::snprintf(skill, sizeof skill, "%d", id);
    std::snprintf(pieces, sizeof pieces, "%f",
                  static_cast<double>(AppCenter::GetInstance()->getSkillPiece(id)));
    AppCenter::reportEvent(PlatformBridge::skillBoughtToken(), skill, pieces);
}
