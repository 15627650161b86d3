#include "game/ui/lobby/Rename.h"

#include "engine/director/Director.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/EditField.h"
#include "game/app/AppEvent.h"
#include "game/data/AppCenter.h"
#include "game/data/Utf8Text.h"
#include "game/ui/lobby/DialogParts.h"

namespace {

void postTip(const char* tip) {
    EventArgs args;
    args.setString("tip", tip);
    AppEvent::GetInstance()->DispatchEvent(EVT_MID_TIP, &args);
}

}  // namespace

Rename* Rename::create() {
    return initOrDiscard(new Rename());
}

bool Rename::init() {
    if (!engine::Layer::init()) return false;
    setName("rename");
    if (!DialogParts::addMask(this, DialogParts::TOUCH_PRIORITY, nullptr)) return false;
    setKeypadEnabled(true);
    engine::Size size = engine::Director::instance().getVisibleSize();
    engine::Sprite* background = engine::Sprite::create("startScene/ui_gaiming.png");
    if (!background) background = engine::Sprite::create();
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);
    // The mask's priority: made after it, the buttons and the field are asked first.
    const int p = DialogParts::TOUCH_PRIORITY;
    DialogParts::addButton(background, "common/quxiao.png", engine::Vec2(170, 70), p,
                           [this] { onCancel(); });
    DialogParts::addButton(background, "common/queding.png", engine::Vec2(370, 70), p,
                           [this] { onConfirm(); });
    DialogParts::addButton(background, "startScene/shaizi.png", engine::Vec2(440, 130), p,
                           [this] { onRandName(); });
    editBox_ = engine::EditField::create(engine::Size(310, 40),
                                         engine::NineSliceSprite::create("mask1.png"));
    if (!editBox_) return false;
    editBox_->setPosition(240, 130);
    editBox_->setFont("Arial", 34);
    editBox_->setFontColor(engine::Color3B{40, 44, 70});  // dark on the light field
    editBox_->setPlaceholder("");
    editBox_->setMaxLength(MAX_CHARACTERS);
    editBox_->setReturnType(engine::RETURN_DONE);
    editBox_->setTouchPriority(p);
    editBox_->setListener(this);
    editBox_->setText(AppCenter::GetInstance()->getPlayerName());
    background->addChild(editBox_);
    return true;
}

// The field caps the number of characters, this caps the display width. Both limits are 12, but
// wide characters can pass the first and still exceed the second. A text exactly 12 wide is left
// alone.
void Rename::editingEndedEvt(engine::EditField* field) {
    const std::string& text = field->getText();
    if (getUtf8StrCharLen(text.c_str()) > MAX_WIDTH)
        field->setText(getUtf8StrStr(text.c_str(), 0, MAX_WIDTH));
}

void Rename::onRandName() {
    editBox_->setText(AppCenter::GetInstance()->getRandName());
}

void Rename::onConfirm() {
    // A name still being typed counts as typed.
    if (editBox_->isEditing()) editBox_->endEditing();
    // Read after editing has ended, so a cut made by editingEndedEvt is included in the tested
    // name.
    const std::string text = editBox_->getText();
    if (text.empty()) {
        postTip(BLANK_TIP);
        return;
    }
    AppCenter* profile = AppCenter::GetInstance();
    if (!profile->isNameLegal(text)) {
        postTip(ILLEGAL_TIP);
        return;
    }
    profile->changePlayerName(text);
    removeFromParent();
}

void Rename::onCancel() {
    if (editBox_->isEditing()) editBox_->endEditing();
    removeFromParent();
}
