#include "game/ui/lobby/SkillInfoPanel.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/UiLayer.h"
#include "game/app/AppEvent.h"
#include "game/data/AppCenter.h"
#include "game/data/ConfigurationMgr.h"

namespace {

void postTip(const char* tip) {
    EventArgs args;
    args.setString("tip", tip);
    AppEvent::GetInstance()->DispatchEvent(EVT_MID_TIP, &args);
}

engine::TextWidget* numberOf(engine::Widget* parent) {
    return parent ? dynamic_cast<engine::TextWidget*>(parent->findWidget("num")) : nullptr;
}

}  // namespace

SkillInfoPanel* SkillInfoPanel::create() {
    return initOrDiscard(new SkillInfoPanel());
}

bool SkillInfoPanel::init() {
    if (!engine::Layer::init()) return false;
    setName("skill-info");
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    ui_ = engine::UiLayer::create();
    root_ = engine::LayoutReader::readFile(LAYOUT);
    if (!ui_ || !root_) return false;
    ui_->setTouchPriority(UI_TOUCH_PRIORITY);
    ui_->addWidget(root_);
    addChild(ui_);
    return true;
}

// Claiming each touch is what makes the swallowing work: an unclaimed touch would go on to the
// lobby behind.
bool SkillInfoPanel::onTouchBegan(engine::Touch*) {
    return true;
}

int SkillInfoPanel::cell(const char* column) const {
    std::string id = std::to_string(id_);
    return std::atoi(ConfigurationMgr::GetInstance()->get("skill", id.c_str(), column).c_str());
}

void SkillInfoPanel::onRelease(const char* name, void (SkillInfoPanel::*handler)()) {
    engine::Widget* widget = root_->findWidget(name);
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->setTouchEndHandler([this, handler](engine::Widget*) { (this->*handler)(); });
}

void SkillInfoPanel::setDes(int id) {
    id_ = id;
    std::string key = std::to_string(id);
    auto* des = dynamic_cast<engine::ImageWidget*>(root_->findWidget("des"));
    if (des) des->loadTexture(ConfigurationMgr::GetInstance()->get("skill", key.c_str(), "des"));
    onRelease("sureBtn", &SkillInfoPanel::skillInfoSureBtn);
    onRelease("cancelBtn", &SkillInfoPanel::skillInfoCancelBtn);
    onRelease("leftBtn", &SkillInfoPanel::leftBtn);
    onRelease("rightBtn", &SkillInfoPanel::rightBtn);
    engine::Widget* sure = root_->findWidget("sureBtn");
    engine::Widget* con = root_->findWidget("con");
    engine::Widget* shadow = root_->findWidget("shadow");
    // An unlocked skill has nothing to buy: the counter and the confirm button are hidden, and the
    // labels are not looked up.
    if (AppCenter::GetInstance()->isSkillUnLock(id)) {
        if (shadow) shadow->setVisible(false);
        if (sure) sure->setVisible(false);
        if (des) des->setPosition(0, -110);
        if (con) con->setVisible(false);
        return;
    }
    if (sure) sure->setPosition(100, -105);
    if (des) des->setPosition(-100, -105);
    if (con) con->setVisible(true);
    countLabel_ = numberOf(con);
    costLabel_ = numberOf(sure);
    updateByChipNum();
}

void SkillInfoPanel::updateByChipNum() {
    if (countLabel_) countLabel_->setText(std::to_string(chosen_));
    // The cost is recomputed from the table on each change, so it cannot drift from the count: at
    // a price of 30, three fragments give 90.
    totalCost_ = cell("consumeDiamond") * chosen_;
    if (costLabel_) costLabel_->setText(std::to_string(totalCost_));
}

void SkillInfoPanel::leftBtn() {
    if (chosen_ <= 0) return;
    --chosen_;
    updateByChipNum();
}

void SkillInfoPanel::rightBtn() {
    int need = cell("chip");
    int price = cell("consumeDiamond");
    int owned = AppCenter::GetInstance()->getSkillPiece(id_);
    // The count may reach only what is still lacking: with 10 needed and 7 owned, a press at 3
    // gives the tip.
    if (chosen_ >= need - owned) {
        postTip(MAX_TIP);
        return;
    }
    // A table without a price cannot be bought from.
    double affordable =
        price > 0 ? std::floor(AppCenter::GetInstance()->getDiamondCnt() / double(price)) : 0;
    // With 100 diamonds and a price of 30, affordable is 3: the count can go from 2 to 3, but not
    // to 4.
    if (chosen_ < affordable) {
        ++chosen_;
        updateByChipNum();
    } else {
        postTip(NO_DIAMONDS_TIP);
    }
}

void SkillInfoPanel::skillInfoSureBtn() {
    AppCenter* profile = AppCenter::GetInstance();
    if (chosen_ == 0) {
        // A purchase of nothing: it spends and grants nothing, and is reported as any other.
        if (!profile->addDiamondCnt(0)) return;
        profile->addSkillPiece(id_, 0);
    } else if (!profile->buySkillPiece(id_, chosen_, totalCost_)) {
        // Fragments and diamonds change together, so a refused grant costs nothing.
        engine::log("skill panel: %d fragments of skill %d for %d diamonds refused", chosen_, id_,
                    totalCost_);
        return;
    }
    EventArgs args;
    args.setInt("id", id_);
    AppEvent::GetInstance()->DispatchEvent(EVT_SKILL_BOUGHT, &args);
    removeFromParent();
}

void SkillInfoPanel::skillInfoCancelBtn() {
    removeFromParent();
}
