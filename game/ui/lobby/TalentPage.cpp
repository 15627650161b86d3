/*
 * Builds a row of talent items from the "tech" configuration and keeps their labels in step with
 * the profile. initTechCon has to run first, because it sets the panel and the tap check that the
 * other methods and the touch handlers rely on. A tap passes through chooseTech, which moves the
 * selection that upLev later works on. Levels and remaining points are read from AppCenter
 * whenever a label is written; the page itself stores just the selected id.
 */
#include "game/ui/lobby/TalentPage.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"
#include "game/app/AppEvent.h"
#include "game/data/AppCenter.h"
#include "game/data/ConfigurationMgr.h"
#include "game/data/PlatformBridge.h"

namespace {

std::string techCell(int id, const char* column) {
    std::string text = std::to_string(id);
    return ConfigurationMgr::GetInstance()->get("tech", text.c_str(), column);
}

void setText(engine::Widget* parent, const char* name, const std::string& text) {
    auto* label = parent ? dynamic_cast<engine::TextWidget*>(parent->findWidget(name)) : nullptr;
    if (label) label->setText(text);
}

}  // namespace

void TalentPage::initTechCon(engine::Widget* techCon, std::function<bool()> isTap) {
    isTap_ = std::move(isTap);
    bottom_ = techCon ? techCon->findWidget("bottom") : nullptr;
    engine::Widget* templ = techCon ? techCon->findWidget("techTemplate") : nullptr;
    if (!bottom_ || !templ) return;
    ConfigurationMgr::Rows rows = ConfigurationMgr::GetInstance()->getTable("tech");
    const engine::Size size = templ->getContentSize();
    engine::Vec2 p(15, 110);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row index plus one is the talent id, used as the child's tag and as the key for
        // techCell, so the table's ids must run from 1 in row order. Row 0 gets id 1 at x 15; with
        // a template 100 wide, row 2 gets id 3 at x 215.
        const int id = static_cast<int>(i) + 1;
        engine::Widget* item = templ->clone();
        item->setVisible(true);
        item->setTag(id);
        item->setPosition(p);
        bottom_->addChild(item, 0, id);
        p = engine::Vec2(p.x + size.width, p.y);
        item->setTouchEnabled(true);
        // The handler keeps a pointer to this page, which must therefore stay at its address while
        // items can be touched. The tap check runs at release, so a swipe that ends on an item
        // selects nothing.
        item->setTouchEndHandler([this](engine::Widget* w) {
            if (isTap_()) chooseTech(w);
        });
        if (auto* image = dynamic_cast<engine::ImageWidget*>(item))
            image->loadTexture(rows[i]["icon"]);
        if (id != 1)
            if (engine::Widget* mark = item->findWidget("select")) mark->setVisible(false);
        // Looks the item up by tag, so it has to come after addChild.
        setTechLev(id);
    }
    selected_ = 1;
    if (engine::Widget* up = bottom_->findWidget("upLevelBtn")) {
        up->setTouchEnabled(true);
        up->setTouchEndHandler([this](engine::Widget*) {
            if (isTap_()) upLev();
        });
    }
    setLeftTech();
}

engine::Widget* TalentPage::getItem(int id) const {
    return bottom_ ? dynamic_cast<engine::Widget*>(bottom_->getChildByTag(id)) : nullptr;
}

void TalentPage::chooseTech(engine::Widget* item) {
    int tag = item->getTag();
    // The old mark is hidden before the new one is shown, so tapping the selected item again
    // leaves its mark visible.
    if (engine::Widget* old = getItem(selected_))
        if (engine::Widget* mark = old->findWidget("select")) mark->setVisible(false);
    selected_ = tag;
    if (engine::Widget* mark = item->findWidget("select")) mark->setVisible(true);
    auto* des = dynamic_cast<engine::ImageWidget*>(bottom_->findWidget("des"));
    if (des) des->loadTexture(techCell(tag, "des"));
}

void TalentPage::setTechLev(int id) {
    engine::Widget* item = getItem(id);
    if (!item) return;
    char text[32];
    // A talent at level 2 with a maxLev of 5 reads "2/5"; a cell without a number counts as 0.
    std::snprintf(text, sizeof text, "%d/%d", AppCenter::GetInstance()->getTechLvl(id),
                  std::atoi(techCell(id, "maxLev").c_str()));
    setText(item, "level", text);
}

void TalentPage::setLeftTech() {
    setText(bottom_, "point", std::to_string(AppCenter::GetInstance()->getLeftTech()));
}

void TalentPage::upLev() {
    AppCenter* profile = AppCenter::GetInstance();
    if (profile->getLeftTech() <= 0) {
        EventArgs args;
        args.setString("tip", NO_POINTS_TIP);
        AppEvent::GetInstance()->DispatchEvent(EVT_MID_TIP, &args);
        return;
    }
    // A refused raise leaves the labels as they are and reports no event.
    if (!profile->addTechLvl(selected_)) return;
    setTechLev(selected_);
    setLeftTech();
    std::string id = std::to_string(selected_);
    // Read after the raise, so the event carries the new level.
    std::string level = std::to_string(profile->getTechLvl(selected_));
    AppCenter::reportEvent(PlatformBridge::talentRaisedToken(), id.c_str(), level.c_str());
}
